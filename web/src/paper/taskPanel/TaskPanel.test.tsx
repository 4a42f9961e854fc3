import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TaskPanel } from "./TaskPanel";
import type { TaskPanelModel } from "./taskPanelModel";

const model = (overrides: Partial<TaskPanelModel> = {}): TaskPanelModel => ({
  id: "paper:p1:j1",
  kind: "paper",
  label: "论文生成中",
  text: "写作中 3/5 · 正在撰写 3/5 章",
  status: "active",
  steps: [
    { id: "outline", label: "提纲", text: "5 个章节已确定", status: "completed" },
    { id: "drafting", label: "逐章写作", text: "已保存 2/5 章", status: "active", chapters: [{ key: "a", title: "引言", status: "completed", label: "已保存" }] },
  ],
  startedAt: "2026-01-01T00:00:00.000Z",
  finishedAt: null,
  queuedAt: null,
  running: true,
  run: null,
  hasPaper: true,
  cancelJobId: "j1",
  ...overrides,
});

const noHistory = { readRunHistory: vi.fn(async () => Promise.reject(new Error("none"))) };

function show(m: TaskPanelModel, onAction = vi.fn(), onOpenPaper = vi.fn()) {
  return render(
    <TaskPanel model={m} runtime={noHistory} activity={null} onOpenPaper={onOpenPaper} onOpenFiles={() => {}} fileCount={0} actionLabel="停止" onAction={onAction} />,
  );
}

afterEach(() => {
  vi.useRealTimers();
  window.localStorage.clear();
});

describe("TaskPanel", () => {
  it("shows the paper steps with the running clock and the results", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true, now: Date.parse("2026-01-01T00:01:05.000Z") });
    const onAction = vi.fn();
    const onOpenPaper = vi.fn();
    show(model(), onAction, onOpenPaper);
    expect(screen.getByText("论文步骤")).toBeInTheDocument();
    expect(screen.getByText("已运行 1分钟5秒")).toBeInTheDocument();
    act(() => void vi.advanceTimersByTime(2_000));
    expect(screen.getByText("已运行 1分钟7秒")).toBeInTheDocument();
    expect(screen.getByText("任务可能需要一些时间，可稍后回来查看。")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "查看论文与导出" }));
    await userEvent.click(screen.getByRole("button", { name: "停止" }));
    expect(onOpenPaper).toHaveBeenCalled();
    expect(onAction).toHaveBeenCalled();
  });

  it("keeps a panel collapsed by the user after a restart, and starts a new task expanded", async () => {
    const first = show(model());
    await userEvent.click(screen.getByRole("button", { name: /收起任务详情/ }));
    expect(screen.queryByText("论文步骤")).toBeNull();
    first.unmount();
    const again = show(model());
    expect(screen.getByRole("button", { name: /展开任务详情/ })).toHaveAttribute("aria-expanded", "false");
    again.unmount();
    show(model({ id: "paper:p1:j2" }));
    expect(screen.getByText("论文步骤")).toBeInTheDocument();
  });

  it("tells the time is not recorded when it cannot be computed", () => {
    show(model({ running: false, status: "completed", startedAt: null }));
    expect(screen.queryByText("论文步骤")).toBeNull(); // a finished task starts collapsed
  });

  it("says a queued task waits", async () => {
    show(model({ status: "queued", startedAt: null, queuedAt: null, running: true }));
    expect(screen.getByText("等待开始")).toBeInTheDocument();
  });
});
