import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { ConversationFile, ConversationFiles } from "../../runs/view/types";
import { ToolActivityList } from "../../ui/agent/agentPieces";
import { describeDuration, formatDuration, formatFileSize } from "../../ui/formatters";
import { groupRequestProcess } from "./groupRequestProcess";
import { progressOpenReducer, initialProgressOpenState } from "./progressOpenReducer";
import { ConversationFileShelf } from "./fileShelf";
import { QuestionAttachments } from "./questionAttachments";
import { message } from "../../runs/testing/fixtures";

describe("formatters", () => {
  it.each<[number, string | null]>([
    [0, "0秒"],
    [59_999, "59秒"],
    [60_000, "1分钟"],
    [3_600_000, "1小时"],
    [3_605_000, "1小时5秒"],
    [3_660_000, "1小时1分钟"],
    [-1, null],
    [Number.NaN, null],
  ])("formatDuration(%d) is %j", (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });

  it.each<[string, Parameters<typeof describeDuration>, string]>([
    ["no record", [null, false, 0], "耗时未记录"],
    ["live, not started", [{ started_at: null }, true, 0], "等待运行"],
    [
      "live",
      [{ started_at: "2025-03-01T08:00:00.000Z" }, true, Date.parse("2025-03-01T08:01:05.000Z")],
      "已运行 1分钟5秒",
    ],
    [
      "finished",
      [{ started_at: "2025-03-01T08:00:00.000Z", finished_at: "2025-03-01T08:00:09.500Z" }, false, 0],
      "用时 9秒",
    ],
    ["finished without end", [{ started_at: "2025-03-01T08:00:00.000Z", finished_at: null }, false, 0], "耗时未记录"],
    [
      "end before start",
      [{ started_at: "2025-03-01T08:00:10.000Z", finished_at: "2025-03-01T08:00:00.000Z" }, false, 0],
      "耗时未记录",
    ],
  ])("describeDuration: %s", (_name, args, text) => {
    expect(describeDuration(...args)).toBe(text);
  });

  it.each<[number | null, string]>([
    [null, "大小未知"],
    [1023, "1023 B"],
    [1536, "1.5 KB"],
    [1048576 * 2.25, "2.3 MB"],
  ])("formatFileSize(%j) is %j", (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text);
  });
});

describe("ToolActivityList", () => {
  const tools = [
    ...["a", "b"].map((id) => ({ tool_call_id: id, tool_name: "x", label: `运行 ${id}`, status: "running" as const })),
    ...["c", "d", "e"].map((id) => ({
      tool_call_id: id,
      tool_name: "x",
      label: `返回 ${id}`,
      status: "completed" as const,
    })),
  ];

  it.each([
    [false, "2 项执行中 · 3 项已返回", "running"],
    [true, "2 项未记录完成 · 3 项已返回", "unresolved"],
  ])("terminal %s", (terminal, summary, status) => {
    const { container } = render(<ToolActivityList tools={tools} terminal={terminal} />);
    expect(container.querySelector(".agent-tools-summary")).toHaveTextContent(summary);
    expect(container.querySelectorAll(`li[data-status="${status}"]`)).toHaveLength(2);
  });
});

describe("groupRequestProcess", () => {
  const process = (id: number, role: "user" | "assistant", group = "g") =>
    message({ id, role, content: `c${id}`, presentation: "request_process", process_group: group });
  const reply = message({ id: 9, role: "assistant", content: "答", process_group: "g" });

  it("folds an even, alternating group into the one reply of its group", () => {
    const rows = groupRequestProcess([process(1, "assistant"), process(2, "user"), reply]);
    expect(rows.map((row) => row.message.id)).toEqual([9]);
    expect(rows[0]!.processEntries).toEqual([{ question: "c1", answer: "c2" }]);
  });

  it.each([
    ["an odd group", [process(1, "assistant"), process(2, "user"), process(3, "assistant"), reply], [1, 2, 3, 9]],
    [
      "two replies",
      [process(1, "assistant"), process(2, "user"), reply, message({ id: 10, role: "assistant", process_group: "g" })],
      [1, 2, 9, 10],
    ],
  ])("keeps %s as ordinary rows", (_name, messages, ids) => {
    const rows = groupRequestProcess(messages);
    expect(rows.map((row) => row.message.id)).toEqual(ids);
    expect(rows.every((row) => row.processEntries.length === 0)).toBe(true);
  });
});

describe("progressOpenReducer", () => {
  it("opens a followed reply, closes it when the run ends, and follows toggles otherwise", () => {
    let state = progressOpenReducer(initialProgressOpenState, { type: "sync-activity", activeMessageIds: [5] });
    expect(state.progressOpenByMessageId.get(5)).toBe(true);
    state = progressOpenReducer(state, { type: "toggle-progress", messageId: 5 });
    expect(state.progressOpenByMessageId.get(5)).toBe(false);
    state = progressOpenReducer(state, { type: "sync-activity", activeMessageIds: [] });
    expect(state.progressOpenByMessageId.get(5)).toBe(false);
    state = progressOpenReducer(state, { type: "toggle-progress", messageId: 5 });
    expect(state.progressOpenByMessageId.get(5)).toBe(true);
  });
});

describe("QuestionAttachments", () => {
  const observers: { callback: IntersectionObserverCallback; disconnect: ReturnType<typeof vi.fn> }[] = [];
  class FakeObserver {
    disconnect = vi.fn();
    constructor(callback: IntersectionObserverCallback) {
      observers.push({ callback, disconnect: this.disconnect });
    }
    observe() {}
  }
  afterEach(() => {
    observers.length = 0;
    vi.unstubAllGlobals();
  });

  const file = (id: number, previewable: boolean): ConversationFile => ({
    status: "available",
    key: `source:${id}`,
    attachmentId: id,
    displayName: `f${id}`,
    sizeBytes: 2048,
    isPreviewable: previewable,
    downloadUrl: `/d/${id}`,
    previewUrl: previewable ? `/p/${id}` : null,
    createdAt: "2025-03-01T08:00:00.000Z",
  });
  const attachment = (id: number | null, mime = "text/csv") => ({
    id,
    original_filename: `f${id}`,
    mime_type: mime,
    file_status: "available",
    relative_path: `r/${id}`,
  });

  it("shows four, then all five, and leaves optimistic ones disabled", async () => {
    const user = userEvent.setup();
    render(
      <QuestionAttachments
        attachments={[1, 2, 3, 4, null].map((id) => attachment(id))}
        files={[1, 2, 3, 4].map((id) => file(id, false))}
        loadPreview={vi.fn()}
        onDownload={vi.fn()}
      />,
    );
    expect(screen.getAllByRole("button", { name: /^下载/ })).toHaveLength(4);
    await user.click(screen.getByRole("button", { name: "展开其余 1 个附件" }));
    expect(screen.getByText("暂无法打开")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "下载 fnull" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "收起附件" })).toHaveAttribute("aria-expanded", "true");
  });

  it("loads a thumbnail once in view, inactive, and revokes it on unmount", async () => {
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    const created = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:thumb");
    const revoked = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const loadPreview = vi.fn(async () => new Blob(["x"], { type: "image/png" }));
    const { unmount, container } = render(
      <QuestionAttachments
        attachments={[attachment(7, "image/png")]}
        files={[file(7, true)]}
        loadPreview={loadPreview}
      />,
    );
    expect(loadPreview).not.toHaveBeenCalled();
    expect(container.querySelector(".tsw-question-thumbnail")).toHaveTextContent("▧");
    await act(async () =>
      observers[0]!.callback([{ isIntersecting: true } as IntersectionObserverEntry], {} as IntersectionObserver),
    );
    expect(observers[0]!.disconnect).toHaveBeenCalled();
    expect(loadPreview).toHaveBeenCalledTimes(1);
    expect(container.querySelector(".tsw-question-thumbnail img")).toHaveAttribute("src", "blob:thumb");
    unmount();
    expect(revoked).toHaveBeenCalledWith("blob:thumb");
    created.mockRestore();
    revoked.mockRestore();
  });

  it("marks a thumbnail that is not an image as failed", async () => {
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    const { container } = render(
      <QuestionAttachments
        attachments={[attachment(7, "image/png")]}
        files={[file(7, true)]}
        loadPreview={async () => new Blob(["<html>"], { type: "text/html" })}
      />,
    );
    await act(async () =>
      observers[0]!.callback([{ isIntersecting: true } as IntersectionObserverEntry], {} as IntersectionObserver),
    );
    expect(container.querySelector(".tsw-question-thumbnail")).toHaveAttribute(
      "title",
      "缩略图加载失败，可点击打开预览",
    );
  });
});

describe("ConversationFileShelf", () => {
  const file = (name: string): ConversationFile => ({
    status: "available",
    key: name,
    displayName: name,
    sizeBytes: 10,
    isPreviewable: false,
    downloadUrl: `/files/${name}`,
    previewUrl: null,
    createdAt: "2025-03-01T08:00:00.000Z",
  });
  const files: ConversationFiles = {
    retentionDays: null,
    sources: [],
    generatedGroups: [
      {
        messageId: 9,
        requestSummary: null,
        createdAt: "2025-03-01T09:00:00.000Z",
        files: [file("b.txt")],
        sequence: 2,
      },
      {
        messageId: 7,
        requestSummary: null,
        createdAt: "2025-03-01T08:00:00.000Z",
        files: [file("a.txt")],
        sequence: 1,
      },
    ],
    totalCount: 2,
  };

  it("focuses the requested group and scrolls it to the top of the open shelf", () => {
    const rects = new Map<string, number>([
      ["当前会话文件", 120],
      ["第 1 次生成的文件", 520],
    ]);
    const spy = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
      this: HTMLElement,
    ) {
      const top = rects.get(this.getAttribute("aria-label") ?? "") ?? 0;
      return new DOMRect(0, top, 300, 40);
    });
    const props = {
      files,
      protocolError: null,
      onToggle: () => {},
      onClose: () => {},
      onPreview: () => {},
      onDownload: () => {},
    };
    const { rerender } = render(<ConversationFileShelf {...props} open focusRequest={null} />);
    const list = screen.getByRole("dialog", { name: "当前会话文件" });
    list.scrollTop = 30;
    rerender(<ConversationFileShelf {...props} open focusRequest={7} />);
    const group = screen.getByRole("region", { name: "第 1 次生成的文件" });
    expect(document.activeElement).toBe(group);
    expect(group).toHaveAttribute("data-highlighted", "true");
    expect(list.scrollTop).toBe(430);
    spy.mockRestore();
  });
});
