import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { makeJob, makeWorkspace } from "../../paper/testing/fixtures";
import { FakePaperStore } from "../../paper/testing/fakePaperStore";
import { detail, message, runRecord, taskRecord } from "../../runs/testing/fixtures";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { requestRecord } from "../../requests/testing/flowHarness";
import type { ClarificationRequest } from "../../api/clients/requestClient";
import { IdleRequestClient } from "../../test/idleRequestClient";
import { fakePorts } from "../../updates/testing/fakeUpdates";
import { UpdateController } from "../../updates/updateController";
import { UpdateInstallGate } from "../../updates/UpdateInstallGate";
import { loadDraft, saveDraft } from "../composer/draftStorage";
import { onboardingKey } from "../onboarding/onboardingRecord";
import { fullDraft } from "../composer/testing/draftFixtures";
import { ChatUnderTest, chatStore } from "./testing/chatHarness";

const activity = (overrides: Partial<ConversationActivity> = {}): ConversationActivity => ({
  runId: "run-1",
  phase: "following",
  stage: null,
  statusText: "正在检索文献",
  progressEntries: ["读取资料"],
  tools: [],
  researchPlan: null,
  researchPlanIssue: null,
  planChanges: [],
  ...overrides,
});

const structured = {
  version: "v1",
  actions: [
    {
      kind: "send_user_message",
      id: "a1",
      label: "做敏感性分析",
      prompt: "请做敏感性分析",
      source: "agent",
      safety_level: "normal",
    },
  ],
  safety_notice: { code: "review", level: "warning", title: "结果需复核", message: "请核对原始数据" },
};

beforeEach(() => localStorage.clear());

describe("ChatWorkspace", () => {
  it("shows the welcome state without a conversation, with send disabled", () => {
    render(<ChatUnderTest store={chatStore(null)} />);
    expect(screen.getByRole("heading", { name: "开始新任务" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "会话文件，共 0 个" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "发送" })).toBeDisabled();
  });

  it.each([
    ["titled", "肝功能随访", "肝功能随访"],
    ["untitled", "", "开始新任务"],
    ["blank-titled", "   ", "开始新任务"],
  ])("heads a %s conversation with its title, else 开始新任务", (_name, title, heading) => {
    render(<ChatUnderTest store={chatStore(detail({ title }))} />);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(heading);
    expect(screen.getByText("对话", { selector: ".tsw-header-label" })).toBeInTheDocument();
  });

  it("shows a conversation being opened as loading under its title, never the home screen", () => {
    const store = chatStore(detail({ title: "正在打开的对话", messages: [] }));
    act(() => store.set({ activeConversation: null, loading: true }));
    render(<ChatUnderTest store={store} />);
    expect(screen.getByRole("heading", { name: "正在打开的对话" })).toBeInTheDocument();
    expect(screen.getByRole("status")).toHaveTextContent("正在加载对话…");
    expect(screen.queryByText("今天想探索什么？")).toBeNull();
    expect(screen.queryByText("从一个问题开始")).toBeNull();
  });

  it("draws a finished reply: Markdown, the closed process with its duration, notices and actions that fill the draft", async () => {
    const user = userEvent.setup();
    const store = chatStore(
      detail({
        messages: [
          message({ id: 101, role: "user", content: "问题" }),
          message({ id: 102, role: "assistant", content: "**结论**：有效", structured_result: structured }),
        ],
        tasks: [
          taskRecord({
            status: "succeeded",
            terminal_reason: "completed",
            started_at: "2025-03-01T08:00:00.000Z",
            finished_at: "2025-03-01T08:01:05.000Z",
          }),
        ],
        runs: [runRecord({ status: "completed", last_event_seq: 4 })],
      }),
    );
    render(<ChatUnderTest store={store} />);
    expect(screen.getByText("结论").tagName).toBe("STRONG");
    const toggle = screen.getByRole("button", { name: /用时 1分钟5秒/ });
    expect(toggle).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByRole("note")).toHaveTextContent("结果需复核");
    await user.click(screen.getByRole("button", { name: "做敏感性分析" }));
    expect(screen.getByRole("textbox")).toHaveValue("请做敏感性分析");
    expect(store.readRunHistory).not.toHaveBeenCalled();
    await user.click(toggle);
    expect(store.readRunHistory).toHaveBeenCalledWith("run-1");
    expect(await screen.findByText("任务过程暂时无法读取，已保存的回复仍可查看。")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "重试读取过程" }));
    expect(store.readRunHistory).toHaveBeenCalledTimes(2);
  });

  it("shows the plain retry error instead of the list when retry links are broken", () => {
    const store = chatStore(
      detail({
        messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant" })],
        tasks: [taskRecord({ status: "succeeded", terminal_reason: "completed", retry_of_task_id: "missing" })],
      }),
    );
    render(<ChatUnderTest store={store} />);
    expect(screen.getByRole("alert")).toHaveTextContent("重试关联无效，无法安全显示当前回复。");
    expect(screen.getByRole("textbox")).toBeEnabled();
  });

  it("shows a reply whose record breaks the protocol as an error card, the rest stays", () => {
    const store = chatStore(
      detail({
        messages: [
          message({ id: 101, role: "user", content: "问题一" }),
          message({ id: 102, role: "assistant", content: "好", structured_result: { version: "v9" } }),
        ],
      }),
    );
    render(<ChatUnderTest store={store} />);
    const card = screen.getByRole("alert");
    expect(card).toHaveTextContent("回复协议无法解析");
    expect(card).toHaveTextContent("UNSUPPORTED_STRUCTURED_RESULT_VERSION");
    expect(screen.getByText("问题一")).toBeInTheDocument();
  });

  it("shows the shelf's protocol error with count 0 when files break their rules", async () => {
    const user = userEvent.setup();
    const store = chatStore(
      detail({ messages: [message({ id: 101, role: "user", attachments: [{ id: 1, file_status: "lost" }] })] }),
    );
    render(<ChatUnderTest store={store} />);
    await user.click(screen.getByRole("button", { name: "会话文件，共 0 个" }));
    expect(within(screen.getByRole("dialog", { name: "当前会话文件" })).getByRole("alert")).toHaveTextContent(
      "会话文件协议无法解析（INVALID_ARTIFACT）",
    );
  });

  describe("while a run is followed", () => {
    afterEach(() => vi.useRealTimers());

    it("opens the process, counts the running time and stops through the store", async () => {
      vi.useFakeTimers({ now: new Date("2025-03-01T08:00:10.000Z"), toFake: ["Date", "setInterval", "clearInterval"] });
      const store = chatStore(
        detail({
          messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant" })],
          tasks: [taskRecord({ status: "running", started_at: "2025-03-01T08:00:00.000Z" })],
          runs: [runRecord({ status: "running" })],
        }),
        activity(),
      );
      render(<ChatUnderTest store={store} />);
      const process = screen.getByRole("button", { name: /已运行 10秒/ });
      expect(process).toHaveAttribute("aria-expanded", "true");
      expect(within(process.closest(".agent-activity")!).getByText("读取资料")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(2000));
      expect(screen.getByRole("button", { name: /已运行 12秒/ })).toBeInTheDocument();
      // With the paper store beside it, a research run's status slot is the task panel.
      const bar = screen.getByRole("region", { name: "任务进度" });
      expect(bar).toHaveTextContent("研究进行中");
      act(() => within(bar).getByRole("button", { name: "停止" }).click());
      expect(store.stopConversation).toHaveBeenCalledWith(10);
    });

    it("ends the reply's clock and the panel's 停止 at the run's end, while its stream still settles", () => {
      const store = chatStore(
        detail({
          messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant" })],
          tasks: [
            taskRecord({
              status: "succeeded",
              started_at: "2025-03-01T08:00:00.000Z",
              finished_at: "2025-03-01T08:00:09.000Z",
            }),
          ],
          runs: [runRecord({ status: "completed", finished_at: "2025-03-01T08:00:09.000Z" })],
        }),
        activity(),
      );
      render(<ChatUnderTest store={store} />);
      expect(screen.getByRole("button", { name: /用时 9秒/ })).toBeInTheDocument();
      expect(screen.queryByRole("button", { name: /已运行/ })).toBeNull();
      const panel = screen.getByRole("region", { name: "任务进度" });
      expect(panel).toHaveTextContent("研究已结束");
      expect(within(panel).queryByRole("button", { name: "停止" })).toBeNull();
    });
  });

  it("shows the chosen template with its material and the chosen chapter in the composer header, each removable", async () => {
    const user = userEvent.setup();
    saveDraft(localStorage, 3, { ...fullDraft(10), taskIntent: null });
    render(<ChatUnderTest store={chatStore(detail())} />);
    const header = screen.getByRole("textbox", { name: "参考材料" }).closest(".paper-composer-inputs")!;
    expect(header).toHaveTextContent("▤ 综述模板");
    expect(screen.getByRole("textbox", { name: "参考材料" })).toHaveValue("摘要");
    expect(screen.getByText("引言 · 修改", { exact: false })).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "" })).toHaveAttribute("placeholder", "描述论文主题、范围与写作要求…");

    await user.click(screen.getByRole("button", { name: "取消章节选择" }));
    expect(screen.queryByText("引言 · 修改", { exact: false })).not.toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "移除论文模板" }));
    expect(screen.queryByRole("textbox", { name: "参考材料" })).not.toBeInTheDocument();
    expect(screen.getByRole("textbox")).toHaveAttribute("placeholder", "描述问题、研究目标或写作要求…");
    expect(loadDraft(localStorage, 3, 10)).toMatchObject({ paper: null, chapter: null, content: "比较两种疗法" });
  });

  it.each([
    ["creating", { creating: true }, ["论文请求正在提交，请等待服务器确认"]],
    ["continuing", { continuing: true }, ["论文请求正在提交，请等待服务器确认"]],
    ["cancelling a job", { cancelling: true }, ["论文请求正在提交，请等待服务器确认"]],
    ["idle", {}, []],
  ])("holds off an update while the paper store is %s", (_name, flags, blockers) => {
    const paper = new FakePaperStore({ conversationId: 10, ...flags });
    const controller = new UpdateController(fakePorts());
    render(
      <UpdateInstallGate controller={controller}>
        <ChatUnderTest store={chatStore(detail())} paperRuntime={paper} />
      </UpdateInstallGate>,
    );
    expect(controller.getSnapshot().blockers).toEqual(blockers);
  });

  describe("the conversation's current request", () => {
    const holding = (request: ClarificationRequest) =>
      Object.assign(new IdleRequestClient(), { latest: async () => request });

    it("asks for chapters in a row of the conversation, under Tessary's name", async () => {
      const selection = {
        sections: [{ section_key: "intro", title: "引言" }],
        selected_section_keys: null,
        mode: "write",
        revision: 2,
      };
      const request = requestRecord({ status: "waiting", chapter_selection: selection });
      render(<ChatUnderTest store={chatStore(detail())} requestClient={holding(request)} />);
      const card = await screen.findByRole("region", { name: "章节范围" });
      const row = card.closest("article")!;
      expect(row.closest(".message-list")).not.toBeNull();
      expect(row.querySelector(".tsw-message-author")).toHaveTextContent("Tessary");
    });

    it("shows a finished paper request's panel while its job runs, and no line waiting for the task", async () => {
      const request = requestRecord({
        request_id: "q-paper",
        status: "completed",
        task_id: "t-unread",
        decision: { action: "paper_continue", summary: "继续写作" },
      });
      const paper = new FakePaperStore({
        conversationId: 10,
        workspace: makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running", stage: "drafting_body" }) }),
      });
      render(<ChatUnderTest store={chatStore(detail())} paperRuntime={paper} requestClient={holding(request)} />);
      const panel = await screen.findByRole("region", { name: "任务进度" });
      expect(panel).toHaveTextContent("论文步骤");
      expect(screen.queryByText("正在加载任务结果")).toBeNull();
      expect(screen.queryByText("正在等待本次任务的进度…")).toBeNull();
    });
  });

  describe("the progress hint", () => {
    beforeEach(() => {
      vi.spyOn(Element.prototype, "getBoundingClientRect").mockReturnValue(new DOMRect(400, 300, 80, 30));
      vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => setTimeout(() => callback(0), 0));
      vi.stubGlobal("cancelAnimationFrame", (id: number) => clearTimeout(id));
      // What the tour finds on top where it looks: the progress line once it is there.
      document.elementsFromPoint = () => [...document.querySelectorAll('[data-onboarding-target="progress"]')];
    });
    afterEach(() => {
      vi.unstubAllGlobals();
      vi.restoreAllMocks();
      Reflect.deleteProperty(document, "elementsFromPoint");
    });

    it("points at the line that says the question is being understood, right after the send", async () => {
      const user = userEvent.setup();
      localStorage.setItem(onboardingKey("desktop", 3), JSON.stringify({ version: 1, intro: "completed", seen: [] }));
      // The service has not answered yet: the question is still being understood.
      const requests = Object.assign(new IdleRequestClient(), {
        prepare: () => new Promise<ClarificationRequest>(() => {}),
      });
      // The frame's surface the tour belongs to.
      render(
        <div data-onboarding-surface="desktop">
          <ChatUnderTest store={chatStore(detail())} requestClient={requests} />
        </div>,
      );
      await user.type(screen.getByRole("textbox"), "比较两种疗法");
      await user.click(screen.getByRole("button", { name: "发送" }));
      expect(await screen.findByText("正在理解你的需求…", { selector: ".tsw-activity-text" })).toBeInTheDocument();
      expect(await screen.findByText("本次任务的进度")).toBeInTheDocument();
    });
  });

  it("shows the store's issue over the composer with 关闭", async () => {
    const user = userEvent.setup();
    const store = chatStore(detail());
    store.set({ issue: { action: "send", code: "request_failed", message: "发送失败", status: 500 } });
    render(<ChatUnderTest store={store} />);
    await user.click(within(screen.getByText("发送失败").parentElement!).getByRole("button", { name: "关闭" }));
    expect(store.clearIssue).toHaveBeenCalled();
  });

  describe("results held back for points", () => {
    it("puts the delivery card on the held reply's row: recharge opens the wallet, the check unlocks that task", async () => {
      const user = userEvent.setup();
      const recharge = vi.fn();
      const store = chatStore(
        detail({
          messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant", content: "" })],
          tasks: [
            taskRecord({ status: "succeeded", terminal_reason: "completed", delivery_status: "awaiting_balance" }),
          ],
          runs: [runRecord({ status: "completed" })],
        }),
      );
      render(<ChatUnderTest store={store} onOpenRecharge={recharge} />);
      const row = document.querySelector('[data-message-id="102"]') as HTMLElement;
      const card = within(row).getByText("结果已生成，余额不足，充值后可查看。").closest("section")!;
      expect(card).toHaveClass("agent-result-delivery");
      await vi.waitFor(() => expect(store.unlockResearchResult).toHaveBeenCalledWith(10, "task-1"));
      await user.click(within(card).getByRole("button", { name: "去充值" }));
      expect(recharge).toHaveBeenCalled();
      await user.click(within(card).getByRole("button", { name: "查看结果" }));
      expect(store.unlockResearchResult).toHaveBeenCalledTimes(2);
    });

    it("shows the paper job's paused delivery in the status slot: 继续生成 checks and reloads, 停止 cancels the job", async () => {
      const user = userEvent.setup();
      const job = makeJob({ status: "running", delivery_status: "paused_balance" });
      const paper = new FakePaperStore({
        conversationId: 10,
        workspace: makeWorkspace({ latest_auto_draft_job: job }),
      });
      const store = chatStore(detail({ messages: [message({ id: 101, role: "user" })] }));
      render(<ChatUnderTest store={store} paperRuntime={paper} />);
      const card = screen.getByText("余额不足，充值后继续生成。").closest("section")!;
      await vi.waitFor(() => expect(store.selectConversation).toHaveBeenCalledWith(10));
      expect(paper.checkDelivery).toHaveBeenCalledTimes(1);
      await user.click(within(card).getByRole("button", { name: "继续生成" }));
      expect(paper.checkDelivery).toHaveBeenCalledTimes(2);
      await user.click(within(card).getByRole("button", { name: "停止" }));
      expect(paper.cancelGeneration).toHaveBeenCalledWith(job.job_id);
    });
  });
});
