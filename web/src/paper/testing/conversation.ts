import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";
import { runRecord, taskRecord } from "../../runs/testing/fixtures";

// The run and task of conversation 7's first exchange, created at 00:00:04 and started a second later.
const exchange = {
  run_id: "r1",
  task_id: "t1",
  conversation_id: 7,
  user_message_id: 1,
  assistant_message_id: 2,
  started_at: "2026-01-01T00:00:05.000Z",
  created_at: "2026-01-01T00:00:04.000Z",
  updated_at: "2026-01-01T00:00:05.000Z",
};

export function makeRun(overrides: Partial<RunRecord> = {}): RunRecord {
  return runRecord({ ...exchange, last_event_seq: 3, ...overrides });
}

export function makeTask(overrides: Partial<TaskRecord> = {}): TaskRecord {
  return taskRecord({ ...exchange, id: 1, user_id: 1, ...overrides });
}

export function makeConversation(tasks: TaskRecord[], runs: RunRecord[]): ConversationDetail {
  return { id: 7, messages: [], tasks, runs };
}
