import type { Json } from "../state/types.js";

export type TaskKind = "assistant" | "research" | "image_generation";

export function newTask(input: {
  id: number;
  taskId: string;
  runId: string;
  userId: number;
  conversationId: number;
  userMessageId: number;
  assistantMessageId: number;
  kind: TaskKind;
  retryOfTaskId: string | null;
  queuedAhead: number;
  now: string;
}): Json {
  return {
    id: input.id,
    task_id: input.taskId,
    run_id: input.runId,
    user_id: input.userId,
    conversation_id: input.conversationId,
    user_message_id: input.userMessageId,
    assistant_message_id: input.assistantMessageId,
    task_kind: input.kind,
    plan_steps: [],
    paper_command_phase: null,
    status: "pending",
    worker_id: null,
    lease_expires_at: null,
    attempt_count: 0,
    phase: "queued",
    latest_status_text: null,
    error_message: null,
    terminal_reason: null,
    cancel_requested_at: null,
    started_at: null,
    first_token_at: null,
    finished_at: null,
    queued_ahead_count: input.queuedAhead,
    retry_of_task_id: input.retryOfTaskId,
    retry_request: null,
    delivery_status: input.kind === "research" ? "generating" : null,
    created_at: input.now,
    updated_at: input.now,
  };
}

export function newRun(input: {
  runId: string;
  taskId: string;
  conversationId: number;
  userMessageId: number;
  assistantMessageId: number;
  transport: "stream" | "background";
  now: string;
}): Json {
  return {
    run_id: input.runId,
    task_id: input.taskId,
    conversation_id: input.conversationId,
    user_message_id: input.userMessageId,
    assistant_message_id: input.assistantMessageId,
    transport: input.transport,
    status: "queued",
    last_event_seq: 0,
    platform_model_id: 1,
    model_name: "tessary-research-1",
    llm_source: "platform",
    cancel_requested_at: null,
    started_at: null,
    finished_at: null,
    created_at: input.now,
    updated_at: input.now,
  };
}

export function newUserMessage(input: {
  id: number;
  conversationId: number;
  content: string;
  attachments: Json[];
  selectedSkills: Json[];
  selectedTemplate: Json | null;
  now: string;
}): Json {
  return {
    id: input.id,
    conversation_id: input.conversationId,
    role: "user",
    content: input.content,
    attachments: input.attachments,
    artifacts: [],
    selected_skills: input.selectedSkills,
    selected_template: input.selectedTemplate,
    thought: null,
    research_plan: null,
    structured_result: null,
    created_at: input.now,
  };
}

export function newAssistantMessage(input: { id: number; conversationId: number; now: string }): Json {
  return {
    id: input.id,
    conversation_id: input.conversationId,
    role: "assistant",
    content: "",
    attachments: [],
    artifacts: [],
    selected_skills: [],
    selected_template: null,
    thought: null,
    research_plan: null,
    structured_result: null,
    created_at: input.now,
  };
}
