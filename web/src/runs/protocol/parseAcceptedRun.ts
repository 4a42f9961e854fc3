import { runChecks as check } from "./fieldChecks";
import { parseMessage } from "./parseMessage";
import { parseRun } from "./parseRun";
import { parseTask } from "./parseTask";
import type { AcceptedRun } from "./records";

/** Admits the answer of a message post whose run goes on in the background, with its identities tied up. */
export function parseAcceptedRun(value: unknown): AcceptedRun {
  const answer = check.object(value, "accepted");
  const run = parseRun(answer.run, "accepted.run");
  const conversationId = check.integer(answer.conversation_id, "accepted.conversation_id", 1);
  const userMessage = parseMessage(answer.user_message, "accepted.user_message");
  const assistantMessage = parseMessage(answer.assistant_message, "accepted.assistant_message");
  const task = parseTask(answer.task, "accepted.task");
  const consistent =
    run.transport === "background" &&
    run.conversation_id === conversationId &&
    run.user_message_id === userMessage.id &&
    run.assistant_message_id === assistantMessage.id &&
    userMessage.role === "user" &&
    assistantMessage.role === "assistant" &&
    task.run_id === run.run_id &&
    task.task_id === run.task_id &&
    task.conversation_id === conversationId &&
    task.user_message_id === userMessage.id &&
    task.assistant_message_id === assistantMessage.id;
  if (!consistent) {
    check.fail("Accepted run, task, conversation, and message identities are inconsistent", "accepted", value);
  }
  return {
    conversation_id: conversationId,
    run,
    task,
    user_message: userMessage,
    assistant_message: assistantMessage,
  };
}
