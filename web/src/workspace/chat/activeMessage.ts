import type { ConversationDetail } from "../../runs/protocol/records";

/** The assistant message the followed run writes into: the run's, else the newest optimistic reply. */
export function activeMessageIdOf(detail: ConversationDetail | null, runId: string | null | undefined): number | null {
  if (!detail) return null;
  const run = runId ? detail.runs.find((candidate) => candidate.run_id === runId) : undefined;
  if (run) return run.assistant_message_id;
  const pending = [...detail.messages].reverse().find((message) => message.role === "assistant" && message.id < 0);
  return pending?.id ?? null;
}
