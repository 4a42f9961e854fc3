import type { ConversationSummary } from "./runtimeTypes";

function timeOf(summary: ConversationSummary): number {
  const time = Date.parse(summary.updated_at);
  return Number.isNaN(time) ? 0 : time;
}

/** Newest first by `updated_at` (an unreadable date counts as 0), then the highest id. */
export function sortConversations(list: readonly ConversationSummary[]): ConversationSummary[] {
  return [...list].sort((a, b) => timeOf(b) - timeOf(a) || b.id - a.id);
}

export function upsertConversation(
  list: readonly ConversationSummary[],
  record: ConversationSummary,
): ConversationSummary[] {
  const index = list.findIndex((item) => item.id === record.id);
  const next = index < 0 ? [...list, record] : list.map((item, i) => (i === index ? record : item));
  return sortConversations(next);
}

export function bumpConversation(list: readonly ConversationSummary[], id: number, now: string): ConversationSummary[] {
  if (!list.some((item) => item.id === id)) return list as ConversationSummary[];
  return sortConversations(list.map((item) => (item.id === id ? { ...item, updated_at: now } : item)));
}

export function isConversationSummary(value: unknown): value is ConversationSummary {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    isConversationId((value as { id?: unknown }).id)
  );
}

export function isConversationId(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value > 0;
}
