import { RunContractError, parseRunEvent, type RunEvent } from "../protocol";
import { RunTransportProtocolError } from "./errors";

export interface SseFrame {
  eventName: string;
  data: string;
}

/** Reads one frame's fields; null for a frame of comments or other fields only. */
export function parseSseFrame(text: string): SseFrame | null {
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
  if (!eventName) throw new RunTransportProtocolError("SSE business frame is missing an event name");
  return { eventName, data: dataLines.join("\n") };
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
