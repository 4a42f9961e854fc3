import type { ServerResponse } from "node:http";
import type { Json } from "../state/types.js";
import { TERMINAL_EVENTS, type RunExecution } from "./engine.js";
import { invalidUtf8Frame, sseFrame, wireEvent } from "./wire.js";

/**
 * Relays a run's events as an inline event stream. The run itself goes on when the reader goes
 * away or the stream is broken on purpose, so a replay can pick it up.
 */
export function relayRunAsStream(res: ServerResponse, execution: RunExecution): void {
  const script = execution.script;
  res.writeHead(200, {
    "Content-Type": "text/event-stream; charset=utf-8",
    "Cache-Control": "no-store",
    "X-Content-Type-Options": "nosniff",
    "X-Accel-Buffering": "no",
  });
  res.socket?.setNoDelay(true);
  res.write(": tessary run stream\n\n");
  let written = 0;
  let unsubscribe: () => void = () => {};
  const trickle = trickler(res, script.trickleMs);

  const write = (event: Json) => {
    if (res.destroyed || res.writableEnded) return;
    // A dead connection a proxy keeps open: nothing more reaches the reader, the socket stays.
    if (script.silentAfterEvents !== null && written >= script.silentAfterEvents) {
      unsubscribe();
      return;
    }
    const frame = sseFrame(wireEvent(event, script));
    // A connection that barely moves: the rest comes a byte at a time.
    if (script.trickleAfterEvents !== null && written >= script.trickleAfterEvents) {
      written++;
      trickle.add(frame, TERMINAL_EVENTS.has(event.type as string));
      return;
    }
    // Two writes, usually splitting a multi-byte character, as a network would.
    const mid = Math.floor(frame.length / 2);
    res.write(frame.subarray(0, mid));
    res.write(frame.subarray(mid));
    written++;
    if (script.invalidUtf8AfterEvents === written) res.write(invalidUtf8Frame());
    if (script.breakAfterEvents === written) {
      unsubscribe();
      res.destroy();
      return;
    }
    if (TERMINAL_EVENTS.has(event.type as string)) {
      unsubscribe();
      res.end();
    }
  };

  unsubscribe = execution.subscribe({
    onEvent: write,
    onDispose: () => res.destroy(),
  });
  // Events emitted before the reader subscribed (none for a fresh run) are sent first.
  for (const event of execution.events) write(event);
  const keepAlive =
    script.keepAliveMs === null
      ? undefined
      : setInterval(() => {
          if (!res.destroyed && !res.writableEnded) res.write(": keep-alive\n\n");
        }, script.keepAliveMs);
  res.on("close", () => {
    clearInterval(keepAlive);
    unsubscribe();
    trickle.stop();
  });
}

/** Writes what it is given one byte every `ms`, and ends the answer after the last frame once written. */
function trickler(res: ServerResponse, ms: number | null) {
  const pending: number[] = [];
  let ending = false;
  let timer: NodeJS.Timeout | null = null;
  const stop = () => {
    if (timer) clearInterval(timer);
    timer = null;
  };
  const tick = () => {
    if (res.destroyed || res.writableEnded) return stop();
    const byte = pending.shift();
    if (byte !== undefined) res.write(Buffer.of(byte));
    if (pending.length === 0 && ending) {
      stop();
      res.end();
    }
  };
  return {
    add(frame: Buffer, last: boolean) {
      for (const byte of frame) pending.push(byte);
      ending ||= last;
      timer ??= setInterval(tick, ms ?? 1000);
    },
    stop,
  };
}
