import { describe, expect, it, vi } from "vitest";

import { deferred } from "../../test/deferred";

import { emptyDraft } from "./composerDraft";
import { ComposerDraftStore } from "./composerDraftStore";
import { DRAFT_RESTORE_FAILED, DRAFT_SAVE_FAILED } from "./draftIssues";
import { fullDraft, storedText } from "./testing/draftFixtures";
import { memoryStorage } from "./testing/memoryStorage";

const USER = 42;
const key = (conversation: number | "new") => `tessary.desktop.draft.42.${conversation}`;
const LAST = "tessary.desktop.draft.last.42";
const NOW = 1_700_000_000_000;

function setup(entries: Record<string, string> = {}, conversationId: number | null = null) {
  const memory = memoryStorage(entries);
  const store = new ComposerDraftStore(USER, conversationId, memory.storage, () => NOW);
  const state = () => store.getSnapshot();
  return { memory, store, state };
}

/** What the stored key holds, as the draft record (null when the key is gone). */
function storedDraft(memory: ReturnType<typeof memoryStorage>, conversation: number | "new"): unknown {
  const text = memory.values.get(key(conversation));
  return text === undefined ? null : (JSON.parse(text) as { draft: unknown }).draft;
}

describe("ComposerDraftStore over web storage", () => {
  it("starts from the stored draft of the active conversation", () => {
    const { state } = setup({ [key(5)]: storedText(fullDraft(5)) }, 5);
    expect(state()).toStrictEqual({ draft: { ...fullDraft(5), revision: 0 }, issue: null, resumeConversationId: null });
  });

  it("writes every change at once and removes the key when the draft empties", () => {
    const { memory, store, state } = setup({}, 5);
    store.dispatch({ type: "set-content", content: "问" });
    expect(storedDraft(memory, 5)).toStrictEqual({ ...emptyDraft(5, 1), content: "问" });
    expect(memory.values.get(LAST)).toBe("5");
    store.dispatch({ type: "set-content", content: "" });
    expect(memory.values.size).toBe(0);
    expect(state().draft.revision).toBe(2);
  });

  it("turns throwing reads into the restore issue and throwing writes into the save issue, keeping the draft", () => {
    const { memory, store, state } = setup({ [key(5)]: storedText(fullDraft(5)) });
    memory.failWhen((call) => call === "getItem");
    store.dispatch({ type: "sync-conversation", conversationId: 5 });
    expect(state()).toMatchObject({ draft: emptyDraft(5, 1), issue: DRAFT_RESTORE_FAILED });

    memory.failWhen((call) => call === "setItem");
    store.dispatch({ type: "sync-conversation", conversationId: 6 });
    store.dispatch({ type: "set-content", content: "未保存" });
    expect(state()).toMatchObject({ draft: { content: "未保存" }, issue: DRAFT_SAVE_FAILED });

    memory.heal();
    store.dispatch({ type: "set-content", content: "已保存" });
    expect(state().issue).toBeNull();
    expect(storedDraft(memory, 6)).toMatchObject({ content: "已保存" });
  });

  it("creates itself over storage that throws on every call", () => {
    const memory = memoryStorage();
    memory.failWhen(() => true);
    const store = new ComposerDraftStore(USER, null, memory.storage);
    expect(store.getSnapshot()).toStrictEqual({
      draft: emptyDraft(null),
      issue: DRAFT_RESTORE_FAILED,
      resumeConversationId: null,
    });
    expect(() => store.dispatch({ type: "set-content", content: "x" })).not.toThrow();
    expect(store.getSnapshot().issue).toBe(DRAFT_SAVE_FAILED);
  });

  it("shows each conversation's own draft when switching, and writes nothing while switching", () => {
    const { memory, store, state } = setup({ [key(5)]: storedText(fullDraft(5)) }, null);
    store.dispatch({ type: "set-content", content: "新对话草稿" });
    const setItem = vi.spyOn(memory.storage, "setItem");
    const removeItem = vi.spyOn(memory.storage, "removeItem");
    store.dispatch({ type: "sync-conversation", conversationId: 5 });
    expect(state().draft).toStrictEqual({ ...fullDraft(5), revision: 2 });
    store.dispatch({ type: "sync-conversation", conversationId: 9 });
    store.dispatch({ type: "sync-conversation", conversationId: null });
    expect(state().draft).toStrictEqual({ ...emptyDraft(null, 4), chapter: null, content: "新对话草稿" });
    expect(setItem).not.toHaveBeenCalled();
    expect(removeItem).not.toHaveBeenCalled();
  });

  describe("resume target", () => {
    it.each<[string, Record<string, string>, number | null]>([
      ["the last drafted conversation with content", { [LAST]: "12", [key(12)]: storedText(fullDraft(12)) }, 12],
      ["the new draft", { [LAST]: "null", [key("new")]: storedText(fullDraft(null)) }, null],
      ["a conversation whose draft is empty", { [LAST]: "12" }, null],
    ])("names %s", (_name, entries, expected) => {
      expect(setup(entries).state()).toMatchObject({ resumeConversationId: expected, issue: null });
    });

    it("is not computed while a conversation is active", () => {
      expect(setup({ [LAST]: "12", [key(12)]: storedText(fullDraft(12)) }, 3).state().resumeConversationId).toBeNull();
    });

    it("keeps the new draft that loaded when the last-draft key is bad", () => {
      const { state } = setup({ [LAST]: "oops", [key("new")]: storedText(fullDraft(null)) });
      expect(state()).toStrictEqual({
        draft: { ...fullDraft(null), revision: 0 },
        issue: DRAFT_RESTORE_FAILED,
        resumeConversationId: null,
      });
    });
  });

  describe("an unreadable stored draft", () => {
    const broken = storedText({ ...fullDraft(5), conversationId: 6 });

    it("starts empty with the restore issue and leaves the stored text alone", () => {
      const { memory, state } = setup({ [key(5)]: broken }, 5);
      expect(state()).toMatchObject({ draft: emptyDraft(5), issue: DRAFT_RESTORE_FAILED });
      expect(memory.values.get(key(5))).toBe(broken);
    });

    it.each<[string, Parameters<ComposerDraftStore["dispatch"]>[0]]>([
      ["typing", { type: "set-content", content: "新内容" }],
      ["a school change removing the template", { type: "remove-template" }],
    ])("is copied aside before %s replaces it", (_name, action) => {
      const { memory, store, state } = setup({ [key(5)]: broken }, 5);
      store.dispatch(action);
      expect(memory.values.get(`tessary.desktop.draft.unreadable.42.5.${NOW}`)).toBe(broken);
      expect(memory.values.get(key(5))).not.toBe(broken);
      expect(state().issue).toBeNull();
      // Only once: the copy is the user's, later saves just write.
      store.dispatch({ type: "set-content", content: "再改" });
      expect([...memory.values.keys()].filter((name) => name.includes("unreadable"))).toHaveLength(1);
    });

    it("is kept, and nothing is written, when the copy fails", () => {
      const { memory, store, state } = setup({ [key(5)]: broken }, 5);
      memory.failWhen((call, name) => call === "setItem" && name.includes("unreadable"));
      store.dispatch({ type: "set-content", content: "新内容" });
      expect(state()).toMatchObject({ draft: { content: "新内容" }, issue: DRAFT_SAVE_FAILED });
      expect([...memory.values]).toStrictEqual([[key(5), broken]]);
      memory.heal();
      store.dispatch({ type: "set-content", content: "新内容。" });
      expect(memory.values.get(`tessary.desktop.draft.unreadable.42.5.${NOW}`)).toBe(broken);
      expect(storedDraft(memory, 5)).toMatchObject({ content: "新内容。" });
    });

    it("found on switching is copied aside too", () => {
      const { memory, store, state } = setup({ [key(5)]: "{" }, null);
      store.dispatch({ type: "sync-conversation", conversationId: 5 });
      expect(state().issue).toBe(DRAFT_RESTORE_FAILED);
      store.dispatch({ type: "clear" });
      expect(memory.values.get(`tessary.desktop.draft.unreadable.42.5.${NOW}`)).toBe("{");
    });
  });
});

/** The draft side of a send, as the chat workspace drives it. */
function startSend(store: ComposerDraftStore) {
  const submitted = store.getSnapshot().draft;
  let expected = submitted.revision + 1;
  store.beginSubmission();
  store.dispatch({ type: "clear" });
  return {
    submitted,
    bind(conversationId: number) {
      store.dispatch({ type: "bind-submission", conversationId, expectedRevision: expected });
      expected += 1;
    },
    restore(conversationId: number | null) {
      store.dispatch({ type: "restore-submission", conversationId, expectedRevision: expected, draft: submitted });
    },
    get restoredRevision() {
      return expected + 1;
    },
  };
}

describe("submissions", () => {
  it("from the home screen: the text is stored under the new conversation while in flight, and no key remains once accepted", () => {
    const { memory, store, state } = setup({}, null);
    store.dispatch({ type: "set-content", content: "研究问题" });
    const send = startSend(store);
    expect(state().draft.content).toBe("");
    expect(storedDraft(memory, "new")).toMatchObject({ content: "研究问题" });
    send.bind(12);
    store.dispatch({ type: "sync-conversation", conversationId: 12 });
    expect(state().draft).toMatchObject({ conversationId: 12, content: "" });
    expect(storedDraft(memory, 12)).toStrictEqual({ ...send.submitted, conversationId: 12 });
    store.endSubmission(true);
    expect([...memory.values.keys()]).toStrictEqual([]);
    expect(state().issue).toBeNull();
  });

  it("refused while the user stayed: the whole draft comes back and stays stored", () => {
    const { memory, store, state } = setup({ [key(5)]: storedText(fullDraft(5)) }, 5);
    const send = startSend(store);
    send.restore(5);
    store.endSubmission(false);
    expect(state().draft).toStrictEqual({ ...fullDraft(5), revision: send.restoredRevision });
    expect(storedDraft(memory, 5)).toStrictEqual(state().draft);
  });

  it("a refused home-screen send restores under the conversation that was created, and the new key goes", () => {
    const { memory, store, state } = setup({}, null);
    store.dispatch({ type: "set-content", content: "研究问题" });
    const send = startSend(store);
    send.bind(12);
    send.restore(12);
    store.endSubmission(false);
    expect(state().draft).toMatchObject({ conversationId: 12, content: "研究问题", revision: send.restoredRevision });
    expect(storedDraft(memory, "new")).toBeNull();
    expect(storedDraft(memory, 12)).toMatchObject({ content: "研究问题" });
    expect(memory.values.get(LAST)).toBe("12");
  });

  it("a resumed submission clears the restored draft only while it is untouched", () => {
    for (const touched of [false, true]) {
      const { memory, store, state } = setup({ [key(5)]: storedText(fullDraft(5)) }, 5);
      const send = startSend(store);
      send.restore(5);
      store.endSubmission(false);
      if (touched) store.dispatch({ type: "set-content", content: "改过" });
      store.dispatch({ type: "clear-submission", conversationId: 5, expectedRevision: send.restoredRevision });
      expect(state().draft.content).toBe(touched ? "改过" : "");
      expect(storedDraft(memory, 5)).toStrictEqual(touched ? state().draft : null);
    }
  });

  it("refused after the user went elsewhere: the submitted draft stays under its conversation and returns", () => {
    const { memory, store, state } = setup(
      { [key(5)]: storedText(fullDraft(5)), [key(9)]: storedText({ ...emptyDraft(9), content: "九" }) },
      5,
    );
    const send = startSend(store);
    store.dispatch({ type: "sync-conversation", conversationId: 9 });
    send.restore(5);
    expect(state().draft).toMatchObject({ conversationId: 9, content: "九" });
    store.endSubmission(false);
    expect(storedDraft(memory, 5)).toStrictEqual({ ...fullDraft(5), revision: 0 });
    store.dispatch({ type: "sync-conversation", conversationId: 5 });
    expect(state().draft).toMatchObject({ ...fullDraft(5), revision: expect.any(Number) });
    expect(storedDraft(memory, 9)).toMatchObject({ content: "九" });
  });

  it("accepted after the user went elsewhere: the sent draft is removed, the other conversation's kept", () => {
    const { memory, store } = setup({ [key(5)]: storedText(fullDraft(5)) }, 5);
    startSend(store);
    store.dispatch({ type: "sync-conversation", conversationId: 9 });
    store.dispatch({ type: "set-content", content: "九" });
    store.endSubmission(true);
    expect(storedDraft(memory, 5)).toBeNull();
    expect(storedDraft(memory, 9)).toMatchObject({ content: "九" });
  });

  it("a conversation created while the user went elsewhere still gets the submitted text", () => {
    const { memory, store, state } = setup({}, null);
    store.dispatch({ type: "set-content", content: "研究问题" });
    const send = startSend(store);
    store.dispatch({ type: "sync-conversation", conversationId: 9 });
    send.bind(12);
    expect(state().draft.conversationId).toBe(9);
    expect(storedDraft(memory, 12)).toMatchObject({ conversationId: 12, content: "研究问题" });
    send.restore(12);
    store.endSubmission(false);
    expect(storedDraft(memory, 12)).toMatchObject({ content: "研究问题" });
    expect(storedDraft(memory, "new")).toBeNull();
  });

  it("a failing write at the end of a submission becomes the save issue", () => {
    const { memory, store, state } = setup({ [key(5)]: storedText(fullDraft(5)) }, 5);
    startSend(store);
    memory.failWhen((call) => call === "removeItem");
    store.endSubmission(true);
    expect(state().issue).toBe(DRAFT_SAVE_FAILED);
    store.endSubmission(true);
    expect(state().issue).toBe(DRAFT_SAVE_FAILED);
  });
});

describe("ComposerDraftStore while a conversation is created", () => {
  /** A creation the test answers: with the new id, or a refusal. */
  function creation() {
    const { promise: created, resolve: answer, reject: refuse } = deferred<number>();
    return { created, answer, refuse };
  }
  const settle = () => new Promise((resolve) => setTimeout(resolve));

  it.each<[string, "answer-then-switch" | "switch-then-answer"]>([
    ["answered before the switch to it", "answer-then-switch"],
    ["switched to before it answered", "switch-then-answer"],
  ])("carries what was typed meanwhile into the new conversation, %s", async (_name, order) => {
    const { memory, store, state } = setup({ [key(5)]: storedText({ ...emptyDraft(5), content: "旧" }) }, 5);
    const { created, answer } = creation();
    store.followCreation(created);
    store.dispatch({ type: "set-content", content: "旧，新对话的问题" });
    if (order === "answer-then-switch") {
      answer(8);
      await settle();
      store.dispatch({ type: "sync-conversation", conversationId: 8 });
    } else {
      store.dispatch({ type: "sync-conversation", conversationId: 8 });
      expect(state().draft.content).toBe("");
      expect(store.awaitsCarry()).toBe(true);
      answer(8);
      await settle();
    }
    expect(store.awaitsCarry()).toBe(false);
    expect(state().draft).toMatchObject({ conversationId: 8, content: "旧，新对话的问题" });
    expect(storedDraft(memory, 8)).toMatchObject({ conversationId: 8, content: "旧，新对话的问题" });
    // The conversation shown before keeps what it held when the creation began.
    expect(storedDraft(memory, 5)).toMatchObject({ conversationId: 5, content: "旧" });
    expect(memory.values.get(LAST)).toBe("8");
    // The carried draft goes on as the new conversation's.
    store.dispatch({ type: "set-content", content: "旧，新对话的问题？" });
    expect(storedDraft(memory, 8)).toMatchObject({ content: "旧，新对话的问题？" });
  });

  it("carries the draft of a conversation not created yet, leaving its stored key as it was", async () => {
    const { memory, store, state } = setup({}, null);
    const { created, answer } = creation();
    store.followCreation(created);
    store.dispatch({ type: "set-content", content: "在创建时输入" });
    answer(3);
    await settle();
    store.dispatch({ type: "sync-conversation", conversationId: 3 });
    expect(state().draft).toMatchObject({ conversationId: 3, content: "在创建时输入" });
    expect(storedDraft(memory, "new")).toBeNull();
    expect(storedDraft(memory, 3)).toMatchObject({ content: "在创建时输入" });
  });

  it.each<[string, (tools: ReturnType<typeof setup> & ReturnType<typeof creation>) => Promise<void>, number | null]>([
    [
      "nothing was typed",
      async ({ store, answer }) => {
        answer(8);
        await settle();
        store.dispatch({ type: "sync-conversation", conversationId: 8 });
      },
      8,
    ],
    [
      "the creation failed (the text stays where it was typed)",
      async ({ store, refuse }) => {
        store.dispatch({ type: "set-content", content: "打字" });
        refuse(new Error("创建会话失败"));
        await settle();
      },
      5,
    ],
    [
      "the user opened another conversation first",
      async ({ store, answer }) => {
        store.dispatch({ type: "set-content", content: "打字" });
        store.dispatch({ type: "sync-conversation", conversationId: 6 });
        store.dispatch({ type: "sync-conversation", conversationId: 8 });
        answer(8);
        await settle();
      },
      8,
    ],
    [
      "the user sent it meanwhile",
      async ({ store, answer }) => {
        store.dispatch({ type: "set-content", content: "打字" });
        store.beginSubmission();
        store.dispatch({ type: "clear" });
        answer(8);
        await settle();
        store.dispatch({ type: "sync-conversation", conversationId: 8 });
      },
      8,
    ],
  ])("carries nothing when %s", async (_name, steps, shown) => {
    const tools = setup({ [key(5)]: storedText({ ...emptyDraft(5), content: "旧" }) }, 5);
    const answers = creation();
    tools.store.followCreation(answers.created);
    await steps({ ...tools, ...answers });
    expect(tools.state().draft.conversationId).toBe(shown);
    expect(storedDraft(tools.memory, 8)).toBeNull();
    if (shown === 8) expect(tools.state().draft.content).toBe("");
  });
});
