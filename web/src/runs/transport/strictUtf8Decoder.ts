import { RunTransportProtocolError } from "./errors";

const INVALID = "SSE response contains invalid UTF-8";
const INCOMPLETE = "SSE response ended with incomplete UTF-8";

function sequenceLength(lead: number): number {
  if (lead <= 0x7f) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  throw new RunTransportProtocolError(INVALID);
}

/**
 * Where a sequence running past `end` starts: the first of the three bytes before `end` that leads a
 * sequence longer than what is left; `end` when there is none.
 */
function unfinishedSequenceStart(bytes: Uint8Array, from: number, end: number): number {
  for (let i = Math.max(from, end - 3); i < end; i++) {
    const lead = bytes[i]!;
    if (lead < 0xc2 || lead > 0xf4) continue;
    if (i + (lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2) > end) return i;
  }
  return end;
}

/**
 * UTF-8 that refuses every malformed, overlong, surrogate or out-of-range sequence, keeping an
 * incomplete trailing sequence (at most three bytes) for the next chunk. The bytes after a held lead
 * are checked once the sequence is whole, so a body that stops there always ends with the
 * "incomplete" text, wherever the chunks were cut.
 *
 * The platform's fatal decoder validates and decodes everything but the held tail; it is only ever
 * given whole sequences, so it holds nothing between calls and every refusal gets this class's text.
 */
export class StrictUtf8Decoder {
  pending: Uint8Array = new Uint8Array(0);
  private readonly platform = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });

  decode(bytes: Uint8Array): string {
    let start = 0;
    let head = "";
    if (this.pending.length > 0) {
      // Finish the held sequence with the first bytes of this chunk, then go on in the chunk itself.
      const need = sequenceLength(this.pending[0]!) - this.pending.length;
      const taken = Math.min(need, bytes.length);
      const joined = new Uint8Array(this.pending.length + taken);
      joined.set(this.pending);
      joined.set(bytes.subarray(0, taken), this.pending.length);
      this.pending = joined;
      if (taken < need) return ""; // still short: held again
      this.pending = new Uint8Array(0);
      head = this.decodeWhole(joined);
      start = taken;
    }
    const length = bytes.length;
    const cut = unfinishedSequenceStart(bytes, start, length);
    // What comes before a held lead must end on a whole sequence: the lead is no continuation byte.
    if (cut < length && unfinishedSequenceStart(bytes, start, cut) !== cut) throw new RunTransportProtocolError(INVALID);
    const text = this.decodeWhole(start === 0 && cut === length ? bytes : bytes.subarray(start, cut));
    if (cut < length) this.pending = bytes.slice(cut);
    return head === "" ? text : head + text;
  }

  /** Bytes that end on a whole sequence when they are valid. */
  private decodeWhole(bytes: Uint8Array): string {
    try {
      // Streaming keeps the platform's own decoder loop, which is the faster one for non-ASCII text.
      return this.platform.decode(bytes, { stream: true });
    } catch {
      throw new RunTransportProtocolError(INVALID);
    }
  }

  finish(): string {
    if (this.pending.length > 0) throw new RunTransportProtocolError(INCOMPLETE);
    return "";
  }
}
