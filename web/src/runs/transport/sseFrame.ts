import { RunContractError } from "../protocol/errors";
import { parseRunEvent } from "../protocol/parseRunEvent";
import type { RunEvent } from "../protocol/records";
import { RunTransportProtocolError } from "./errors";

export interface SseFrame {
  eventName: string;
  data: string;
}

/** Reads one frame's fields; null for a frame of comments or other fields only. */
export function parseSseFrame(text: string): SseFrame | null {
  return serviceShapedFrame(text) ?? readFrameLines(text);
}

/**
 * The shape a service sends, read without going line by line: an optional "id: <seq>" LF (the id is not
 * used), "event: <name>" LF "data: <one line>". Null for any other text, which the line reader then reads.
 */
function serviceShapedFrame(text: string): SseFrame | null {
  let eventStart = 0;
  if (text.startsWith("id: ")) {
    const idEnd = text.indexOf("\n", 4);
    if (idEnd < 0 || text.charCodeAt(idEnd - 1) === 13) return null;
    eventStart = idEnd + 1;
  }
  if (!text.startsWith("event: ", eventStart)) return null;
  const nameStart = eventStart + 7;
  const lineEnd = text.indexOf("\n", nameStart);
  if (lineEnd <= nameStart || text.charCodeAt(lineEnd - 1) === 13 || !text.startsWith("data: ", lineEnd + 1)) {
    return null;
  }
  const dataStart = lineEnd + 7;
  const eventName = text.slice(nameStart, lineEnd).trim();
  if (eventName === "" || text.indexOf("\n", dataStart) >= 0) return null;
  return { eventName, data: text.slice(dataStart) };
}

function readFrameLines(text: string): SseFrame | null {
  let eventName: string | null = null;
  let data: string | null = null;
  let sawEvent = false;
  const length = text.length;
  // Lines end at LF or CR LF; a CR alone is no line break.
  for (let start = 0; start <= length;) {
    let next = text.indexOf("\n", start);
    let end = next;
    if (next < 0) end = next = length;
    else if (next > start && text.charCodeAt(next - 1) === 13) end = next - 1;
    const lineStart = start;
    start = next + 1;
    if (end === lineStart || text.charCodeAt(lineStart) === 58 /* ":" */) continue;
    let colon = text.indexOf(":", lineStart);
    if (colon < 0 || colon > end) colon = end;
    let valueStart = colon + 1;
    if (valueStart < end && text.charCodeAt(valueStart) === 32) valueStart += 1;
    const fieldLength = colon - lineStart;
    if (fieldLength === 5 && text.startsWith("event", lineStart)) {
      sawEvent = true;
      eventName = valueStart < end ? text.slice(valueStart, end).trim() : "";
    } else if (fieldLength === 4 && text.startsWith("data", lineStart)) {
      const value = valueStart < end ? text.slice(valueStart, end) : "";
      data = data === null ? value : `${data}\n${value}`;
    }
  }
  if (!sawEvent && data === null) return null;
  if (!eventName) throw new RunTransportProtocolError("SSE business frame is missing an event name");
  return { eventName, data: data ?? "" };
}

/** The run event a frame's data holds; its type must be the frame's event name. */
export function parseRunEventData(eventName: string, data: string): RunEvent {
  let json: unknown;
  try {
    json = JSON.parse(data);
  } catch (error) {
    throw new RunTransportProtocolError(`SSE event "${eventName}" contains invalid JSON`, eventName, error);
  }
  let event: RunEvent;
  try {
    event = parseRunEvent(json);
  } catch (error) {
    if (error instanceof RunContractError) throw new RunTransportProtocolError(error.message, eventName, error);
    throw error;
  }
  if (event.type !== eventName) {
    throw new RunTransportProtocolError(
      `SSE event name "${eventName}" does not match data type "${event.type}"`,
      eventName,
    );
  }
  return event;
}
