import fc from "fast-check";
import { describe, expect, it } from "vitest";

import type { RunEvent } from "../protocol/records";
import { caught } from "../testing/caught";
import { runEvent } from "../testing/fixtures";
import { frameOf, inlineRunEvents, splitAt, streamBytes, utf8 } from "../testing/sse";
import { InlineRunStreamParser } from "./inlineRunStreamParser";

/** Feeds the pieces in order and answers every event with the chunk it came out of. */
function parse(pieces: Uint8Array[]): {
  perChunk: RunEvent[][];
  final: RunEvent[];
  runId: string;
  lastEventSeq: number;
} {
  const parser = new InlineRunStreamParser();
  const perChunk = pieces.map((piece) => parser.push(piece));
  const { events, runId, lastEventSeq } = parser.finish();
  return { perChunk, final: events, runId, lastEventSeq };
}

function allEvents(pieces: Uint8Array[]): RunEvent[] {
  const { perChunk, final } = parse(pieces);
  return [...perChunk.flat(), ...final];
}

const run = inlineRunEvents();
const TRANSPORT_ERRORS = new Set([
  "SSE response contains invalid UTF-8",
  "SSE response ended with incomplete UTF-8",
  "SSE business frame is missing an event name",
  "Inline run stream ended without events",
]);

describe("InlineRunStreamParser", () => {
  it.each([
    ["LF LF", "\n\n"],
    ["CR LF CR LF", "\r\n\r\n"],
    ["CR LF LF", "\r\n\n"],
    ["LF CR LF", "\n\r\n"],
  ])("cuts frames separated by %s", (_name, separator) => {
    expect(allEvents([streamBytes(run, separator)])).toEqual(run);
  });

  it("answers each event with the chunk that completes its frame", () => {
    const bytes = streamBytes(run.slice(0, 2));
    const firstFrameEnd = utf8(frameOf(run[0]!)).length;
    const { perChunk } = (() => {
      const parser = new InlineRunStreamParser();
      return { perChunk: splitAt(bytes, [firstFrameEnd - 1, firstFrameEnd + 5]).map((piece) => parser.push(piece)) };
    })();
    expect(perChunk).toEqual([[], [run[0]], [run[1]]]);
  });

  it("reads a frame whose multi-byte character and separator are split across chunks", () => {
    const bytes = streamBytes(run);
    const inside = utf8(frameOf(run[0]!) + frameOf(run[1]!)).indexOf(0xe6) + 1; // inside "正"
    const separatorHalf = utf8(frameOf(run[0]!)).length - 1; // between the two LFs
    expect(allEvents(splitAt(bytes, [separatorHalf, inside]))).toEqual(run);
  });

  it("consumes a last frame that lacks its closing blank line", () => {
    const text = run
      .map((event) => frameOf(event))
      .join("")
      .replace(/\n\n$/, "");
    expect(allEvents([utf8(text)])).toEqual(run);
  });

  it("skips comment and id-only frames", () => {
    const text = `: keep-alive\n\nid: 3\nretry: 100\n\n${run.map((event) => frameOf(event)).join("")}: bye\n`;
    expect(allEvents([utf8(text)])).toEqual(run);
  });

  it("answers the run's identity at the end", () => {
    expect(parse([streamBytes(run)])).toMatchObject({ runId: "run-1", lastEventSeq: 9 });
  });

  it("delivers none of a chunk's events when a later frame of it is invalid", () => {
    const parser = new InlineRunStreamParser();
    const chunk = utf8(frameOf(run[0]!) + "event: content.delta\ndata: {bad\n\n");
    expect(() => parser.push(chunk)).toThrow('SSE event "content.delta" contains invalid JSON');
  });

  it("delivers nothing from a chunk whose tail holds invalid UTF-8", () => {
    const parser = new InlineRunStreamParser();
    const chunk = new Uint8Array([...utf8(frameOf(run[0]!)), 0xff]);
    expect(() => parser.push(chunk)).toThrow("SSE response contains invalid UTF-8");
  });

  const frames = (...events: RunEvent[]) => utf8(events.map((event) => frameOf(event)).join(""));
  const other = { run_id: "run-2" };
  it.each([
    ["comments only", utf8(": a\n\n: b\n\n"), "Inline run stream ended without events", null],
    ["an end after a delta", frames(run[0]!, run[1]!), "Inline run run-1 ended without a terminal event", null],
    [
      "a first event of seq 2 (sequence before first-event)",
      frames(runEvent("status.updated", 2)),
      "Inline run expected event seq 1, received 2",
      "status.updated",
    ],
    [
      "a first event other than run.started",
      frames(runEvent("status.updated", 1)),
      "The first inline RunEvent must be run.started",
      "status.updated",
    ],
    [
      "a changed run id",
      frames(run[0]!, runEvent("content.delta", 2, {}, other)),
      "Inline stream changed run_id from run-1 to run-2",
      "content.delta",
    ],
    ["a repeated start", frames(run[0]!, runEvent("run.started", 2)), "Inline run repeated run.started", "run.started"],
    [
      "a gap",
      frames(run[0]!, runEvent("content.delta", 3)),
      "Inline run expected event seq 2, received 3",
      "content.delta",
    ],
    [
      "an event after the terminal one",
      frames(run[0]!, runEvent("run.completed", 2), runEvent("content.delta", 3)),
      "Inline run run-1 emitted an event after its terminal event",
      "content.delta",
    ],
    [
      "a body ending inside a character",
      new Uint8Array([...frames(...run), 0xe4, 0xb8]),
      "SSE response ended with incomplete UTF-8",
      null,
    ],
  ])("fails on %s", (_name, bytes, message, eventName) => {
    expect(() => parse([bytes])).toThrow(
      expect.objectContaining({ name: "RunTransportProtocolError", message, eventName }),
    );
  });

  it.each([
    [
      "push after finish",
      (p: InlineRunStreamParser) => p.push(new Uint8Array(0)),
      "Cannot append data after the SSE stream has finished",
    ],
    ["a second finish", (p: InlineRunStreamParser) => p.finish(), "The SSE stream has already finished"],
  ])("refuses %s", (_name, act, message) => {
    const parser = new InlineRunStreamParser();
    parser.push(streamBytes(run));
    parser.finish();
    expect(caught(() => act(parser))).toMatchObject({ name: "RunTransportProtocolError", message });
  });

  it("gives the same events for any split of a valid stream", () => {
    const bytes = streamBytes(run, "\r\n\r\n");
    fc.assert(
      fc.property(fc.uniqueArray(fc.integer({ min: 1, max: bytes.length - 1 }), { maxLength: 40 }), (cuts) => {
        expect(allEvents(splitAt(bytes, cuts))).toEqual(run);
      }),
      { numRuns: 300 },
    );
  });

  it("answers random bytes with events or its own errors only", () => {
    const prefix = streamBytes(run.slice(0, 3));
    fc.assert(
      fc.property(
        fc.oneof(fc.uint8Array({ maxLength: 200 }), fc.string({ maxLength: 200 }).map(utf8)),
        fc.boolean(),
        fc.array(fc.nat(), { maxLength: 5 }),
        (noise, afterValidPrefix, rawCuts) => {
          const bytes = afterValidPrefix ? new Uint8Array([...prefix, ...noise]) : noise;
          const cuts = rawCuts.map((cut) => (bytes.length === 0 ? 0 : cut % bytes.length));
          try {
            allEvents(splitAt(bytes, cuts));
          } catch (error) {
            const e = error as Error;
            expect(e.name).toBe("RunTransportProtocolError");
            const known =
              TRANSPORT_ERRORS.has(e.message) ||
              /^SSE event (name )?"/.test(e.message) ||
              /^Inline (run|stream) /.test(e.message) ||
              e.message === "The first inline RunEvent must be run.started" ||
              /^event(\.[a-z_]+)* must|contains an unsupported value$/.test(e.message);
            expect(known, e.message).toBe(true);
          }
        },
      ),
      { numRuns: 1000 },
    );
  });
});
