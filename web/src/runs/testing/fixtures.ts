// Valid service records for the runs tests; each builder takes overrides so a case states only what it breaks.
import type {
  ConversationDetail,
  ConversationMessage,
  ResearchPlan,
  RunEvent,
  RunEventPayloads,
  RunEventType,
  RunRecord,
  TaskRecord,
} from "../protocol/records";

export const AT = "2025-03-01T08:00:00.000Z";

export function rawTask(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    id: 7,
    task_id: "task-1",
    run_id: "run-1",
    user_id: 3,
    conversation_id: 10,
    user_message_id: 101,
    assistant_message_id: 102,
    task_kind: "research",
    paper_command_phase: null,
    status: "running",
    phase: null,
    latest_status_text: null,
    error_message: null,
    terminal_reason: null,
    cancel_requested_at: null,
    started_at: AT,
    first_token_at: null,
    finished_at: null,
    queued_ahead_count: null,
    created_at: AT,
    updated_at: AT,
    ...overrides,
  };
}

export function taskRecord(overrides: Partial<TaskRecord> = {}): TaskRecord {
  return rawTask(overrides) as unknown as TaskRecord;
}

export function runRecord(overrides: Partial<RunRecord> = {}): RunRecord {
  return {
    run_id: "run-1",
    task_id: "task-1",
    conversation_id: 10,
    user_message_id: 101,
    assistant_message_id: 102,
    transport: "background",
    status: "running",
    last_event_seq: 0,
    platform_model_id: null,
    model_name: null,
    llm_source: null,
    cancel_requested_at: null,
    started_at: null,
    finished_at: null,
    created_at: AT,
    updated_at: AT,
    ...overrides,
  };
}

export function message(
  overrides: Partial<ConversationMessage> & Pick<ConversationMessage, "id" | "role">,
): ConversationMessage {
  return {
    content: "",
    attachments: [],
    artifacts: [],
    thought: null,
    selected_skills: [],
    selected_template: null,
    created_at: AT,
    ...overrides,
  };
}

export function detail(overrides: Partial<ConversationDetail> = {}): ConversationDetail {
  return {
    id: 10,
    title: "对话",
    source: "academic",
    updated_at: AT,
    messages: [message({ id: 101, role: "user", content: "问题" }), message({ id: 102, role: "assistant" })],
    tasks: [],
    runs: [],
    ...overrides,
  };
}

const defaultPayloads: { [T in RunEventType]: RunEventPayloads[T] } = {
  "run.started": { transport: "stream", status: "running", user_message_id: 101, assistant_message_id: 102 },
  "status.updated": { status: "running", stage: null, message: "正在检索" },
  "progress.appended": { assistant_message_id: 102, content: "读取资料" },
  "content.delta": { assistant_message_id: 102, delta: "你好" },
  "tool.started": { tool_call_id: "call-1", tool_name: "execute_research_code", label: "运行代码" },
  "tool.completed": { tool_call_id: "call-1", tool_name: "execute_research_code", label: "运行代码" },
  "run.completed": { assistant_message_id: 102 },
  "run.failed": { assistant_message_id: 102, terminal_reason: "model_error", message: "模型出错" },
  "run.cancelled": { assistant_message_id: 102, terminal_reason: "user_cancelled" },
};

/** A valid event of the type; payload members given replace the defaults. */
export function runEvent<T extends RunEventType>(
  type: T,
  seq: number,
  payload: Partial<RunEventPayloads[T]> = {},
  overrides: { run_id?: string; created_at?: string } = {},
): RunEvent {
  return {
    run_id: overrides.run_id ?? "run-1",
    seq,
    created_at: overrides.created_at ?? AT,
    type,
    payload: { ...defaultPayloads[type], ...payload },
  } as RunEvent;
}

export function researchPlan(overrides: Partial<ResearchPlan> = {}): ResearchPlan {
  return {
    revision: 1,
    summary: "初步计划",
    steps: [
      { step_id: "P1", title: "检索", status: "active", result_summary: "", tool_call_ids: [] },
      { step_id: "P2", title: "分析", status: "pending", result_summary: "", tool_call_ids: [] },
    ],
    ...overrides,
  };
}

/** Deep copy used to prove that an operation left its inputs as they were. */
export function snapshotOf<T>(value: T): T {
  return structuredClone(value);
}
