import { RunTransportProtocolError } from "./errors";

const INVALID = "SSE response contains invalid UTF-8";
const INCOMPLETE = "SSE response ended with incomplete UTF-8";
// Text is built in batches of 1,024 UTF-16 code units, so at most 1,024 code points per batch.
const BATCH_UNITS = 1024;

function sequenceLength(lead: number): number {
  if (lead <= 0x7f) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  throw new RunTransportProtocolError(INVALID);
}

function secondByteAllowed(lead: number, second: number): boolean {
  if (lead === 0xe0) return second >= 0xa0 && second <= 0xbf; // overlong
  if (lead === 0xed) return second >= 0x80 && second <= 0x9f; // surrogates
  if (lead === 0xf0) return second >= 0x90 && second <= 0xbf; // overlong
  if (lead === 0xf4) return second >= 0x80 && second <= 0x8f; // above U+10FFFF
  return second >= 0x80 && second <= 0xbf;
}

function isContinuation(byte: number): boolean {
  return byte >= 0x80 && byte <= 0xbf;
}

/**
 * UTF-8 that refuses every malformed, overlong, surrogate or out-of-range sequence, keeping an
 * incomplete trailing sequence (at most three bytes) for the next chunk.
 */
export class StrictUtf8Decoder {
  pending: Uint8Array = new Uint8Array(0);
  // One reused batch; a plain array of small integers is what String.fromCharCode.apply takes fastest.
  private readonly units: number[] = new Array<number>(BATCH_UNITS).fill(0);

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
      this.pending = new Uint8Array(0);
      head = this.decodeRange(joined, 0);
      if (this.pending.length > 0) return head;
      start = taken;
    }
    return head + this.decodeRange(bytes, start);
  }

  finish(): string {
    if (this.pending.length > 0) throw new RunTransportProtocolError(INCOMPLETE);
    return "";
  }

  private decodeRange(bytes: Uint8Array, from: number): string {
    const units = this.units;
    const parts: string[] = [];
    let count = 0;
    const flush = () => {
      parts.push(String.fromCharCode.apply(null, count === BATCH_UNITS ? units : units.slice(0, count)));
      count = 0;
    };
    const length = bytes.length;
    let i = from;
    while (i < length) {
      const lead = bytes[i]!;
      if (lead <= 0x7f) {
        units[count++] = lead;
        i += 1;
        if (count === BATCH_UNITS) flush();
        continue;
      }
      const size = sequenceLength(lead);
      if (i + size > length) {
        this.pending = bytes.slice(i);
        break;
      }
      const b1 = bytes[i + 1]!;
      if (!secondByteAllowed(lead, b1)) throw new RunTransportProtocolError(INVALID);
      let codePoint: number;
      if (size === 2) {
        codePoint = ((lead & 0x1f) << 6) | (b1 & 0x3f);
      } else {
        const b2 = bytes[i + 2]!;
        if (!isContinuation(b2)) throw new RunTransportProtocolError(INVALID);
        if (size === 3) {
          codePoint = ((lead & 0x0f) << 12) | ((b1 & 0x3f) << 6) | (b2 & 0x3f);
        } else {
          const b3 = bytes[i + 3]!;
          if (!isContinuation(b3)) throw new RunTransportProtocolError(INVALID);
          codePoint = ((lead & 0x07) << 18) | ((b1 & 0x3f) << 12) | ((b2 & 0x3f) << 6) | (b3 & 0x3f);
        }
      }
      i += size;
      if (codePoint > 0xffff) {
        if (count > BATCH_UNITS - 2) flush(); // keep a surrogate pair in one batch
        const offset = codePoint - 0x10000;
        units[count++] = 0xd800 | (offset >> 10);
        units[count++] = 0xdc00 | (offset & 0x3ff);
      } else {
        units[count++] = codePoint;
      }
      if (count === BATCH_UNITS) flush();
    }
    if (count > 0) flush();
    return parts.length === 1 ? parts[0]! : parts.join("");
  }
}
