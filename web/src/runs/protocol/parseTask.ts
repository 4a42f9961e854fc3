import { taskChecks as check, isAbsent } from "./fieldChecks";
import {
  DELIVERY_STATUSES,
  PAPER_COMMAND_PHASES,
  PLAN_STEP_STATUSES,
  TASK_KINDS,
  TASK_STATUSES,
  TERMINAL_REASONS,
  type TaskPlanStep,
  type TaskRecord,
  type TaskRetryRequest,
} from "./records";

function parsePlanSteps(value: unknown, path: string): TaskPlanStep[] {
  if (!Array.isArray(value)) check.fail("Steps must be an array", path, value);
  return (value as unknown[]).map((item, index) => {
    const stepPath = `${path}.${index}`;
    const step = check.object(item, stepPath);
    return {
      number: check.integer(step.number, `${stepPath}.number`, 1),
      summary: check.nonEmptyText(step.summary, `${stepPath}.summary`),
      status: check.oneOf(step.status, `${stepPath}.status`, PLAN_STEP_STATUSES),
    };
  });
}

function parseRetryRequest(value: unknown, path: string): TaskRetryRequest | null {
  if (value === null) return null;
  const request = check.object(value, path);
  return {
    request_id: check.nonEmptyText(request.request_id, `${path}.request_id`),
    status: check.nonEmptyText(request.status, `${path}.status`),
    task_id: check.textOrNull(request.task_id, `${path}.task_id`),
    error_message: check.textOrNull(request.error_message, `${path}.error_message`),
  };
}

/** Admits a task record: a fresh record holding exactly the known fields, checked in table order. */
export function parseTask(value: unknown, path = "task"): TaskRecord {
  const task = check.object(value, path);
  const at = (field: string) => `${path}.${field}`;
  const optional = <T>(field: string, parse: (item: unknown, itemPath: string) => T): { [key: string]: T } =>
    isAbsent(task, field) ? {} : { [field]: parse(task[field], at(field)) };

  const id = check.integer(task.id, at("id"), 1);
  const task_id = check.nonEmptyText(task.task_id, at("task_id"));
  const run_id = check.nonEmptyText(task.run_id, at("run_id"));
  const user_id = check.integer(task.user_id, at("user_id"), 1);
  const conversation_id = check.integer(task.conversation_id, at("conversation_id"), 1);
  const user_message_id = check.integer(task.user_message_id, at("user_message_id"), 1);
  const assistant_message_id = check.integer(task.assistant_message_id, at("assistant_message_id"), 1);
  const task_kind = check.oneOf(task.task_kind, at("task_kind"), TASK_KINDS);
  const plan_steps = optional("plan_steps", parsePlanSteps);
  const paper_command_phase = check.oneOfOrNull(
    task.paper_command_phase,
    at("paper_command_phase"),
    PAPER_COMMAND_PHASES,
  );
  const status = check.oneOf(task.status, at("status"), TASK_STATUSES);
  const worker_id = optional("worker_id", check.textOrNull);
  const lease_expires_at = optional("lease_expires_at", check.textOrNull);
  const attempt_count = optional("attempt_count", (item, itemPath) => check.integer(item, itemPath, 0));
  const phase = check.textOrNull(task.phase, at("phase"));
  const latest_status_text = check.textOrNull(task.latest_status_text, at("latest_status_text"));
  const error_message = check.textOrNull(task.error_message, at("error_message"));
  const terminal_reason = check.oneOfOrNull(task.terminal_reason, at("terminal_reason"), TERMINAL_REASONS);
  const cancel_requested_at = check.textOrNull(task.cancel_requested_at, at("cancel_requested_at"));
  const started_at = check.textOrNull(task.started_at, at("started_at"));
  const first_token_at = check.textOrNull(task.first_token_at, at("first_token_at"));
  const finished_at = check.textOrNull(task.finished_at, at("finished_at"));
  const queued_ahead_count = check.integerOrNull(task.queued_ahead_count, at("queued_ahead_count"), 0);
  const retry_of_task_id = optional("retry_of_task_id", check.textOrNull);
  const retry_request = optional("retry_request", parseRetryRequest);
  const delivery_status = optional("delivery_status", (item, itemPath) =>
    check.oneOfOrNull(item, itemPath, DELIVERY_STATUSES),
  );
  const created_at = check.nonEmptyText(task.created_at, at("created_at"));
  const updated_at = check.nonEmptyText(task.updated_at, at("updated_at"));

  return {
    id,
    task_id,
    run_id,
    user_id,
    conversation_id,
    user_message_id,
    assistant_message_id,
    task_kind,
    ...plan_steps,
    paper_command_phase,
    status,
    ...worker_id,
    ...lease_expires_at,
    ...attempt_count,
    phase,
    latest_status_text,
    error_message,
    terminal_reason,
    cancel_requested_at,
    started_at,
    first_token_at,
    finished_at,
    queued_ahead_count,
    ...retry_of_task_id,
    ...retry_request,
    ...delivery_status,
    created_at,
    updated_at,
  } as TaskRecord;
}
