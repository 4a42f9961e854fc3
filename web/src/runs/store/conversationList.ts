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

const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

/**
 * A list entry as the views may draw it: without a usable id it is left out; a text member of another
 * type (a title that is an object) reads as absent, so one bad entry cannot break the list.
 */
export function conversationSummaryOf(value: unknown): ConversationSummary | null {
  if (!isConversationSummary(value)) return null;
  return {
    ...value,
    title: textOrNull(value.title),
    source: textOrNull(value.source),
    school_name: textOrNull(value.school_name),
    updated_at: textOrNull(value.updated_at) ?? "",
  };
}

export function isConversationId(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value > 0;
}
