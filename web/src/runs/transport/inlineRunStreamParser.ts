import { isTerminalRunEvent, type RunEvent } from "../protocol/records";
import { RunTransportProtocolError } from "./errors";
import { parseRunEventData, parseSseFrame } from "./sseFrame";
import { StrictUtf8Decoder } from "./strictUtf8Decoder";

// The blank line between frames: LF LF, CR LF CR LF, CR LF LF or LF CR LF. A CR alone is no line break.
const SEPARATOR = /\r?\n\r?\n/g;
const LONGEST_SEPARATOR_PREFIX = 3;

function refuse(message: string, event: RunEvent): never {
  throw new RunTransportProtocolError(message, event.type);
}

export interface InlineRunStreamResult {
  events: RunEvent[];
  runId: string;
  lastEventSeq: number;
}

/** Cuts an inline run's event stream into validated events, checking their order as they arrive. */
export class InlineRunStreamParser {
  readonly utf8 = new StrictUtf8Decoder();
  buffer = "";
  runId: string | null = null;
  lastEventSeq = 0;
  terminal = false;
  finished = false;
  /** Frames cut so far, comments included: what tells a live stream from bytes that never add up. */
  frames = 0;
  // Where the next separator search starts, so a long frame arriving in many chunks is scanned once.
  private scanFrom = 0;

  /** The events completed by these bytes; every frame of the chunk is checked before any is answered. */
  push(bytes: Uint8Array): RunEvent[] {
    if (this.finished) throw new RunTransportProtocolError("Cannot append data after the SSE stream has finished");
    this.buffer += this.utf8.decode(bytes);
    return this.cutFrames();
  }

  finish(): InlineRunStreamResult {
    if (this.finished) throw new RunTransportProtocolError("The SSE stream has already finished");
    this.finished = true;
    this.buffer += this.utf8.finish();
    const events = this.cutFrames();
    const rest = this.buffer;
    this.buffer = "";
    if (rest.trim() !== "") this.consumeFrame(rest, events);
    if (this.runId === null) throw new RunTransportProtocolError("Inline run stream ended without events");
    if (!this.terminal) throw new RunTransportProtocolError(`Inline run ${this.runId} ended without a terminal event`);
    return { events, runId: this.runId, lastEventSeq: this.lastEventSeq };
  }

  private cutFrames(): RunEvent[] {
    const events: RunEvent[] = [];
    const text = this.buffer;
    let frameStart = 0;
    if (text.indexOf("\r", this.scanFrom) < 0) {
      // No CR in what is left to scan: every separator is a plain LF LF.
      for (let at = text.indexOf("\n\n", this.scanFrom); at >= 0; at = text.indexOf("\n\n", frameStart)) {
        this.consumeFrame(text.slice(frameStart, at), events);
        frameStart = at + 2;
      }
    } else {
      SEPARATOR.lastIndex = this.scanFrom;
      for (let match = SEPARATOR.exec(text); match !== null; match = SEPARATOR.exec(text)) {
        this.consumeFrame(text.slice(frameStart, match.index), events);
        frameStart = match.index + match[0].length;
      }
    }
    this.buffer = frameStart === 0 ? text : text.slice(frameStart);
    this.scanFrom = Math.max(0, this.buffer.length - LONGEST_SEPARATOR_PREFIX);
    return events;
  }

  private consumeFrame(text: string, events: RunEvent[]): void {
    this.frames += 1;
    const frame = parseSseFrame(text);
    if (frame === null) return;
    const event = parseRunEventData(frame.eventName, frame.data);
    if (this.terminal) refuse(`Inline run ${this.runId} emitted an event after its terminal event`, event);
    if (event.seq !== this.lastEventSeq + 1) {
      refuse(`Inline run expected event seq ${this.lastEventSeq + 1}, received ${event.seq}`, event);
    }
    if (this.runId === null) {
      if (event.type !== "run.started") refuse("The first inline RunEvent must be run.started", event);
      this.runId = event.run_id;
    } else if (event.run_id !== this.runId) {
      refuse(`Inline stream changed run_id from ${this.runId} to ${event.run_id}`, event);
    } else if (event.type === "run.started") {
      refuse("Inline run repeated run.started", event);
    }
    this.lastEventSeq = event.seq;
    this.terminal = isTerminalRunEvent(event);
    events.push(event);
  }
}
