// Merging events, accepted runs and run records into a conversation's detail. Every operation answers a
// new detail that shares what it did not change, or the very same detail when nothing changed.
import { AgentProtocolError } from "./errors";
import {
  isActiveRunStatus,
  isTerminalRunEvent,
  type AcceptedRun,
  type ConversationDetail,
  type ConversationMessage,
  type MessageRole,
  type RunEvent,
  type RunEventOf,
  type RunRecord,
  type RunStatus,
} from "./records";

export interface MergeResult {
  detail: ConversationDetail;
  changed: boolean;
}

/** The ids of the two optimistic messages of a send. */
export interface PlaceholderIds {
  userMessageId: number;
  assistantMessageId: number;
}

const CANCELLED_CONTENT = "本次生成已手动结束。";
const CANCELLED_THOUGHT = "生成已由用户手动结束。";

function unchanged(detail: ConversationDetail): MergeResult {
  return { detail, changed: false };
}

function withMessages(detail: ConversationDetail, messages: ConversationMessage[]): ConversationDetail {
  return { ...detail, messages };
}

function replaceAt<T>(list: readonly T[], index: number, item: T): T[] {
  const copy = list.slice();
  copy[index] = item;
  return copy;
}

/** The latest run still queued or running, searching from the end; null when none (or no detail). */
export function findActiveRun(detail: ConversationDetail | null): RunRecord | null {
  if (!detail) return null;
  for (let i = detail.runs.length - 1; i >= 0; i -= 1) {
    const run = detail.runs[i]!;
    if (isActiveRunStatus(run.status)) return run;
  }
  return null;
}

/** The index of the message with this id, which must have this role. */
export function findMessageTarget(detail: ConversationDetail, messageId: number, role: MessageRole): number {
  const index = detail.messages.findIndex((message) => message.id === messageId);
  if (index < 0) {
    throw new AgentProtocolError(
      "MESSAGE_TARGET_NOT_FOUND",
      `Message ${messageId} is not present in conversation ${detail.id}`,
      "conversation.messages",
      messageId,
    );
  }
  const message = detail.messages[index]!;
  if (message.role !== role) {
    throw new AgentProtocolError(
      "INVALID_MESSAGE_TARGET",
      `Message ${messageId} must be a ${role} message`,
      `conversation.messages[${index}].role`,
      message.role,
    );
  }
  return index;
}

function requireSameConversation(detail: ConversationDetail, run: RunRecord): void {
  if (run.conversation_id !== detail.id) {
    throw new AgentProtocolError(
      "CONVERSATION_MISMATCH",
      `Run ${run.run_id} belongs to conversation ${run.conversation_id}, not ${detail.id}`,
      "run.conversation_id",
      run.conversation_id,
    );
  }
}

function requireRunOfAssistant(held: RunRecord | undefined, assistantMessageId: number): void {
  if (held && held.assistant_message_id !== assistantMessageId) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      `Run ${held.run_id} is not associated with assistant ${assistantMessageId}`,
      "run.assistant_message_id",
      held.assistant_message_id,
    );
  }
}

/** Puts the run record in place of the one with its run_id, or appends it. */
export function upsertRun(detail: ConversationDetail, run: RunRecord): MergeResult {
  requireSameConversation(detail, run);
  const index = detail.runs.findIndex((held) => held.run_id === run.run_id);
  const runs = index < 0 ? [...detail.runs, run] : replaceAt(detail.runs, index, run);
  return { detail: { ...detail, runs }, changed: true };
}

/** Empties the run's assistant message so a replay from the first event can fill it again. */
export function resetFollowedAssistant(detail: ConversationDetail, run: RunRecord): MergeResult {
  requireSameConversation(detail, run);
  const index = findMessageTarget(detail, run.assistant_message_id, "assistant");
  requireRunOfAssistant(
    detail.runs.find((held) => held.run_id === run.run_id),
    run.assistant_message_id,
  );
  const message = detail.messages[index]!;
  if (message.content === "" && message.thought === null) return unchanged(detail);
  const emptied: ConversationMessage = { ...message, content: "", thought: null };
  return { detail: withMessages(detail, replaceAt(detail.messages, index, emptied)), changed: true };
}

function findPlaceholders(detail: ConversationDetail, placeholders: PlaceholderIds): [number, number] {
  return [
    findMessageTarget(detail, placeholders.userMessageId, "user"),
    findMessageTarget(detail, placeholders.assistantMessageId, "assistant"),
  ];
}

function idTakenElsewhere(detail: ConversationDetail, ids: readonly number[], except: readonly number[]): boolean {
  return detail.messages.some((message, index) => !except.includes(index) && ids.includes(message.id));
}

/** Replaces the placeholders with the accepted messages and adds the accepted task and run. */
export function mergeAcceptedRun(
  detail: ConversationDetail,
  placeholders: PlaceholderIds,
  accepted: AcceptedRun,
): MergeResult {
  const [userIndex, assistantIndex] = findPlaceholders(detail, placeholders);
  const { run, task, user_message: userMessage, assistant_message: assistantMessage } = accepted;
  const consistent =
    accepted.conversation_id === detail.id &&
    run.conversation_id === detail.id &&
    run.transport === "background" &&
    run.user_message_id === userMessage.id &&
    run.assistant_message_id === assistantMessage.id &&
    userMessage.role === "user" &&
    assistantMessage.role === "assistant";
  if (!consistent) {
    throw new AgentProtocolError(
      "INVALID_ACCEPTED_RESPONSE",
      "Accepted run and message identities are inconsistent",
      "accepted",
      accepted,
    );
  }
  if (idTakenElsewhere(detail, [userMessage.id, assistantMessage.id], [userIndex, assistantIndex])) {
    throw new AgentProtocolError(
      "INVALID_ACCEPTED_RESPONSE",
      "Accepted message identity already exists in the conversation",
      "accepted.messages",
      accepted,
    );
  }
  const messages = detail.messages.slice();
  messages[userIndex] = userMessage;
  messages[assistantIndex] = assistantMessage;
  const tasks = [...detail.tasks.filter((held) => held.task_id !== task.task_id), task];
  return upsertRun({ ...detail, messages, tasks }, run);
}

/** Gives the placeholders the service's message ids from "run.started"; their content stays. */
export function adoptStreamIdentities(
  detail: ConversationDetail,
  placeholders: PlaceholderIds,
  started: RunEventOf<"run.started">,
): MergeResult {
  const [userIndex, assistantIndex] = findPlaceholders(detail, placeholders);
  const { user_message_id: userId, assistant_message_id: assistantId } = started.payload;
  if (idTakenElsewhere(detail, [userId, assistantId], [userIndex, assistantIndex])) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      "Stream run message identity already exists in the conversation",
      "event.payload",
      started.payload,
    );
  }
  const messages = detail.messages.slice();
  messages[userIndex] = { ...messages[userIndex]!, id: userId };
  messages[assistantIndex] = { ...messages[assistantIndex]!, id: assistantId };
  return { detail: withMessages(detail, messages), changed: true };
}

function nextAssistantMessage(message: ConversationMessage, event: RunEvent): ConversationMessage {
  switch (event.type) {
    case "progress.appended": {
      const previous = message.thought?.content ?? "";
      const content = previous === "" ? event.payload.content : `${previous}\n\n${event.payload.content}`;
      return { ...message, thought: { content } };
    }
    case "content.delta": {
      const createdAt = message.content === "" ? event.created_at : message.created_at;
      return { ...message, content: message.content + event.payload.delta, created_at: createdAt };
    }
    case "run.failed":
      return { ...message, content: event.payload.message };
    case "run.cancelled": {
      if (message.content !== "" && message.thought !== null) return message;
      return {
        ...message,
        content: message.content !== "" ? message.content : CANCELLED_CONTENT,
        thought: message.thought ?? { content: CANCELLED_THOUGHT },
      };
    }
    default:
      return message;
  }
}

function runStatusAfter(run: RunRecord, event: RunEvent): RunStatus {
  switch (event.type) {
    case "run.completed":
      return "completed";
    case "run.failed":
      return "failed";
    case "run.cancelled":
      return "cancelled";
    case "run.started":
    case "status.updated":
      return event.payload.status;
    default:
      return run.status;
  }
}

/** Applies one event to the assistant message it fills and to the run record, when the detail holds it. */
export function applyEventToConversation(
  detail: ConversationDetail,
  assistantMessageId: number,
  event: RunEvent,
): MergeResult {
  const index = findMessageTarget(detail, assistantMessageId, "assistant");
  const held = detail.runs.find((run) => run.run_id === event.run_id);
  requireRunOfAssistant(held, assistantMessageId);
  if (
    held &&
    event.type === "run.started" &&
    (held.user_message_id !== event.payload.user_message_id ||
      held.assistant_message_id !== event.payload.assistant_message_id)
  ) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      `Run ${event.run_id} started with message identities inconsistent with its snapshot`,
      "event.payload",
      event.payload,
    );
  }
  if ("assistant_message_id" in event.payload && event.payload.assistant_message_id !== assistantMessageId) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      `Run event targets assistant ${event.payload.assistant_message_id}, not ${assistantMessageId}`,
      "event.payload.assistant_message_id",
      event.payload.assistant_message_id,
    );
  }

  let result = detail;
  let changed = false;
  const message = detail.messages[index]!;
  const nextMessage = nextAssistantMessage(message, event);
  if (nextMessage !== message) {
    result = withMessages(result, replaceAt(result.messages, index, nextMessage));
    changed = true;
  }
  if (held) {
    const status = runStatusAfter(held, event);
    const terminal = isTerminalRunEvent(event);
    const run: RunRecord = {
      ...held,
      status,
      last_event_seq: event.seq,
      updated_at: event.created_at,
      finished_at: terminal ? event.created_at : held.finished_at,
    };
    result = upsertRun(result, run).detail;
    changed = true;
  }
  return { detail: result, changed };
}
