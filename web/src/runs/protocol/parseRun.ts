import { runChecks as check } from "./fieldChecks";
import { RUN_STATUSES, RUN_TRANSPORTS, type RunRecord } from "./records";

/** Admits a run record: a fresh record holding exactly the known fields, all required, in table order. */
export function parseRun(value: unknown, path = "run"): RunRecord {
  const run = check.object(value, path);
  const at = (field: string) => `${path}.${field}`;
  return {
    run_id: check.nonEmptyText(run.run_id, at("run_id")),
    task_id: check.textOrNull(run.task_id, at("task_id")),
    conversation_id: check.integer(run.conversation_id, at("conversation_id"), 1),
    user_message_id: check.integer(run.user_message_id, at("user_message_id"), 1),
    assistant_message_id: check.integer(run.assistant_message_id, at("assistant_message_id"), 1),
    transport: check.oneOf(run.transport, at("transport"), RUN_TRANSPORTS),
    status: check.oneOf(run.status, at("status"), RUN_STATUSES),
    last_event_seq: check.integer(run.last_event_seq, at("last_event_seq"), 0),
    platform_model_id: check.integerOrNull(run.platform_model_id, at("platform_model_id"), 1),
    model_name: check.textOrNull(run.model_name, at("model_name")),
    llm_source: check.textOrNull(run.llm_source, at("llm_source")),
    cancel_requested_at: check.textOrNull(run.cancel_requested_at, at("cancel_requested_at")),
    started_at: check.textOrNull(run.started_at, at("started_at")),
    finished_at: check.textOrNull(run.finished_at, at("finished_at")),
    created_at: check.nonEmptyText(run.created_at, at("created_at")),
    updated_at: check.nonEmptyText(run.updated_at, at("updated_at")),
  };
}
