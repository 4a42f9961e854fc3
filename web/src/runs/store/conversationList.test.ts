import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { bumpConversation, sortConversations, upsertConversation } from "./conversationList";
import type { ConversationSummary } from "./runtimeTypes";

const summary = fc.record({
  id: fc.integer({ min: 1, max: 40 }),
  day: fc.option(fc.integer({ min: 1, max: 9 }), { nil: null }),
});
const toSummary = ({ id, day }: { id: number; day: number | null }): ConversationSummary => ({
  id,
  title: `对话 ${id}`,
  source: null,
  school_name: null,
  updated_at: day === null ? "not a date" : `2025-03-0${day}T06:07:08.123Z`,
});
const list = fc
  .uniqueArray(summary, { selector: (entry) => entry.id, maxLength: 30 })
  .map((entries) => sortConversations(entries.map(toSummary)));

describe("the conversation list's order", () => {
  it("puts an added, replaced or bumped conversation where a sort of the whole list would", () => {
    fc.assert(
      fc.property(list, summary, fc.integer({ min: 1, max: 9 }), (sorted, entry, day) => {
        const record = toSummary(entry);
        const naive = sortConversations([...sorted.filter((item) => item.id !== record.id), record]);
        expect(upsertConversation(sorted, record)).toEqual(naive);
        const now = `2025-03-0${day}T06:07:08.123Z`;
        const bumped = sorted.map((item) => (item.id === record.id ? { ...item, updated_at: now } : item));
        expect(bumpConversation(sorted, record.id, now)).toEqual(sortConversations(bumped));
      }),
    );
  });
});
