import type { RunScript } from "../state/store.js";
import type { Json } from "../state/types.js";

/**
 * The event as it leaves the service. A script with a bad sequence shifts every seq from the
 * chosen event on by one, so readers see a gap (a protocol violation the page must reject).
 */
export function wireEvent(event: Json, script: RunScript): Json {
  const at = script.badSequenceAtEvent;
  const seq = event.seq as number;
  if (at === null || seq < at) return event;
  return { ...event, seq: seq + 1 };
}

export function sseFrame(event: Json): Buffer {
  return Buffer.from(
    `id: ${event.seq as number}\nevent: ${event.type as string}\ndata: ${JSON.stringify(event)}\n\n`,
    "utf8",
  );
}

/** A frame whose data holds an overlong encoding (C0 80): never valid UTF-8. */
export function invalidUtf8Frame(): Buffer {
  return Buffer.concat([
    Buffer.from('event: content.delta\ndata: {"broken":"', "utf8"),
    Buffer.from([0xc0, 0x80]),
    Buffer.from('"}\n\n', "utf8"),
  ]);
}
