import { describe, expect, it } from "vitest";

import { emptyDraft, hasDraftContent, type ComposerDraft, type DraftAttachment } from "./composerDraft";
import { composerDraftReducer, type ComposerDraftAction } from "./composerDraftReducer";
import { fullDraft, template } from "./testing/draftFixtures";

const file = (name: string): DraftAttachment => ({
  stored_path: `u/${name}`,
  original_filename: name,
  mime_type: null,
  size_bytes: null,
});
const skill = (code: string) => ({ code, name: `技能${code}`, version: "1" });

/** The result replaces the draft as a whole rather than changing some fields. */
type Whole = { whole: ComposerDraft };
const whole = (value: ComposerDraft): Whole => ({ whole: value });

function draft(changes: Partial<ComposerDraft> = {}): ComposerDraft {
  return { ...emptyDraft(5, 4), ...changes };
}

describe("composerDraftReducer", () => {
  it.each<[string, ComposerDraft, ComposerDraftAction, Partial<ComposerDraft> | Whole]>([
    [
      "select-task sets the intent",
      draft(),
      { type: "select-task", intent: "image_generation" },
      { taskIntent: "image_generation" },
    ],
    [
      "select-task null clears it",
      draft({ taskIntent: "research" }),
      { type: "select-task", intent: null },
      { taskIntent: null },
    ],
    [
      "select-chapter clears the task",
      draft({ taskIntent: "research" }),
      { type: "select-chapter", sectionKeys: ["a"], title: "引言", action: "revise" },
      { taskIntent: null, chapter: { sectionKeys: ["a"], title: "引言", action: "revise" } },
    ],
    [
      "remove-chapter",
      draft({ chapter: { sectionKeys: [], title: "t", action: "research" } }),
      { type: "remove-chapter" },
      { chapter: null },
    ],
    ["remove-chapter without one still counts", draft(), { type: "remove-chapter" }, { chapter: null }],
    ["set-content keeps whitespace", draft(), { type: "set-content", content: "  \n" }, { content: "  \n" }],
    [
      "sync-conversation to another conversation empties",
      fullDraft(5, 4),
      { type: "sync-conversation", conversationId: 9 },
      whole(emptyDraft(9)),
    ],
    [
      "bind-submission on a new draft",
      draft({ conversationId: null }),
      { type: "bind-submission", conversationId: 11, expectedRevision: 4 },
      { conversationId: 11 },
    ],
    [
      "restore-submission brings the draft back under the current conversation",
      draft({ content: "" }),
      { type: "restore-submission", conversationId: 5, expectedRevision: 4, draft: fullDraft(null, 0) },
      whole(fullDraft(5)),
    ],
    [
      "clear-submission",
      fullDraft(5, 4),
      { type: "clear-submission", conversationId: 5, expectedRevision: 4 },
      whole(emptyDraft(5)),
    ],
    [
      "append-attachments before the named file",
      draft({ attachments: [file("a"), file("c")] }),
      { type: "append-attachments", conversationId: 5, beforeStoredPath: "u/c", attachments: [file("b")] },
      { attachments: [file("a"), file("b"), file("c")] },
    ],
    [
      "append-attachments at the end when the named file is gone",
      draft({ attachments: [file("a")] }),
      { type: "append-attachments", conversationId: 5, beforeStoredPath: "u/x", attachments: [file("b")] },
      { attachments: [file("a"), file("b")] },
    ],
    [
      "remove-attachment by position",
      draft({ attachments: [file("a"), file("b")] }),
      { type: "remove-attachment", index: 0 },
      { attachments: [file("b")] },
    ],
    [
      "remove-attachment out of range still counts",
      draft({ attachments: [file("a")] }),
      { type: "remove-attachment", index: 3 },
      { attachments: [file("a")] },
    ],
    [
      "select-skill keeps only code, name and version",
      draft(),
      {
        type: "select-skill",
        skill: { ...skill("s"), description: "d", research_only: true, guidance_group: null } as never,
      },
      { selectedSkills: [skill("s")] },
    ],
    [
      "remove-skill",
      draft({ selectedSkills: [skill("a"), skill("b")] }),
      { type: "remove-skill", code: "a" },
      { selectedSkills: [skill("b")] },
    ],
    [
      "select-template clears the task and keeps the material",
      draft({
        taskIntent: "research",
        paper: { template: { ...template, template_id: 1 }, referenceMaterial: "旧材料" },
      }),
      { type: "select-template", template },
      { taskIntent: null, paper: { template, referenceMaterial: "旧材料" } },
    ],
    [
      "select-template starts with no material",
      draft(),
      { type: "select-template", template },
      { taskIntent: null, paper: { template, referenceMaterial: "" } },
    ],
    [
      "remove-template",
      draft({ paper: { template, referenceMaterial: "m" } }),
      { type: "remove-template" },
      { paper: null },
    ],
    [
      "set-paper-material",
      draft({ paper: { template, referenceMaterial: "" } }),
      { type: "set-paper-material", content: "新材料" },
      { paper: { template, referenceMaterial: "新材料" } },
    ],
    ["clear keeps the conversation", fullDraft(5, 4), { type: "clear" }, whole(emptyDraft(5))],
    [
      "restore-question fills an empty composer, keeping the conversation",
      draft(),
      { type: "restore-question", conversationId: 5, draft: fullDraft(null, 9) },
      whole({ ...fullDraft(null), conversationId: 5 }),
    ],
  ])("%s, raising the revision", (_name, before, action, expected) => {
    const after = composerDraftReducer(before, action);
    expect(after).not.toBe(before);
    const base = "whole" in expected ? expected.whole : { ...before, ...expected };
    expect(after).toStrictEqual({ ...base, revision: before.revision + 1 });
  });

  it.each<[string, ComposerDraft, ComposerDraftAction]>([
    ["sync-conversation to the same conversation", fullDraft(5, 4), { type: "sync-conversation", conversationId: 5 }],
    [
      "bind-submission on a draft that has a conversation",
      draft(),
      { type: "bind-submission", conversationId: 11, expectedRevision: 4 },
    ],
    [
      "bind-submission after the draft changed",
      draft({ conversationId: null }),
      { type: "bind-submission", conversationId: 11, expectedRevision: 3 },
    ],
    [
      "restore-submission for another conversation",
      draft(),
      { type: "restore-submission", conversationId: 6, expectedRevision: 4, draft: fullDraft(6) },
    ],
    [
      "restore-submission after the user typed",
      draft(),
      { type: "restore-submission", conversationId: 5, expectedRevision: 3, draft: fullDraft(5) },
    ],
    [
      "clear-submission after the user typed",
      fullDraft(5, 4),
      { type: "clear-submission", conversationId: 5, expectedRevision: 5 },
    ],
    [
      "clear-submission for another conversation",
      fullDraft(5, 4),
      { type: "clear-submission", conversationId: null, expectedRevision: 4 },
    ],
    [
      "append-attachments for another conversation",
      draft(),
      { type: "append-attachments", conversationId: 6, beforeStoredPath: null, attachments: [file("a")] },
    ],
    [
      "select-skill already selected",
      draft({ selectedSkills: [skill("a")] }),
      { type: "select-skill", skill: { ...skill("a"), name: "other" } },
    ],
    ["set-paper-material without a paper", draft(), { type: "set-paper-material", content: "x" }],
    [
      "restore-question into a composer the user filled",
      draft({ content: "新问题" }),
      { type: "restore-question", conversationId: 5, draft: fullDraft(5) },
    ],
    [
      "restore-question for another conversation",
      draft(),
      { type: "restore-question", conversationId: 6, draft: fullDraft(6) },
    ],
  ])("%s leaves the draft unchanged", (_name, before, action) => {
    expect(composerDraftReducer(before, action)).toBe(before);
  });

  it("keeps the order in which files were added when uploads finish out of order", () => {
    // Three files added a, b, c; c finishes first, then a (before c), then b (before c).
    let state = draft();
    state = composerDraftReducer(state, {
      type: "append-attachments",
      conversationId: 5,
      beforeStoredPath: null,
      attachments: [file("c")],
    });
    state = composerDraftReducer(state, {
      type: "append-attachments",
      conversationId: 5,
      beforeStoredPath: "u/c",
      attachments: [file("a")],
    });
    state = composerDraftReducer(state, {
      type: "append-attachments",
      conversationId: 5,
      beforeStoredPath: "u/c",
      attachments: [file("b")],
    });
    expect(state.attachments.map((item) => item.original_filename)).toStrictEqual(["a", "b", "c"]);
  });
});

describe("hasDraftContent", () => {
  it.each<[string, ComposerDraft, boolean]>([
    ["the empty draft", emptyDraft(), false],
    ["cleared chapter and task", draft({ chapter: null, taskIntent: null }), false],
    ["whitespace", draft({ content: " " }), true],
    ["an attachment", draft({ attachments: [file("a")] }), true],
    ["a skill", draft({ selectedSkills: [skill("a")] }), true],
    ["a paper", draft({ paper: { template, referenceMaterial: "" } }), true],
    ["a chapter", draft({ chapter: { sectionKeys: [], title: "", action: "research" } }), true],
    ["a task", draft({ taskIntent: "image_generation" }), true],
  ])("%s: %s", (_name, value, expected) => {
    expect(hasDraftContent(value)).toBe(expected);
  });
});
