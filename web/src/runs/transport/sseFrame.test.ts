import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { runEvent } from "../testing/fixtures";
import { parseRunEventData, parseSseFrame } from "./sseFrame";

describe("parseSseFrame", () => {
  it.each([
    ["LF lines", "event: a\ndata: 1", { eventName: "a", data: "1" }],
    ["CR LF lines", "event: a\r\ndata: 1\r\ndata: 2", { eventName: "a", data: "1\n2" }],
    ["no blank after the colon", "event:a\ndata:1", { eventName: "a", data: "1" }],
    ["trailing blanks on the event name", "event: a  \ndata: 1", { eventName: "a", data: "1" }],
    ["two blanks after data's colon (one kept)", "event: a\ndata:  1", { eventName: "a", data: " 1" }],
    ["comments, id and retry ignored", ": hi\nid: 4\nretry: 100\nevent: a\ndata: 1", { eventName: "a", data: "1" }],
    ["a later event line winning", "event: a\nevent: b\ndata: 1", { eventName: "b", data: "1" }],
    ["a data line without colon", "event: a\ndata", { eventName: "a", data: "" }],
    ["a colon inside the value", 'event: a\ndata: {"k":"v:w"}', { eventName: "a", data: '{"k":"v:w"}' }],
    ["a CR alone kept inside a value", "event: a\ndata: x\ry", { eventName: "a", data: "x\ry" }],
    ["the service's id line first", "id: 7\nevent: a\ndata: 1", { eventName: "a", data: "1" }],
    ["an id line ending in CR LF", "id: 7\r\nevent: a\ndata: 1", { eventName: "a", data: "1" }],
    ["an id line, then two data lines", "id: 7\nevent: a\ndata: 1\ndata: 2", { eventName: "a", data: "1\n2" }],
    ["an empty id line", "id:\nevent: a\ndata: 1", { eventName: "a", data: "1" }],
  ])("reads %s", (_name, text, expected) => {
    expect(parseSseFrame(text)).toEqual(expected);
  });

  it.each([
    ["comments only", ": keep-alive\n: again"],
    ["id and retry only", "id: 1\nretry: 3000"],
    ["empty text", ""],
  ])("skips a frame of %s", (_name, text) => {
    expect(parseSseFrame(text)).toBeNull();
  });

  it.each([
    ["data without event", "data: 1"],
    ["an empty event name", "event:\ndata: 1"],
    ["a blank event name", "event:    "],
  ])("refuses %s", (_name, text) => {
    expect(caught(() => parseSseFrame(text))).toMatchObject({
      name: "RunTransportProtocolError",
      message: "SSE business frame is missing an event name",
    });
  });
});

/** The field rules read the plain way: split into lines, then each line at its first colon. */
function referenceFrame(text: string): { eventName: string; data: string } | null | "refused" {
  let eventName: string | null = null;
  const dataLines: string[] = [];
  let sawEvent = false;
  for (const line of text.split(/\r?\n/)) {
    if (line === "" || line.startsWith(":")) continue;
    const colon = line.indexOf(":");
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? "" : line.slice(colon + 1);
    if (value.startsWith(" ")) value = value.slice(1);
    if (field === "event") {
      sawEvent = true;
      eventName = value.trim();
    } else if (field === "data") {
      dataLines.push(value);
    }
  }
  if (!sawEvent && dataLines.length === 0) return null;
  if (!eventName) return "refused";
  return { eventName, data: dataLines.join("\n") };
}

describe("parseSseFrame on any text", () => {
  it("reads every frame as the plain line-by-line reading does", () => {
    const piece = fc.constantFrom(
      "event",
      "data",
      "id",
      ":",
      " ",
      "  ",
      "\n",
      "\r",
      "\r\n",
      "a",
      "{}",
      "\t",
      "eventx",
      "dat",
    );
    fc.assert(
      fc.property(fc.array(piece, { maxLength: 24 }), (pieces) => {
        const text = pieces.join("");
        const expected = referenceFrame(text);
        if (expected === "refused")
          expect(() => parseSseFrame(text)).toThrow("SSE business frame is missing an event name");
        else expect(parseSseFrame(text)).toEqual(expected);
      }),
      { numRuns: 3000 },
    );
  });
});

describe("parseRunEventData", () => {
  const delta = runEvent("content.delta", 2);

  it("answers the validated event", () => {
    expect(parseRunEventData("content.delta", JSON.stringify(delta))).toEqual(delta);
  });

  it.each([
    [
      "data that is not JSON",
      "content.delta",
      "{oops",
      'SSE event "content.delta" contains invalid JSON',
      "SyntaxError",
    ],
    [
      "an invalid event",
      "content.delta",
      JSON.stringify({ ...delta, seq: 0 }),
      "event.seq must be an integer >= 1",
      "RunContractError",
    ],
    [
      "a name other than the type",
      "content.completed",
      JSON.stringify(delta),
      'SSE event name "content.completed" does not match data type "content.delta"',
      null,
    ],
  ])("refuses %s", (_name, eventName, data, message, causeName) => {
    try {
      parseRunEventData(eventName, data);
      throw new Error("expected a failure");
    } catch (error) {
      const e = error as { name: string; message: string; eventName: string; cause: { name: string } | null };
      expect(e).toMatchObject({ name: "RunTransportProtocolError", message, eventName });
      expect(e.cause?.name ?? null).toBe(causeName);
    }
  });
});
