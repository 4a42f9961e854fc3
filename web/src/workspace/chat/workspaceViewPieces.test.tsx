import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { deferred } from "../../test/deferred";
import { ResultDeliveryCard } from "./ResultDeliveryCard";
import { useReplyLocator } from "./useReplyLocator";
import { initialWorkspacePanels, workspacePanelsReducer, type WorkspacePanelsAction, type WorkspacePanelsState } from "./workspacePanelsReducer";

describe("workspacePanelsReducer", () => {
  const open: WorkspacePanelsState = { conversationId: 3, shelfOpen: true, previewFileKey: "f" };
  it.each<[string, WorkspacePanelsState, WorkspacePanelsAction, WorkspacePanelsState]>([
    ["a switch resets", open, { type: "sync-conversation", conversationId: 4 }, { conversationId: 4, shelfOpen: false, previewFileKey: null }],
    ["the same conversation keeps everything", open, { type: "sync-conversation", conversationId: 3 }, open],
    ["a preview closes the shelf", open, { type: "open-preview", fileKey: "g" }, { conversationId: 3, shelfOpen: false, previewFileKey: "g" }],
    ["toggle flips the shelf", open, { type: "toggle-shelf" }, { ...open, shelfOpen: false }],
  ])("%s", (_name, state, action, expected) => {
    expect(workspacePanelsReducer(state, action)).toEqual(expected);
  });

  it("answers the same state for closing what is closed", () => {
    expect(workspacePanelsReducer(initialWorkspacePanels, { type: "close-shelf" })).toBe(initialWorkspacePanels);
    expect(workspacePanelsReducer(initialWorkspacePanels, { type: "close-preview" })).toBe(initialWorkspacePanels);
  });
});

describe("useReplyLocator", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function locator(initial: { conversationId: number | null; shelfOpen: boolean }) {
    const canvas = document.createElement("div");
    canvas.innerHTML = '<article data-message-id="7" tabindex="-1"></article>';
    document.body.append(canvas);
    const target = canvas.firstElementChild as HTMLElement;
    target.scrollIntoView = vi.fn();
    const onOpenShelf = vi.fn();
    const onCloseShelf = vi.fn();
    const hook = renderHook((props: { conversationId: number | null; shelfOpen: boolean }) => useReplyLocator({ ...props, canvas: { current: canvas }, onOpenShelf, onCloseShelf }), {
      initialProps: initial,
    });
    return { ...hook, target, onOpenShelf, onCloseShelf };
  }

  it("highlights a located reply for 3,000 ms, and an older timer never clears a newer highlight", () => {
    const h = locator({ conversationId: 1, shelfOpen: true });
    act(() => h.result.current.viewReply(7));
    expect(h.onCloseShelf).toHaveBeenCalled();
    expect(document.activeElement).toBe(h.target);
    expect(h.target.scrollIntoView).toHaveBeenCalledWith({ block: "center" });
    expect(h.result.current.highlightedMessageId).toBe(7);
    act(() => vi.advanceTimersByTime(2000));
    act(() => h.result.current.viewReply(8));
    act(() => vi.advanceTimersByTime(1500));
    expect(h.result.current.highlightedMessageId).toBe(8);
    act(() => vi.advanceTimersByTime(1500));
    expect(h.result.current.highlightedMessageId).toBeNull();
  });

  it("hands a files highlight to the open shelf and drops it on closing the shelf or a switch", () => {
    const h = locator({ conversationId: 1, shelfOpen: true });
    act(() => h.result.current.viewFiles(7));
    expect(h.onOpenShelf).toHaveBeenCalled();
    expect(h.result.current.fileGroupFocus).toBe(7);
    h.rerender({ conversationId: 1, shelfOpen: false });
    h.rerender({ conversationId: 1, shelfOpen: true });
    expect(h.result.current.fileGroupFocus).toBeNull();
    act(() => h.result.current.viewReply(7));
    h.rerender({ conversationId: 2, shelfOpen: true });
    expect(h.result.current.highlightedMessageId).toBeNull();
  });
});

describe("ResultDeliveryCard", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    Object.defineProperty(document, "hidden", { configurable: true, value: false });
  });

  it.each([
    ["awaiting_balance", false, "结果已生成，余额不足，充值后可查看。", ["去充值", "查看结果"]],
    ["awaiting_balance", true, "余额不足，充值后继续生成。", ["去充值", "继续生成", "停止"]],
    ["awaiting_usage", false, "结果已生成，费用核算中，请稍后查看。", ["查看结果"]],
    ["awaiting_usage", true, "费用核算中，请稍后继续。", ["继续生成", "停止"]],
  ] as const)("%s, paused %s: %s", async (status, paused, text, buttons) => {
    render(<ResultDeliveryCard status={status} paused={paused} visible={false} onCheck={async () => {}} onRecharge={() => {}} onStop={() => {}} />);
    expect(screen.getByText(text)).toBeTruthy();
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(buttons);
  });

  it("checks at once, every 10,000 ms and on focus, one at a time", async () => {
    const pending = deferred<void>();
    const onCheck = vi.fn(() => pending.promise);
    render(<ResultDeliveryCard status="awaiting_balance" onCheck={onCheck} onRecharge={() => {}} />);
    expect(onCheck).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("button", { name: "正在检查…" })).toBeTruthy();
    act(() => vi.advanceTimersByTime(10_000));
    fireEvent.focus(window);
    expect(onCheck).toHaveBeenCalledTimes(1);
    await act(async () => pending.resolve());
    act(() => vi.advanceTimersByTime(10_000));
    expect(onCheck).toHaveBeenCalledTimes(2);
  });

  it("never checks while the window is hidden, and checks on the first focus after", async () => {
    Object.defineProperty(document, "hidden", { configurable: true, value: true });
    const onCheck = vi.fn(async () => {});
    render(<ResultDeliveryCard status="awaiting_usage" onCheck={onCheck} onRecharge={() => {}} />);
    act(() => vi.advanceTimersByTime(30_000));
    expect(onCheck).not.toHaveBeenCalled();
    Object.defineProperty(document, "hidden", { configurable: true, value: false });
    await act(async () => fireEvent.focus(window));
    expect(onCheck).toHaveBeenCalledTimes(1);
  });

  it("shows an error object's message, else the fixed text", async () => {
    const onCheck = vi.fn().mockRejectedValueOnce(new Error("网络中断")).mockRejectedValueOnce("x");
    render(<ResultDeliveryCard status="awaiting_balance" onCheck={onCheck} onRecharge={() => {}} />);
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toBe("网络中断");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "查看结果" })));
    expect(screen.getByRole("alert").textContent).toBe("结果状态读取失败，请稍后重试。");
  });
});
