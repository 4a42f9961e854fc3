import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { splitAt, utf8 } from "../testing/sse";
import { StrictUtf8Decoder } from "./strictUtf8Decoder";

function decodeAll(pieces: number[][]): string {
  const decoder = new StrictUtf8Decoder();
  const text = pieces.map((piece) => decoder.decode(Uint8Array.from(piece))).join("");
  return text + decoder.finish();
}

describe("StrictUtf8Decoder", () => {
  it.each([
    ["ASCII", [[0x61, 0x62]], "ab"],
    ["two bytes", [[0xc2, 0xa9]], "©"],
    ["three bytes", [[0xe4, 0xb8, 0xad]], "中"],
    ["four bytes", [[0xf0, 0x9f, 0x93, 0x9a]], "📚"],
    ["the highest code point", [[0xf4, 0x8f, 0xbf, 0xbf]], "\u{10ffff}"],
    ["the lowest three-byte form", [[0xe0, 0xa0, 0x80]], "\u0800"],
    ["the last code point before the surrogates", [[0xed, 0x9f, 0xbf]], "\ud7ff"],
    ["a byte-order mark, kept", [[0xef, 0xbb, 0xbf, 0x41]], "\ufeffA"],
    ["a two-byte character split after its lead", [[0x41, 0xc2], [0xa9, 0x42]], "A©B"],
    ["a three-byte character split after one byte", [[0xe4], [0xb8, 0xad]], "中"],
    ["a three-byte character split after two bytes", [[0xe4, 0xb8], [0xad]], "中"],
    ["a four-byte character fed one byte at a time", [[0xf0], [0x9f], [0x93], [0x9a]], "📚"],
    ["empty chunks between pieces", [[0xe4], [], [0xb8], [], [0xad]], "中"],
  ])("decodes %s", (_name, pieces, expected) => {
    expect(decodeAll(pieces)).toBe(expected);
  });

  it.each([
    ["a surrogate ED A0 80", [[0xed, 0xa0, 0x80]]],
    ["an overlong C0 80", [[0xc0, 0x80]]],
    ["an overlong C1 BF", [[0xc1, 0xbf]]],
    ["an overlong E0 80 80", [[0xe0, 0x80, 0x80]]],
    ["an overlong F0 80 80 80", [[0xf0, 0x80, 0x80, 0x80]]],
    ["F4 90 80 80, above U+10FFFF", [[0xf4, 0x90, 0x80, 0x80]]],
    ["a lead byte F5", [[0xf5, 0x80, 0x80, 0x80]]],
    ["a lead byte FF", [[0xff]]],
    ["a lone continuation byte", [[0x41, 0x80]]],
    ["a bad third byte", [[0xe4, 0xb8, 0x41]]],
    ["a bad fourth byte", [[0xf0, 0x9f, 0x93, 0xc0]]],
    ["a bad continuation after a split", [[0xe4], [0xb8, 0x41]]],
    ["a surrogate split across chunks", [[0xed], [0xa0, 0x80]]],
  ])("refuses %s", (_name, pieces) => {
    expect(() => decodeAll(pieces)).toThrow(
      expect.objectContaining({ name: "RunTransportProtocolError", message: "SSE response contains invalid UTF-8" }),
    );
  });

  it.each([
    ["after the first byte of a two-byte sequence", [0x41, 0xc3]],
    ["inside a four-byte sequence", [0xf0, 0x9f, 0x93]],
    ["after a lead whose second byte would be refused", [0xe0, 0x80]],
  ])("fails at the end when the body stops %s", (_name, bytes) => {
    const decoder = new StrictUtf8Decoder();
    expect(decoder.decode(Uint8Array.from(bytes))).toBe(bytes[0] === 0x41 ? "A" : "");
    expect(decoder.pending.length).toBeGreaterThan(0);
    expect(() => decoder.finish()).toThrow("SSE response ended with incomplete UTF-8");
  });

  it("keeps astral characters whole across its internal batches", () => {
    const text = "a中📚".repeat(1500) + "é";
    const bytes = utf8(text);
    expect(decodeAll([Array.from(bytes)])).toBe(text);
    expect(decodeAll(splitAt(bytes, [1023, 1024, 4097, 5000]).map((piece) => Array.from(piece)))).toBe(text);
  });

  it("agrees with the platform's fatal decoder on any valid text split anywhere", () => {
    fc.assert(
      fc.property(fc.string({ unit: "grapheme", maxLength: 200 }), fc.array(fc.nat(), { maxLength: 6 }), (text, rawCuts) => {
        const bytes = utf8(text);
        const cuts = rawCuts.map((cut) => (bytes.length === 0 ? 0 : cut % bytes.length));
        const pieces = splitAt(bytes, cuts).map((piece) => Array.from(piece));
        expect(decodeAll(pieces)).toBe(text);
      }),
    );
  });

  it("refuses exactly the byte strings the platform's fatal decoder refuses", () => {
    const platform = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
    fc.assert(
      fc.property(fc.uint8Array({ maxLength: 12 }), (bytes) => {
        let expected: string | null;
        try {
          expected = platform.decode(bytes);
        } catch {
          expected = null;
        }
        let actual: string | null;
        try {
          actual = decodeAll([Array.from(bytes)]);
        } catch (error) {
          expect((error as Error).name).toBe("RunTransportProtocolError");
          actual = null;
        }
        expect(actual).toBe(expected);
      }),
      { numRuns: 3000 },
    );
  });

  it("refuses the same byte strings however they are split into chunks", () => {
    const platform = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
    const lead = fc.constantFrom(0xc2, 0xe0, 0xe4, 0xed, 0xf0, 0xf4);
    const anyByte = fc.oneof(fc.integer({ min: 0, max: 255 }), fc.integer({ min: 0x80, max: 0xbf }), lead);
    fc.assert(
      fc.property(fc.array(anyByte, { maxLength: 24 }), fc.array(fc.nat(), { maxLength: 5 }), (raw, rawCuts) => {
        const bytes = Uint8Array.from(raw);
        let expected: string | null;
        try {
          expected = platform.decode(bytes);
        } catch {
          expected = null;
        }
        const cuts = rawCuts.map((cut) => (bytes.length === 0 ? 0 : cut % bytes.length));
        let actual: string | null;
        try {
          actual = decodeAll(splitAt(bytes, cuts).map((piece) => Array.from(piece)));
        } catch (error) {
          expect((error as Error).message).toMatch(/^SSE response (contains invalid|ended with incomplete) UTF-8$/);
          actual = null;
        }
        expect(actual).toBe(expected);
      }),
      { numRuns: 3000 },
    );
  });
});
