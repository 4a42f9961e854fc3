import { HttpError } from "../http/errors.js";
import type { ServiceState } from "../state/store.js";
import type { Account, Conversation, Json } from "../state/types.js";

export function summary(c: Conversation): Json {
  return {
    id: c.id,
    title: c.title,
    source: c.source,
    school_name: c.school_name,
    created_at: c.created_at,
    updated_at: c.updated_at,
  };
}

export function detail(c: Conversation): Json {
  // Copies, so a reply never shares objects that a running event changes while it is written.
  return structuredClone({ ...summary(c), messages: c.messages, tasks: c.tasks, runs: c.runs });
}

export function ownConversation(state: ServiceState, account: Account, id: number): Conversation {
  const c = state.conversations.get(id);
  if (!c || c.userId !== account.user.id) throw new HttpError(404, "会话不存在");
  return c;
}

export function activeRunOf(c: Conversation): Json | undefined {
  return c.runs.find((r) => r.status === "queued" || r.status === "running");
}
