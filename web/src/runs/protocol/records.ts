// The records of the run protocol as the page admits them.
import type { SelectedSkill } from "../../api/contracts/skills";
import type { SelectedTemplate } from "../../api/contracts/selectedTemplate";

export const TASK_KINDS = ["assistant", "research", "paper_conversation", "image_generation"] as const;
export type TaskKind = (typeof TASK_KINDS)[number];

export const ACTIVE_TASK_STATUSES = ["pending", "running", "finalizing", "cancel_requested"] as const;
export const TERMINAL_TASK_STATUSES = ["succeeded", "failed", "cancelled"] as const;
export const TASK_STATUSES = [...ACTIVE_TASK_STATUSES, ...TERMINAL_TASK_STATUSES] as const;
export type TaskStatus = (typeof TASK_STATUSES)[number];

export const PLAN_STEP_STATUSES = [...TASK_STATUSES, "awaiting_balance", "awaiting_usage"] as const;
export type PlanStepStatus = (typeof PLAN_STEP_STATUSES)[number];

export const PAPER_COMMAND_PHASES = [
  "queued",
  "research_pending",
  "mutation_pending",
  "mutation_running",
  "clarification",
  "succeeded",
  "failed",
  "cancelled",
] as const;
export type PaperCommandPhase = (typeof PAPER_COMMAND_PHASES)[number];

export const TERMINAL_REASONS = [
  "completed",
  "user_cancelled",
  "model_error",
  "agent_timeout",
  "attachment_ocr_failed",
  "empty_result",
  "file_precheck_required",
  "file_precheck_failed",
  "worker_lost",
  "worker_crashed",
  "insufficient_balance",
  "skill_error",
  "unknown_error",
  "document_delivery_rejected",
  "plan_input_conflict",
  "paper_step_failed",
  "paper_handoff_failed",
] as const;
export type TerminalReason = (typeof TERMINAL_REASONS)[number];

export const DELIVERY_STATUSES = ["generating", "awaiting_balance", "awaiting_usage", "released"] as const;
export type DeliveryStatus = (typeof DELIVERY_STATUSES)[number];

export interface TaskPlanStep {
  number: number;
  summary: string;
  status: PlanStepStatus;
}

export interface TaskRetryRequest {
  request_id: string;
  status: string;
  task_id: string | null;
  error_message: string | null;
}

export interface TaskRecord {
  id: number;
  task_id: string;
  run_id: string;
  user_id: number;
  conversation_id: number;
  user_message_id: number;
  assistant_message_id: number;
  task_kind: TaskKind;
  plan_steps?: TaskPlanStep[];
  paper_command_phase: PaperCommandPhase | null;
  status: TaskStatus;
  worker_id?: string | null;
  lease_expires_at?: string | null;
  attempt_count?: number;
  phase: string | null;
  latest_status_text: string | null;
  error_message: string | null;
  terminal_reason: TerminalReason | null;
  cancel_requested_at: string | null;
  started_at: string | null;
  first_token_at: string | null;
  finished_at: string | null;
  queued_ahead_count: number | null;
  retry_of_task_id?: string | null;
  retry_request?: TaskRetryRequest | null;
  delivery_status?: DeliveryStatus | null;
  created_at: string;
  updated_at: string;
}

export const RUN_TRANSPORTS = ["stream", "background"] as const;
export type RunTransport = (typeof RUN_TRANSPORTS)[number];

export const ACTIVE_RUN_STATUSES = ["queued", "running"] as const;
export type ActiveRunStatus = (typeof ACTIVE_RUN_STATUSES)[number];
export const TERMINAL_RUN_STATUSES = ["completed", "failed", "cancelled"] as const;
export type TerminalRunStatus = (typeof TERMINAL_RUN_STATUSES)[number];
export const RUN_STATUSES = [...ACTIVE_RUN_STATUSES, ...TERMINAL_RUN_STATUSES] as const;
export type RunStatus = (typeof RUN_STATUSES)[number];

export function isActiveRunStatus(status: RunStatus): status is ActiveRunStatus {
  return status === "queued" || status === "running";
}

export interface RunRecord {
  run_id: string;
  task_id: string | null;
  conversation_id: number;
  user_message_id: number;
  assistant_message_id: number;
  transport: RunTransport;
  status: RunStatus;
  last_event_seq: number;
  platform_model_id: number | null;
  model_name: string | null;
  llm_source: string | null;
  cancel_requested_at: string | null;
  started_at: string | null;
  finished_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface MessageThought {
  content: string;
  [field: string]: unknown;
}

export type MessageRole = "user" | "assistant";

/** A conversation message; every member the service sent is kept, these are the checked ones. */
export interface ConversationMessage {
  id: number;
  role: MessageRole;
  content: string;
  attachments: unknown[];
  artifacts: unknown[];
  thought: MessageThought | null;
  selected_skills: SelectedSkill[];
  selected_template: SelectedTemplate | null;
  /** A conversation read may leave it out; a message of the run stream always has it. */
  created_at?: string;
  [field: string]: unknown;
}

export interface ToolCall {
  tool_call_id: string;
  tool_name: string;
  label: string;
}

export const RESEARCH_STEP_STATUSES = ["pending", "active", "completed", "incomplete", "skipped"] as const;
export type ResearchStepStatus = (typeof RESEARCH_STEP_STATUSES)[number];

export interface ResearchPlanStep {
  step_id: string;
  title: string;
  status: ResearchStepStatus;
  result_summary: string;
  tool_call_ids: string[];
}

export interface ResearchPlan {
  revision: number;
  summary: string;
  steps: ResearchPlanStep[];
}

export const RUN_EVENT_TYPES = [
  "run.started",
  "status.updated",
  "progress.appended",
  "content.delta",
  "tool.started",
  "tool.completed",
  "run.completed",
  "run.failed",
  "run.cancelled",
] as const;
export type RunEventType = (typeof RUN_EVENT_TYPES)[number];

export const TERMINAL_RUN_EVENT_TYPES = ["run.completed", "run.failed", "run.cancelled"] as const;
export type TerminalRunEventType = (typeof TERMINAL_RUN_EVENT_TYPES)[number];

export interface RunEventPayloads {
  "run.started": {
    transport: RunTransport;
    status: ActiveRunStatus;
    user_message_id: number;
    assistant_message_id: number;
  };
  "status.updated": { status: ActiveRunStatus; stage: string | null; message: string };
  "progress.appended": {
    assistant_message_id: number;
    content: string;
    research_plan?: ResearchPlan;
    research_plan_issue?: string;
  };
  "content.delta": { assistant_message_id: number; delta: string };
  "tool.started": ToolCall;
  "tool.completed": ToolCall;
  "run.completed": { assistant_message_id: number };
  "run.failed": { assistant_message_id: number; terminal_reason: string; message: string };
  "run.cancelled": { assistant_message_id: number; terminal_reason: "user_cancelled" };
}

export type RunEventOf<T extends RunEventType> = {
  run_id: string;
  seq: number;
  created_at: string;
  type: T;
  payload: RunEventPayloads[T];
};

export type RunEvent = { [T in RunEventType]: RunEventOf<T> }[RunEventType];
export type TerminalRunEvent = Extract<RunEvent, { type: TerminalRunEventType }>;

export function isTerminalRunEvent(event: RunEvent): event is TerminalRunEvent {
  return (TERMINAL_RUN_EVENT_TYPES as readonly string[]).includes(event.type);
}

/** The answer to a message post whose run goes on in the background. */
export interface AcceptedRun {
  conversation_id: number;
  run: RunRecord;
  task: TaskRecord;
  user_message: ConversationMessage;
  assistant_message: ConversationMessage;
}

/** A conversation with its messages, tasks and runs; other service fields are kept as received. */
export interface ConversationDetail {
  id: number;
  messages: ConversationMessage[];
  tasks: TaskRecord[];
  runs: RunRecord[];
  [field: string]: unknown;
}

export interface ToolActivity extends ToolCall {
  status: "running" | "completed";
}

export interface RunState {
  runId: string;
  userMessageId: number | null;
  assistantMessageId: number | null;
  status: RunStatus | null;
  transport: RunTransport | null;
  lastEventSeq: number;
  stage: string | null;
  statusText: string | null;
  progressEntries: string[];
  researchPlan: ResearchPlan | null;
  researchPlanIssue: string | null;
  planChanges: string[];
  content: string;
  toolActivities: ToolActivity[];
  terminalReason: string | null;
  errorMessage: string | null;
  isTerminal: boolean;
}
