import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it } from "vitest";

import { UpdateInstallGate } from "../../updates/UpdateInstallGate";
import { fakePorts } from "../../updates/testing/fakeUpdates";
import { UpdateController } from "../../updates/updateController";

import { ComposerDraftStore } from "./composerDraftStore";
import { DRAFT_RESTORE_FAILED } from "./draftIssues";
import { fullDraft, storedText } from "./testing/draftFixtures";
import { memoryStorage } from "./testing/memoryStorage";
import { useComposerDraft } from "./useComposerDraft";

describe("useComposerDraft", () => {
  it("reads the store built at mount and re-renders on every change", () => {
    const memory = memoryStorage({
      "tessary.desktop.draft.last.42": "12",
      "tessary.desktop.draft.42.12": storedText(fullDraft(12)),
    });
    const store = new ComposerDraftStore(42, null, memory.storage);
    const { result, rerender } = renderHook(() => useComposerDraft(store));
    expect(result.current).toMatchObject({ resumeConversationId: 12, issue: null, state: { conversationId: null } });
    // Later conversations arrive through "sync-conversation".
    rerender();
    expect(result.current.state.conversationId).toBeNull();
    act(() => result.current.dispatch({ type: "sync-conversation", conversationId: 12 }));
    expect(result.current.state).toMatchObject({ conversationId: 12, content: fullDraft(12).content, revision: 1 });
    expect(result.current.resumeConversationId).toBe(12);
  });

  it("reports a broken stored draft as the restore issue", () => {
    const memory = memoryStorage({ "tessary.desktop.draft.42.3": "{" });
    const store = new ComposerDraftStore(42, 3, memory.storage);
    const { result } = renderHook(() => useComposerDraft(store));
    expect(result.current).toMatchObject({ issue: DRAFT_RESTORE_FAILED, state: { conversationId: 3, content: "" } });
  });

  it("holds updates while a draft with content could not be stored", () => {
    const controller = new UpdateController(fakePorts());
    const memory = memoryStorage();
    const wrapper = ({ children }: { children: ReactNode }) => (
      <UpdateInstallGate controller={controller}>{children}</UpdateInstallGate>
    );
    const store = new ComposerDraftStore(42, 3, memory.storage);
    const { result } = renderHook(() => useComposerDraft(store), { wrapper });
    memory.failWhen((call) => call !== "getItem");
    act(() => result.current.dispatch({ type: "set-content", content: "x" }));
    expect(controller.getSnapshot().blockers).toEqual(["草稿未能保存，请先处理本机存储问题"]);
    act(() => result.current.dispatch({ type: "set-content", content: "" }));
    // Empty: nothing to lose, though the issue stands until a save succeeds.
    expect(result.current.issue).toBe("草稿尚未保存到本机，请暂勿关闭或更新应用。当前输入仍保留。");
    expect(controller.getSnapshot().blockers).toEqual([]);
  });
});
