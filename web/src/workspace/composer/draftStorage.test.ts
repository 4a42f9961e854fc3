import { describe, expect, it } from "vitest";

import { emptyDraft } from "./composerDraft";
import {
  draftStorageKey,
  lastDraftStorageKey,
  loadDraft,
  readResumeConversationId,
  removeDraft,
  saveDraft,
  unreadableDraftStorageKey,
} from "./draftStorage";
import { fullDraft, storedText, template } from "./testing/draftFixtures";
import { memoryStorage } from "./testing/memoryStorage";

const KEY_12 = "tessary.desktop.draft.42.12";
const KEY_NEW = "tessary.desktop.draft.42.new";
const LAST = "tessary.desktop.draft.last.42";

describe("draft keys", () => {
  it("name the user and the conversation, or new", () => {
    expect(draftStorageKey(42, 12)).toBe(KEY_12);
    expect(draftStorageKey(42, null)).toBe(KEY_NEW);
    expect(lastDraftStorageKey(42)).toBe(LAST);
    expect(unreadableDraftStorageKey(42, null, 1700000000123)).toBe("tessary.desktop.draft.unreadable.42.new.1700000000123");
  });
});

describe("loadDraft", () => {
  const load = (text: string, conversationId: number | null = 12) => loadDraft(memoryStorage({ [draftStorageKey(42, conversationId)]: text }).storage, 42, conversationId);
  const stored = fullDraft(12);
  const withDraft = (changes: Record<string, unknown>) => storedText({ ...stored, ...changes });
  const withTemplate = (changes: Record<string, unknown>) => withDraft({ paper: { template: { ...template, ...changes }, referenceMaterial: "" } });

  it("gives the empty draft for that conversation when nothing is stored", () => {
    expect(loadDraft(memoryStorage().storage, 42, 12)).toStrictEqual(emptyDraft(12));
  });

  it("restores every field with revision 0", () => {
    expect(load(storedText(stored))).toStrictEqual({ ...stored, revision: 0 });
  });

  it("keeps only the four attachment fields, leaves chapter null and the task out when absent", () => {
    const { chapter: _chapter, taskIntent: _task, ...bare } = stored;
    const attachments = [{ stored_path: "p", original_filename: "n", extra: 1 }];
    expect(load(storedText({ ...bare, attachments }))).toStrictEqual({
      ...bare,
      revision: 0,
      chapter: null,
      attachments: [{ stored_path: "p", original_filename: "n", mime_type: null, size_bytes: null }],
    });
    expect(load(storedText({ ...bare, taskIntent: null }))).not.toHaveProperty("taskIntent");
  });

  it.each([
    ["not JSON", "{", SyntaxError],
    ["a list", "[]", "Invalid draft object"],
    ["a null draft", storedText(null), "Invalid draft object"],
    ["a draft that is a list", storedText([]), "Invalid draft object"],
    ["version 2", storedText(stored, 2), "Invalid saved draft"],
    ["another conversation's draft", withDraft({ conversationId: 13 }), "Invalid saved draft"],
    ["content that is not text", withDraft({ content: 1 }), "Invalid saved draft"],
    ["attachments that are not a list", withDraft({ attachments: {} }), "Invalid saved draft"],
    ["an attachment without a stored path", withDraft({ attachments: [{ stored_path: "", original_filename: "a" }] }), "Invalid draft attachment"],
    ["a negative size", withDraft({ attachments: [{ stored_path: "p", original_filename: "a", size_bytes: -1 }] }), "Invalid draft attachment"],
    ["a fractional size", withDraft({ attachments: [{ stored_path: "p", original_filename: "a", size_bytes: 1.5 }] }), "Invalid draft attachment"],
    ["a numeric mime type", withDraft({ attachments: [{ stored_path: "p", original_filename: "a", mime_type: 3 }] }), "Invalid draft attachment"],
    ["no paper member", storedText({ ...stored, paper: undefined }), "Invalid draft object"],
    ["a paper that is text", withDraft({ paper: "x" }), "Invalid draft object"],
    ["material that is not text", withDraft({ paper: { template, referenceMaterial: null } }), "Invalid draft material"],
    ["a template id of 0", withTemplate({ template_id: 0 }), "Invalid draft template"],
    ["a template without sections", withTemplate({ sections: undefined }), "Invalid draft template"],
    ["a section without required", withTemplate({ sections: [{ id: "a", title: "b" }] }), "Invalid draft template"],
    ["a fractional section order", withTemplate({ sections: [{ id: "a", title: "b", required: true, order_index: 0.5 }] }), "Invalid draft template"],
    ["a school name that is not text", withTemplate({ school_name: 5 }), "Invalid draft template"],
    ["an unknown available paper type", withTemplate({ available_paper_types: ["thesis", "poem"] }), "Invalid draft template"],
    ["the task paper", withDraft({ taskIntent: "paper" }), "Invalid draft task intent"],
    ["a chapter with a bad action", withDraft({ chapter: { sectionKeys: [], title: "t", action: "write" } }), "Invalid draft chapter"],
    ["a chapter with numeric keys", withDraft({ chapter: { sectionKeys: [1], title: "t", action: "revise" } }), "Invalid draft chapter"],
    ["no skills", withDraft({ selectedSkills: undefined }), "selected_skills must be an array"],
    ["a skill twice", withDraft({ selectedSkills: [stored.selectedSkills[0], stored.selectedSkills[0]] }), "selected_skills contains duplicate skill codes"],
  ])("refuses %s", (_name, text, error) => {
    expect(() => load(text)).toThrow(typeof error === "string" ? new Error(error) : error);
  });

  it("accepts a template with only the fields the paper options promise, and with the optional ones", () => {
    const options = { template_id: 3, name: "学位论文", paper_type: "thesis", degree: "doctor", sections: [{ id: "a", title: "A", required: true }] };
    expect(load(withDraft({ paper: { template: options, referenceMaterial: "" } })).paper?.template).toStrictEqual(options);
    const full = { ...options, school_name: "医学院", available_paper_types: ["thesis", "literature_review"], sections: [{ id: "a", title: "A", required: true, order_index: 2 }] };
    expect(load(withDraft({ paper: { template: full, referenceMaterial: "" } })).paper?.template).toStrictEqual(full);
  });

  it("reads the new draft under its own key", () => {
    expect(load(storedText(fullDraft(null)), null)).toStrictEqual({ ...fullDraft(null), revision: 0 });
    expect(() => load(storedText(fullDraft(12)), null)).toThrow("Invalid saved draft");
  });
});

describe("saveDraft and removeDraft", () => {
  it("write the draft and then name it the last draft", () => {
    const memory = memoryStorage();
    saveDraft(memory.storage, 42, fullDraft(12));
    expect(memory.parsed()).toStrictEqual({ [KEY_12]: { version: 1, draft: fullDraft(12) }, [LAST]: 12 });
    saveDraft(memory.storage, 42, { ...emptyDraft(null), content: " " });
    expect(memory.parsed()[LAST]).toBeNull();
  });

  it("remove the key of an empty draft, and the last-draft key only when it names that conversation", () => {
    const memory = memoryStorage({ [KEY_12]: storedText(fullDraft(12)), [KEY_NEW]: storedText(fullDraft(null)), [LAST]: "null" });
    saveDraft(memory.storage, 42, emptyDraft(12));
    expect(memory.parsed()).toStrictEqual({ [KEY_NEW]: { version: 1, draft: fullDraft(null) }, [LAST]: null });
    removeDraft(memory.storage, 42, null);
    expect(memory.values.size).toBe(0);
  });
});

describe("readResumeConversationId", () => {
  it.each([
    ["nothing stored", {}, null],
    ["a conversation whose draft has content", { [LAST]: "12", [KEY_12]: storedText(fullDraft(12)) }, 12],
    ["a conversation whose draft is gone", { [LAST]: "12" }, null],
    ["the new draft", { [LAST]: "null", [KEY_NEW]: storedText(fullDraft(null)) }, null],
  ])("%s", (_name, entries, expected) => {
    expect(readResumeConversationId(memoryStorage(entries).storage, 42)).toBe(expected);
  });

  it.each([
    ["zero", "0", "Invalid draft conversation"],
    ["a text", '"12"', "Invalid draft conversation"],
    ["a fraction", "1.5", "Invalid draft conversation"],
  ])("refuses %s", (_name, text, message) => {
    expect(() => readResumeConversationId(memoryStorage({ [LAST]: text }).storage, 42)).toThrow(message);
  });

  it("refuses a target whose draft is invalid", () => {
    expect(() => readResumeConversationId(memoryStorage({ [LAST]: "12", [KEY_12]: "{" }).storage, 42)).toThrow(SyntaxError);
  });

  it("never reads another user's drafts", () => {
    const memory = memoryStorage({ "tessary.desktop.draft.last.7": "12", "tessary.desktop.draft.7.12": storedText(fullDraft(12)) });
    expect(readResumeConversationId(memory.storage, 42)).toBeNull();
  });
});
