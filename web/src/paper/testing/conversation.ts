import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";

export function makeRun(overrides: Partial<RunRecord> = {}): RunRecord {
  return {
    run_id: "r1",
    task_id: "t1",
    conversation_id: 7,
    user_message_id: 1,
    assistant_message_id: 2,
    transport: "background",
    status: "running",
    last_event_seq: 3,
    platform_model_id: null,
    model_name: null,
    llm_source: null,
    cancel_requested_at: null,
    started_at: "2026-01-01T00:00:05.000Z",
    finished_at: null,
    created_at: "2026-01-01T00:00:04.000Z",
    updated_at: "2026-01-01T00:00:05.000Z",
    ...overrides,
  };
}

export function makeTask(overrides: Partial<TaskRecord> = {}): TaskRecord {
  return {
    id: 1,
    task_id: "t1",
    run_id: "r1",
    user_id: 1,
    conversation_id: 7,
    user_message_id: 1,
    assistant_message_id: 2,
    task_kind: "research",
    paper_command_phase: null,
    status: "running",
    phase: null,
    latest_status_text: null,
    error_message: null,
    terminal_reason: null,
    cancel_requested_at: null,
    started_at: "2026-01-01T00:00:05.000Z",
    first_token_at: null,
    finished_at: null,
    queued_ahead_count: null,
    created_at: "2026-01-01T00:00:04.000Z",
    updated_at: "2026-01-01T00:00:05.000Z",
    ...overrides,
  };
}

export function makeConversation(tasks: TaskRecord[], runs: RunRecord[]): ConversationDetail {
  return { id: 7, messages: [], tasks, runs };
}
