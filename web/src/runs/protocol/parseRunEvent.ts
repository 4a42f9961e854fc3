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

type PayloadParsers = { [T in RunEventType]: (payload: JsonObject, path: string) => RunEventPayloads[T] };

const USER_CANCELLED = ["user_cancelled"] as const;

const payloadParsers: PayloadParsers = {
  "run.started": (p, at) => ({
    transport: check.oneOf(p.transport, `${at}.transport`, RUN_TRANSPORTS),
    status: check.oneOf(p.status, `${at}.status`, ACTIVE_RUN_STATUSES),
    user_message_id: check.integer(p.user_message_id, `${at}.user_message_id`, 1),
    assistant_message_id: check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1),
  }),
  "status.updated": (p, at) => ({
    status: check.oneOf(p.status, `${at}.status`, ACTIVE_RUN_STATUSES),
    stage: check.textOrNull(p.stage, `${at}.stage`),
    message: check.nonEmptyText(p.message, `${at}.message`),
  }),
  "progress.appended": (p, at) => {
    const assistant_message_id = check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1);
    const content = check.nonEmptyText(p.content, `${at}.content`);
    const plan = isAbsent(p, "research_plan")
      ? {}
      : { research_plan: parseResearchPlan(p.research_plan, `${at}.research_plan`) };
    const issue = isAbsent(p, "research_plan_issue")
      ? {}
      : { research_plan_issue: check.nonEmptyText(p.research_plan_issue, `${at}.research_plan_issue`) };
    return { assistant_message_id, content, ...plan, ...issue };
  },
  "content.delta": (p, at) => {
    const assistant_message_id = check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1);
    // White space alone is a real piece of the reply; only an empty or non-text delta is refused.
    if (typeof p.delta !== "string" || p.delta.length === 0) {
      check.fail(`${at}.delta must be a non-empty string`, `${at}.delta`, p.delta);
    }
    return { assistant_message_id, delta: p.delta as string };
  },
  "tool.started": (p, at) => parseToolCall(p, at),
  "tool.completed": (p, at) => parseToolCall(p, at),
  "run.completed": (p, at) => ({
    assistant_message_id: check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1),
  }),
  "run.failed": (p, at) => ({
    assistant_message_id: check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1),
    terminal_reason: check.nonEmptyText(p.terminal_reason, `${at}.terminal_reason`),
    message: check.nonEmptyText(p.message, `${at}.message`),
  }),
  "run.cancelled": (p, at) => ({
    assistant_message_id: check.integer(p.assistant_message_id, `${at}.assistant_message_id`, 1),
    terminal_reason: check.oneOf(p.terminal_reason, `${at}.terminal_reason`, USER_CANCELLED),
  }),
};

/** Admits one run event: a fresh record of the five fields and a fresh payload of its type's fields. */
export function parseRunEvent(value: unknown, path = "event"): RunEvent {
  const event = check.object(value, path);
  const run_id = check.nonEmptyText(event.run_id, `${path}.run_id`);
  const seq = check.integer(event.seq, `${path}.seq`, 1);
  const created_at = check.nonEmptyText(event.created_at, `${path}.created_at`);
  const type = check.oneOf(event.type, `${path}.type`, RUN_EVENT_TYPES);
  const payloadPath = `${path}.payload`;
  const rawPayload = check.object(event.payload, payloadPath);
  const payload = payloadParsers[type](rawPayload, payloadPath);
  return { run_id, seq, created_at, type, payload } as RunEvent;
}

/** Admits a list of run events, element i at "{path}[i]". */
export function parseRunEvents(value: unknown, path = "events"): RunEvent[] {
  if (!Array.isArray(value)) check.fail(`${path} must be an array`, path, value);
  return (value as unknown[]).map((item, index) => parseRunEvent(item, `${path}[${index}]`));
}
