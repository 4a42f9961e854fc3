import { describe, expect, it } from "vitest";
import type { PaperSnapshot } from "../paperRuntime";
import { makeConversation, makeRun, makeTask } from "../testing/conversation";
import { makeArtifact, makeJob, makeWorkspace } from "../testing/fixtures";
import { snapshotOf } from "../testing/snapshots";
import { buildCurrentTaskPanelModel, buildTaskPanelModel, researchPlanSteps } from "./taskPanelModel";

const noPaper = snapshotOf(null, { conversationId: null });
const paperConversation = makeConversation(
  [makeTask({ task_kind: "paper_conversation", status: "succeeded" })],
  [makeRun({ status: "completed" })],
);

function paper(snapshot: PaperSnapshot) {
  return buildTaskPanelModel(paperConversation, null, snapshot, null, null);
}

describe("buildTaskPanelModel", () => {
  it("shows a queued research run waiting", () => {
    const conversation = makeConversation([makeTask()], [makeRun({ status: "queued" })]);
    expect(buildTaskPanelModel(conversation, null, noPaper, null, null)).toMatchObject({
      id: "run:r1",
      kind: "research",
      label: "任务排队中",
      text: "等待执行，尚未开始",
      status: "queued",
      queuedAt: "2026-01-01T00:00:04.000Z",
      running: true,
    });
  });

  describe("a research run with plan steps", () => {
    const steps = [
      { number: 1, summary: "读取资料", status: "succeeded" as const },
      { number: 2, summary: "运行分析", status: "running" as const },
    ];
    const sending = { runId: null, stage: null, statusText: "正在发送请求" };

    it("gives way to a paper job that runs after it, and stands again once the paper is quiet", () => {
      const conversation = makeConversation(
        [makeTask({ status: "succeeded", terminal_reason: "completed", plan_steps: steps })],
        [makeRun({ status: "completed" })],
      );
      const writing = snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running" }) }));
      expect(buildTaskPanelModel(conversation, null, writing, null, null)).toMatchObject({
        kind: "paper",
        running: true,
      });
      expect(buildTaskPanelModel(conversation, null, noPaper, null, null)).toMatchObject({
        kind: "operations",
        label: "任务已完成",
      });
    });

    it.each([
      ["failed", "任务执行失败", "incomplete", null],
      ["failed", "模型出错", "incomplete", "模型出错"],
      ["cancelled", "本次生成已手动结束", "cancelled", null],
    ] as const)("ended %s, reads %s with no step still going on", (status, text, stepState, error) => {
      const conversation = makeConversation(
        [makeTask({ status, error_message: error, latest_status_text: "正在整理最终回复", plan_steps: steps })],
        [makeRun({ status: status === "failed" ? "failed" : "cancelled" })],
      );
      const model = buildTaskPanelModel(conversation, null, noPaper, null, null);
      expect(model).toMatchObject({ label: "本次任务未完成", text, running: false });
      expect(model?.steps.map((step) => step.status)).toEqual(["completed", stepState]);
    });

    it("keeps the live status text and the running step while the task runs", () => {
      const conversation = makeConversation(
        [makeTask({ status: "running", latest_status_text: "正在整理最终回复", plan_steps: steps })],
        [makeRun({ status: "running" })],
      );
      const model = buildTaskPanelModel(conversation, null, noPaper, null, null);
      expect(model).toMatchObject({ label: "正在处理任务", text: "正在整理最终回复", running: true });
      expect(model?.steps.map((step) => step.status)).toEqual(["completed", "active"]);
    });

    it("has no panel while the next run is being sent: the finished one must not stand in for it", () => {
      const conversation = makeConversation(
        [makeTask({ status: "succeeded", terminal_reason: "completed", plan_steps: steps })],
        [makeRun({ status: "completed" })],
      );
      expect(buildTaskPanelModel(conversation, sending, noPaper, null, null)).toBeNull();
      expect(buildTaskPanelModel(paperConversation, sending, snapshotOf(makeWorkspace()), null, null)).toBeNull();
    });
  });

  it("shows a paper job stopping once the stop was accepted", () => {
    const model = paper(snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob({ status: "cancel_requested" }) })));
    expect(model).toMatchObject({
      kind: "paper",
      label: "论文正在停止",
      text: "停止请求已受理，等待执行端确认；已保存结果会保留",
      status: "active",
      cancelJobId: "j1",
    });
    expect(model?.steps.find((step) => step.status === "active")).toMatchObject({ stateLabel: "正在停止" });
  });

  it("shows a stopped paper job with its saved chapters and the failed step as cancelled", () => {
    const job = makeJob({
      status: "cancelled",
      stage: "cancelled",
      completed_sections: 2,
      current_section_key: null,
      completed_at: "2026-01-01T00:09:00.000Z",
    });
    const model = paper(snapshotOf(makeWorkspace({ latest_auto_draft_job: job })));
    expect(model).toMatchObject({
      id: "paper:p1:j1",
      label: "论文生成已停止",
      text: "本次任务已停止，已保存 2/5 章；研究记录和已保存结果保留",
      status: "cancelled",
      cancelJobId: null,
    });
    const drafting = model?.steps.find((step) => step.id === "drafting");
    expect(drafting).toMatchObject({ status: "cancelled", text: "已保存 2/5 章" });
    expect(drafting?.chapters).toHaveLength(5);
  });

  it.each([
    ["本次更新未完成：引用核验超时。", "本次更新未完成：引用核验超时；已保存的正文仍可查看"],
    ["服务中断", "服务中断；已保存的正文仍可查看"],
    [null, "本次处理未完成；已保存的正文仍可查看"],
  ])("joins a failed job's message %s to the saved-content note as one sentence", (message, text) => {
    const job = makeJob({
      status: "failed",
      stage: "failed",
      last_error_message: message,
      completed_at: "2026-01-01T00:09:00.000Z",
      checkpoint: { failed_stage: "verifying_citations", materials_prepared: true, chapter_sources_prepared: true },
    });
    const model = paper(snapshotOf(makeWorkspace({ latest_auto_draft_job: job, latest_artifact: makeArtifact() })));
    expect(model).toMatchObject({ label: "本次论文更新未完成", text });
  });

  it("names the panel after the request or, without a job, the outline", () => {
    expect(paper(snapshotOf(makeWorkspace()))?.id).toBe("paper:p1:outline");
    const request = { request_id: "q9", status: "completed", task_id: null, decision: { action: "paper_create" } };
    expect(buildTaskPanelModel(paperConversation, null, snapshotOf(makeWorkspace()), request, null)?.id).toBe(
      "request:q9",
    );
  });

  it("lists chapters with their states while a chapter is written", () => {
    const job = makeJob({
      operation_type: "draft_sections",
      current_section_key: "results",
      completed_sections: 1,
      total_sections: 3,
    });
    const workspace = makeWorkspace({
      latest_auto_draft_job: job,
      chapter_contents: [{ section_key: "intro", content_markdown: "x", version_number: 1 }],
    });
    const drafting = paper(snapshotOf(workspace))?.steps.find((step) => step.id === "drafting");
    expect(drafting?.text).toBe("已保存 1/3 章 · 第3章");
    expect(drafting?.chapters?.slice(0, 3).map((chapter) => [chapter.key, chapter.status, chapter.label])).toEqual([
      ["intro", "completed", "已保存"],
      ["methods", "pending", "尚未撰写"],
      ["results", "active", "正在写作"],
    ]);
  });

  it("shows an image that failed without steps", () => {
    const conversation = makeConversation(
      [makeTask({ task_kind: "image_generation", status: "failed" })],
      [makeRun({ status: "failed" })],
    );
    expect(buildTaskPanelModel(conversation, null, noPaper, null, null)).toMatchObject({
      label: "图片未生成",
      status: "incomplete",
      steps: [],
    });
  });

  it("shows a multi-step operation by its plan", () => {
    const task = makeTask({
      task_kind: "assistant",
      plan_steps: [
        { number: 1, summary: "读取文件", status: "succeeded" },
        { number: 2, summary: "核算", status: "awaiting_balance" },
      ],
    });
    const model = buildTaskPanelModel(makeConversation([task], [makeRun()]), null, noPaper, null, null);
    expect(model?.steps).toEqual([
      { id: "operation-1", label: "读取文件", text: "", status: "completed" },
      { id: "operation-2", label: "核算", text: "", status: "pending", stateLabel: "余额不足" },
    ]);
  });

  it("shows nothing for a request whose task is unknown", () => {
    const request = { request_id: "q1", status: "running", task_id: "nope", decision: null };
    expect(buildTaskPanelModel(paperConversation, null, noPaper, request, null)).toBeNull();
  });
});

describe("buildCurrentTaskPanelModel", () => {
  // An earlier research run that finished, and the run of the current request (t2 on r2).
  const earlier = [makeTask({ status: "succeeded" }), makeRun({ status: "completed" })] as const;
  const second = { run_id: "r2", task_id: "t2", user_message_id: 3, assistant_message_id: 4 };
  const created = { created_at: "2026-01-01T00:01:00.000Z", updated_at: "2026-01-01T00:01:00.000Z" };
  const liveRun = makeRun({ ...second, ...created, status: "running" });
  const liveTask = makeTask({ ...second, ...created, status: "running" });
  const streaming = { runId: "r2", stage: null, statusText: "正在检索文献" };
  const request = (status: string, taskId: string | null, action = "research") => ({
    request_id: "q2",
    status,
    task_id: taskId,
    decision: { action },
  });

  it.each([
    [
      "the request's own task, named after the request",
      makeConversation([earlier[0], liveTask], [earlier[1], liveRun]),
      streaming,
      request("dispatched", "t2"),
      { id: "request:q2", label: "研究进行中", running: true },
    ],
    [
      "the live run while its task record is not read yet",
      makeConversation([earlier[0]], [earlier[1], liveRun]),
      streaming,
      request("dispatched", "t2"),
      null,
    ],
    [
      "the live run, not the request's finished task, when another run is followed",
      makeConversation([earlier[0], liveTask], [earlier[1], liveRun]),
      streaming,
      request("completed", "t1"),
      { id: "run:r2", label: "研究进行中", running: true },
    ],
    [
      "no earlier run's panel while a new request waits for its answer",
      makeConversation([earlier[0]], [earlier[1]]),
      null,
      request("waiting", null),
      null,
    ],
    [
      "no earlier run's panel while a new request is sent",
      makeConversation([earlier[0]], [earlier[1]]),
      { runId: null, stage: null, statusText: "正在发送请求" },
      request("ready", null),
      null,
    ],
    [
      "the conversation's newest run without a request",
      makeConversation([earlier[0]], [earlier[1]]),
      null,
      null,
      { id: "run:r1", label: "研究已结束", running: false },
    ],
  ] as const)("shows %s", (_name, conversation, activity, current, expected) => {
    const model = buildCurrentTaskPanelModel(conversation, activity, noPaper, {
      request: current,
      taskId: current?.task_id ?? null,
    });
    if (expected === null) expect(model).toBeNull();
    else expect(model).toMatchObject(expected);
  });

  it("follows a streaming run whose task record is not read yet, once that run's research task shows", () => {
    const unread = makeConversation([earlier[0]], [earlier[1], liveRun]);
    const subject = { request: request("dispatched", "t2"), taskId: "t2" };
    // Not the earlier run's finished panel: the chat shows the live bar with its 停止 instead.
    expect(buildCurrentTaskPanelModel(unread, streaming, noPaper, subject)).toBeNull();
    const read = makeConversation([earlier[0], liveTask], [earlier[1], liveRun]);
    expect(buildCurrentTaskPanelModel(read, streaming, noPaper, subject)).toMatchObject({ id: "request:q2" });
  });

  it("gives a paper request's panel the research run it follows, for its earlier research records", () => {
    const researched = makeConversation([makeTask({ status: "succeeded" })], [makeRun({ status: "completed" })]);
    const writing = snapshotOf(
      makeWorkspace({ latest_auto_draft_job: makeJob({ status: "running", created_at: "2026-01-01T00:02:00.000Z" }) }),
    );
    const model = buildCurrentTaskPanelModel(researched, null, writing, {
      request: request("completed", "t1", "research_then_paper"),
      taskId: "t1",
    });
    expect(model).toMatchObject({ id: "request:q2", kind: "paper", run: { run_id: "r1" } });
  });
});

describe("researchPlanSteps", () => {
  const plan = {
    revision: 1,
    summary: "",
    steps: [
      {
        step_id: "s1",
        title: "检索",
        status: "completed" as const,
        result_summary: "找到 12 篇",
        tool_call_ids: ["a", "b"],
      },
      { step_id: "s2", title: "比较", status: "active" as const, result_summary: "", tool_call_ids: [] },
      { step_id: "s3", title: "补充", status: "skipped" as const, result_summary: "", tool_call_ids: [] },
    ],
  };

  it("marks an open step of an ended run as not recorded", () => {
    const [first, second, third] = researchPlanSteps(plan, false, false);
    expect(first).toMatchObject({ status: "completed", text: "找到 12 篇", detailsLabel: "查看记录依据" });
    expect(second).toMatchObject({
      status: "incomplete",
      stateLabel: "未记录完成",
      text: "本轮已结束，此步骤未记录完成结果",
    });
    expect(third).toMatchObject({ status: "incomplete", stateLabel: "已调整" });
  });

  it("says the plan record paused while a live run has a plan issue", () => {
    expect(researchPlanSteps(plan, true, true)[1]).toMatchObject({
      status: "pending",
      stateLabel: "未记录",
      text: "计划记录已暂停；研究仍在执行，详见执行记录",
    });
  });
});
