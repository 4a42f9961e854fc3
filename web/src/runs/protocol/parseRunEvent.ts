import { runChecks as check, isAbsent, type JsonObject } from "./fieldChecks";
import { parseResearchPlan } from "./parseResearchPlan";
import { parseToolCall } from "./parseToolCall";
import {
  ACTIVE_RUN_STATUSES,
  RUN_EVENT_TYPES,
  RUN_TRANSPORTS,
  type RunEvent,
  type RunEventPayloads,
  type RunEventType,
} from "./records";

// Every event of a stream passes here. The payload's field paths are given as the event's path and a
// fixed key, joined only for an error; the type picks its fields in a switch (a lookup in a table of
// parsers keyed by a text the service sent cost more than all the checks together).

const USER_CANCELLED = ["user_cancelled"] as const;

function parseProgress(p: JsonObject, at: string): RunEventPayloads["progress.appended"] {
  const payload: RunEventPayloads["progress.appended"] = {
    assistant_message_id: check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id"),
    content: check.nonEmptyText(p.content, at, "payload.content"),
  };
  // Optional members are left out when missing.
  if (!isAbsent(p, "research_plan")) {
    payload.research_plan = parseResearchPlan(p.research_plan, `${at}.payload.research_plan`);
  }
  if (!isAbsent(p, "research_plan_issue")) {
    payload.research_plan_issue = check.nonEmptyText(p.research_plan_issue, at, "payload.research_plan_issue");
  }
  return payload;
}

function parseDelta(p: JsonObject, at: string): RunEventPayloads["content.delta"] {
  const assistant_message_id = check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id");
  const delta = p.delta;
  // White space alone is a real piece of the reply; only an empty or non-text delta is refused.
  if (typeof delta !== "string" || delta.length === 0) {
    check.fail(`${at}.payload.delta must be a non-empty string`, `${at}.payload.delta`, delta);
  }
  return { assistant_message_id, delta: delta as string };
}

/** A fresh payload of the type's fields; `at` is the event's path. */
function parsePayload(type: RunEventType, p: JsonObject, at: string): RunEvent["payload"] {
  switch (type) {
    case "content.delta":
      return parseDelta(p, at);
    case "run.started":
      return {
        transport: check.oneOf(p.transport, at, RUN_TRANSPORTS, "payload.transport"),
        status: check.oneOf(p.status, at, ACTIVE_RUN_STATUSES, "payload.status"),
        user_message_id: check.integer(p.user_message_id, at, 1, "payload.user_message_id"),
        assistant_message_id: check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id"),
      };
    case "status.updated":
      return {
        status: check.oneOf(p.status, at, ACTIVE_RUN_STATUSES, "payload.status"),
        stage: check.textOrNull(p.stage, at, "payload.stage"),
        message: check.nonEmptyText(p.message, at, "payload.message"),
      };
    case "progress.appended":
      return parseProgress(p, at);
    case "tool.started":
    case "tool.completed":
      return parseToolCall(p, `${at}.payload`);
    case "run.completed":
      return { assistant_message_id: check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id") };
    case "run.failed":
      return {
        assistant_message_id: check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id"),
        terminal_reason: check.nonEmptyText(p.terminal_reason, at, "payload.terminal_reason"),
        message: check.nonEmptyText(p.message, at, "payload.message"),
      };
    case "run.cancelled":
      return {
        assistant_message_id: check.integer(p.assistant_message_id, at, 1, "payload.assistant_message_id"),
        terminal_reason: check.oneOf(p.terminal_reason, at, USER_CANCELLED, "payload.terminal_reason"),
      };
  }
}

/** Admits one run event: a fresh record of the five fields and a fresh payload of its type's fields. */
export function parseRunEvent(value: unknown, path = "event"): RunEvent {
  const event = check.object(value, path);
  const run_id = check.nonEmptyText(event.run_id, path, "run_id");
  const seq = check.integer(event.seq, path, 1, "seq");
  const created_at = check.nonEmptyText(event.created_at, path, "created_at");
  const type = check.oneOf(event.type, path, RUN_EVENT_TYPES, "type");
  const payload = parsePayload(type, check.object(event.payload, path, "payload"), path);
  return { run_id, seq, created_at, type, payload } as RunEvent;
}

/** Admits a list of run events, element i at "{path}[i]". */
export function parseRunEvents(value: unknown, path = "events"): RunEvent[] {
  if (!Array.isArray(value)) check.fail(`${path} must be an array`, path, value);
  return (value as unknown[]).map((item, index) => parseRunEvent(item, `${path}[${index}]`));
}
