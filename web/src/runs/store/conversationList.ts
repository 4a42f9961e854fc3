import type { ConversationSummary } from "./runtimeTypes";

function timeOf(summary: ConversationSummary): number {
  const time = Date.parse(summary.updated_at);
  return Number.isNaN(time) ? 0 : time;
}

/** Newest first by `updated_at` (an unreadable date counts as 0), then the highest id. */
export function sortConversations(list: readonly ConversationSummary[]): ConversationSummary[] {
  // Each date read once: a comparison that parses both dates costs seconds over a hundred thousand entries.
  const keyed = list.map((summary) => ({ summary, time: timeOf(summary) }));
  keyed.sort((a, b) => b.time - a.time || b.summary.id - a.summary.id);
  return keyed.map((entry) => entry.summary);
}

/** Whether `a` goes before `b` in the list's order. */
function before(a: ConversationSummary, aTime: number, b: ConversationSummary): boolean {
  const bTime = timeOf(b);
  return aTime !== bTime ? aTime > bTime : a.id > b.id;
}

/** `record` put in its place in a list already in order that does not hold it: a search, not a sort. */
function placed(list: readonly ConversationSummary[], record: ConversationSummary): ConversationSummary[] {
  const time = timeOf(record);
  let low = 0;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (before(record, time, list[middle]!)) high = middle;
    else low = middle + 1;
  }
  return [...list.slice(0, low), record, ...list.slice(low)];
}

function without(list: readonly ConversationSummary[], index: number): ConversationSummary[] {
  return index < 0 ? [...list] : [...list.slice(0, index), ...list.slice(index + 1)];
}

export function upsertConversation(
  list: readonly ConversationSummary[],
  record: ConversationSummary,
): ConversationSummary[] {
  return placed(
    without(
      list,
      list.findIndex((item) => item.id === record.id),
    ),
    record,
  );
}

export function bumpConversation(list: readonly ConversationSummary[], id: number, now: string): ConversationSummary[] {
  const index = list.findIndex((item) => item.id === id);
  if (index < 0) return list as ConversationSummary[];
  return placed(without(list, index), { ...list[index]!, updated_at: now });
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
