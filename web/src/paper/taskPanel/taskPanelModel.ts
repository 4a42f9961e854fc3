import { compareInstants } from "../../lib/instants";
import type { ConversationDetail, ResearchPlan, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { PaperSnapshot } from "../paperRuntime";
import { buildChapterPlan, paperStatusSummary } from "../paperViewModels";
import { ACTIVE_COMMAND_PHASES, isActiveJobStatus } from "../progressRules";

export type TaskState =
  "pending" | "active" | "completed" | "partial" | "incomplete" | "failed" | "queued" | "cancelled";

export const taskStateLabels: Readonly<Record<TaskState, string>> = Object.freeze({
  pending: "未开始",
  active: "进行中",
  completed: "已完成",
  partial: "部分已保存",
  incomplete: "未完成",
  failed: "未完成",
  queued: "排队中",
  cancelled: "已停止",
});

export interface TaskPanelChapter {
  key: string;
  title: string;
  status: TaskState | null;
  label: string;
  reason?: string;
}

export interface TaskPanelStep {
  id: string;
  label: string;
  text: string;
  status: TaskState;
  stateLabel?: string;
  details?: string[];
  detailsLabel?: string;
  chapters?: TaskPanelChapter[];
}

export interface TaskPanelModel {
  id: string;
  kind: "operations" | "paper" | "image" | "research";
  label: string;
  text: string;
  status: TaskState;
  steps: TaskPanelStep[];
  startedAt: string | null;
  finishedAt: string | null;
  queuedAt: string | null;
  running: boolean;
  run: RunRecord | null;
  hasPaper: boolean;
  cancelJobId: string | null;
}

/** The live activity of a conversation as the panel reads it. */
export interface TaskPanelActivity {
  runId: string | null;
  stage: string | null;
  statusText: string | null;
}

/** The clarification request as the panel reads it. */
export interface TaskPanelRequest {
  request_id: string;
  status: string;
  task_id: string | null;
  decision: { action?: unknown } | null;
}

const PAPER_ACTIONS = new Set(["research_then_paper", "paper_create", "paper_edit", "paper_continue"]);
const TERMINAL_TASK = new Set(["succeeded", "failed", "cancelled"]);

function operationState(status: string): { status: TaskState; stateLabel?: string } {
  switch (status) {
    case "succeeded":
      return { status: "completed" };
    case "failed":
      return { status: "incomplete" };
    case "cancelled":
      return { status: "cancelled" };
    case "running":
    case "finalizing":
    case "cancel_requested":
      return { status: "active" };
    case "awaiting_balance":
      return { status: "pending", stateLabel: "余额不足" };
    case "awaiting_usage":
      return { status: "pending", stateLabel: "费用核算中" };
    default:
      return { status: "pending" };
  }
}

/** A sentence that another clause follows after "；": its own closing mark goes. */
function clause(text: string): string {
  return text.replace(/[。．.！!？?；;]+\s*$/u, "");
}

/** A finished task's plan step: still "running" means it never finished, not that it goes on. */
function finishedOperationState(status: string, taskStatus: string): { status: TaskState; stateLabel?: string } {
  const state = operationState(status);
  if (state.status !== "active") return state;
  return { status: taskStatus === "cancelled" ? "cancelled" : "incomplete" };
}

/** The summary of a finished task: its live status text would read as if it were still working. */
function finishedOperationsText(task: TaskRecord): string {
  if (task.status === "succeeded") return "";
  if (task.status === "cancelled") return "本次生成已手动结束";
  const error = typeof task.error_message === "string" ? task.error_message.trim() : "";
  return error === "" ? "任务执行失败" : error;
}

export function buildTaskPanelModel(
  conversation: ConversationDetail | null | undefined,
  activity: TaskPanelActivity | null | undefined,
  paperSnapshot: PaperSnapshot,
  request: TaskPanelRequest | null | undefined,
  taskId: string | null | undefined,
): TaskPanelModel | null {
  if (!conversation) return null;
  const interestId = taskId ?? request?.task_id ?? null;
  const interest =
    interestId !== null ? (conversation.tasks.find((task) => task.task_id === interestId) ?? null) : null;
  const action = request?.decision?.action;
  const finishedPaperRequest =
    request?.status === "completed" && (action === "paper_create" || action === "paper_continue");
  if (request && !interest && !finishedPaperRequest) return null;
  // A run being sent is not known yet: the previous run's panel must not stand in for it.
  if (!request && activity && !activity.runId) return null;

  let run: RunRecord | null = null;
  if (request) run = interest ? (conversation.runs.find((item) => item.run_id === interest.run_id) ?? null) : null;
  else if (activity?.runId) run = conversation.runs.find((item) => item.run_id === activity.runId) ?? null;
  else run = [...conversation.runs].sort((a, b) => compareInstants(b.created_at, a.created_at))[0] ?? null;
  if (interest && !run) return null;
  const live = activity && run && activity.runId === run.run_id ? activity : null;
  const runTask: TaskRecord | null = run
    ? (conversation.tasks.find((task) => task.run_id === run.run_id) ?? null)
    : null;
  const workspace = paperSnapshot.conversationId === conversation.id ? paperSnapshot.workspace : null;
  const project = workspace?.project ?? null;
  const job = workspace?.latest_auto_draft_job ?? null;
  const hasPaper = !!workspace?.latest_artifact;

  let operations: TaskPanelModel | null = null;
  if (run && runTask?.plan_steps && runTask.plan_steps.length > 0) {
    const livePlan = !TERMINAL_TASK.has(runTask.status);
    operations = {
      id: `run:${run.run_id}`,
      kind: "operations",
      label: livePlan ? "正在处理任务" : runTask.status === "succeeded" ? "任务已完成" : "本次任务未完成",
      text: livePlan ? (runTask.latest_status_text ?? "") : finishedOperationsText(runTask),
      status: livePlan
        ? "active"
        : runTask.status === "succeeded"
          ? "completed"
          : runTask.status === "cancelled"
            ? "cancelled"
            : "incomplete",
      steps: runTask.plan_steps.map((step) => ({
        id: `operation-${step.number}`,
        label: step.summary,
        text: "",
        ...(livePlan ? operationState(step.status) : finishedOperationState(step.status, runTask.status)),
      })),
      startedAt: runTask.started_at ?? run.started_at,
      finishedAt: runTask.finished_at,
      queuedAt: null,
      running: livePlan,
      run,
      hasPaper,
      cancelJobId: null,
    };
    // A live operation owns the panel; a finished one yields to paper work that came after it.
    if (livePlan) return operations;
  }

  const ownTask = !!request && !!interest && !!runTask && interest.task_id === runTask.task_id;
  const paperRequest =
    (ownTask || finishedPaperRequest) && typeof action === "string" && PAPER_ACTIONS.has(action) ? request! : null;
  if (workspace && project) {
    const phase = workspace.active_paper_command_phase;
    const handoffPending = workspace.chapter_handoff_pending === true && !workspace.chapter_handoff_error;
    const paperBusy =
      isActiveJobStatus(job?.status) || handoffPending || workspace.organization_job_active === true || !!phase;
    const researchStopped =
      ownTask && runTask?.task_kind === "research" && (run?.status === "failed" || run?.status === "cancelled");
    const jobAfterRun =
      !!run &&
      !!job &&
      isActiveJobStatus(job.status) &&
      !!job.created_at &&
      compareInstants(job.created_at, run.created_at) >= 0;
    const runNewer =
      !!run &&
      (job?.created_at
        ? compareInstants(run.created_at, job.created_at) > 0
        : job
          ? true
          : compareInstants(run.created_at, project.created_at) > 0);
    const build =
      (!request || paperRequest) &&
      !(researchStopped && !jobAfterRun) &&
      ((paperBusy && !live) ||
        (!live && !runNewer) ||
        phase === "research_pending" ||
        runTask?.task_kind === "paper_conversation" ||
        (!!paperRequest && !live) ||
        (!!workspace.chapter_handoff_error && !live));
    if (build) return paperModel(paperSnapshot, run, runTask, ownTask, paperRequest, !!live);
  }
  if (operations) return operations;

  if (run && runTask?.task_kind === "image_generation") {
    const queued = run.status === "queued";
    const done = run.status === "completed";
    const failed = run.status === "failed" || run.status === "cancelled";
    return {
      id: `run:${run.run_id}`,
      kind: "image",
      label: queued ? "图片排队中" : done ? "图片已生成" : failed ? "图片未生成" : "正在生成图片",
      text: runTask.latest_status_text ?? "完成后可预览或下载图片",
      status: queued ? "queued" : done ? "completed" : failed ? "incomplete" : "active",
      steps: [],
      startedAt: run.started_at,
      finishedAt: run.finished_at,
      queuedAt: queued ? run.created_at : null,
      running: queued || run.status === "running",
      run,
      hasPaper,
      cancelJobId: null,
    };
  }
  if (!run || runTask?.task_kind !== "research") return null;

  const delivery = runTask.delivery_status;
  if (delivery === "awaiting_balance" || delivery === "awaiting_usage") {
    return {
      id: `run:${run.run_id}`,
      kind: "research",
      label: "研究已完成",
      text:
        delivery === "awaiting_balance"
          ? "结果已生成，余额不足，充值后可查看。"
          : "结果已生成，费用核算中，请稍后查看。",
      status: "completed",
      steps: [],
      startedAt: run.started_at,
      finishedAt: run.finished_at,
      queuedAt: null,
      running: false,
      run,
      hasPaper,
      cancelJobId: null,
    };
  }
  const queued = run.status === "queued";
  const liveRun = queued || run.status === "running";
  const done = run.status === "completed";
  const failed = run.status === "failed" || run.status === "cancelled";
  const finalizing = live?.stage === "finalizing" || runTask.phase === "finalizing";
  return {
    id: ownTask ? `request:${request!.request_id}` : `run:${run.run_id}`,
    kind: "research",
    label: queued ? "任务排队中" : done ? "研究已结束" : failed ? "任务未完成" : "研究进行中",
    text: queued
      ? "等待执行，尚未开始"
      : failed
        ? (runTask.error_message ?? "已保存内容可以继续查看")
        : done
          ? "研究过程与成果已保留"
          : (live?.statusText ?? runTask.latest_status_text ?? "正在处理任务"),
    status: queued ? "queued" : done ? "completed" : failed ? "incomplete" : "active",
    steps: [
      { id: "accepted", label: "接受任务", text: "任务已登记", status: "completed" },
      {
        id: "research",
        label: "研究与分析",
        text: queued ? "等待开始" : "详细执行记录见下方",
        status: queued ? "pending" : done || finalizing ? "completed" : failed ? "incomplete" : "active",
      },
      {
        id: "delivery",
        label: "整理与保存成果",
        text: done ? "回复已保存" : "完成后可查看成果",
        status: done ? "completed" : failed ? "incomplete" : finalizing ? "active" : "pending",
      },
    ],
    startedAt: run.started_at,
    finishedAt: run.finished_at,
    queuedAt: queued ? run.created_at : null,
    running: liveRun,
    run,
    hasPaper,
    cancelJobId: null,
  };
}

function paperModel(
  snapshot: PaperSnapshot,
  run: RunRecord | null,
  runTask: TaskRecord | null,
  ownTask: boolean,
  paperRequest: TaskPanelRequest | null,
  liveActivity: boolean,
): TaskPanelModel {
  const workspace = snapshot.workspace!;
  const project = workspace.project!;
  const job = workspace.latest_auto_draft_job;
  const artifact = workspace.latest_artifact;
  const hasPaper = !!artifact;
  const phase = workspace.active_paper_command_phase;
  const handoffPending = workspace.chapter_handoff_pending === true && !workspace.chapter_handoff_error;
  const queued = job?.status === "pending";
  const closing = workspace.organization_job_active === true && job?.status === "cancelled";
  const running =
    handoffPending ||
    workspace.organization_job_active === true ||
    queued ||
    job?.status === "running" ||
    job?.status === "cancel_requested" ||
    (typeof phase === "string" && ACTIVE_COMMAND_PHASES.has(phase));
  const stopped = !running && job?.status === "cancelled";
  const stopping = running && (closing || snapshot.cancelling || job?.status === "cancel_requested");
  const stopText = closing
    ? "材料整理正在收尾，完成后可继续撰写章节"
    : job?.status === "cancel_requested"
      ? "停止请求已受理，等待执行端确认"
      : "正在提交停止请求";

  let steps: TaskPanelStep[];
  if (closing) steps = [{ id: "materials", label: "研究材料", text: stopText, status: "active" }];
  else if (workspace.chapter_handoff_error)
    steps = [{ id: "materials", label: "研究结果", text: workspace.chapter_handoff_error.message, status: "failed" }];
  else if (handoffPending)
    steps = [{ id: "materials", label: "研究结果", text: "研究结果已保存，正在交接章节写作", status: "active" }];
  else
    steps = (snapshot.progress?.stages ?? []).map((stage) => ({
      id: stage.id,
      label: stage.label,
      text: stage.text,
      status: stage.status,
    }));
  steps = steps.map((step) => {
    let next: TaskPanelStep =
      step.status === "failed" ? { ...step, status: stopped ? "cancelled" : "incomplete" } : step;
    if (stopping && next.status === "active") next = { ...next, stateLabel: "正在停止", text: stopText };
    return next;
  });

  const c = job?.completed_sections ?? 0;
  const t = job?.total_sections ?? 0;
  const partialWriting = job?.operation_type === "draft_sections" && job.status === "succeeded" && c < t;
  const plan = buildChapterPlan(project, snapshot, liveActivity);
  const unwrittenReasons = job?.checkpoint?.unwritten_chapters ?? {};
  steps = steps.map((step) => {
    if (step.id !== "drafting") return step;
    const chapters = plan.sections.map((section): TaskPanelChapter => {
      const key = section.section_key;
      const role = plan.role(section);
      const base = { key, title: section.title };
      if (key === "references" || role === "system") return { ...base, status: null, label: "系统汇总" };
      const saved = plan.saved(key);
      if (plan.isWriting(key)) return { ...base, status: "active", label: saved ? "正在更新" : "正在写作" };
      if (saved)
        return { ...base, status: "completed", label: role === "template_text" ? "已保存 · 通用初稿" : "已保存" };
      const entry = Object.hasOwn(unwrittenReasons, key)
        ? (unwrittenReasons as Record<string, unknown>)[key]
        : undefined;
      const rawReason =
        typeof entry === "object" && entry !== null ? (entry as { reason?: unknown }).reason : undefined;
      const reason = typeof rawReason === "string" ? rawReason : undefined;
      const withReason = reason !== undefined ? { reason } : {};
      if (plan.needsUserMaterial(section) || role === "personal")
        return { ...base, status: "pending", label: "待补本人材料", ...withReason };
      if (reason !== undefined) return { ...base, status: "pending", label: "保留空白", reason };
      if (role === "template_text") return { ...base, status: null, label: "模板内容" };
      return { ...base, status: "pending", label: "尚未撰写" };
    });
    let next: TaskPanelStep = { ...step, chapters };
    if (job && t > 0 && (running || stopped) && !queued) {
      const currentKey = job.current_section_key;
      const current = currentKey
        ? ` · ${plan.sections.find((section) => section.section_key === currentKey)?.title ?? "正在写作"}`
        : "";
      next = { ...next, text: `已保存 ${c}/${t} 章${current}` };
    }
    if (partialWriting) {
      next = {
        ...next,
        status: c >= 1 ? "partial" : "pending",
        stateLabel: c >= 1 ? "部分已保存" : "保留空白",
        text: `本轮已保存 ${c}/${t} 章；未写入的章节需补充本人材料`,
      };
    }
    return next;
  });
  const bibliographyIncomplete = artifact?.bibliography_status === "incomplete";
  if (bibliographyIncomplete) {
    steps = steps.map((step) =>
      step.id === "proofreading" && (!running || step.status === "completed")
        ? { ...step, status: "incomplete", text: "正文已保存，部分引用尚未完成核验" }
        : step,
    );
  }

  const failedJob = !running && job?.status === "failed";
  const failedText = job?.last_error_message || "本次处理未完成";
  const summary = paperStatusSummary(snapshot);
  const label = stopping
    ? "论文正在停止"
    : stopped
      ? "论文生成已停止"
      : failedJob
        ? "本次论文更新未完成"
        : partialWriting && c >= 1
          ? "章节已保存，部分待补材料"
          : (summary?.label ??
            (hasPaper && bibliographyIncomplete ? "正文已保存" : hasPaper ? "论文已生成" : "论文任务"));
  const text = stopping
    ? `${stopText}；已保存结果会保留`
    : stopped
      ? `本次任务已停止${c > 0 ? `，已保存 ${c}/${t} 章` : ""}${hasPaper ? "；已保存的正文仍可查看" : "；研究记录和已保存结果保留"}`
      : failedJob
        ? hasPaper
          ? `${clause(failedText)}；已保存的正文仍可查看`
          : failedText
        : (summary?.text ??
          (hasPaper && bibliographyIncomplete
            ? "部分引用未完成，可查看已保存正文"
            : hasPaper
              ? "可以查看正文或导出 Word"
              : "等待下一步"));
  const status: TaskState = stopping
    ? "active"
    : stopped
      ? "cancelled"
      : queued
        ? "queued"
        : running
          ? "active"
          : failedJob || summary?.tone === "failed"
            ? "incomplete"
            : partialWriting
              ? c >= 1
                ? "partial"
                : "pending"
              : job?.operation_type === "draft_sections" && job.status === "succeeded"
                ? "completed"
                : hasPaper && bibliographyIncomplete
                  ? "incomplete"
                  : hasPaper
                    ? "completed"
                    : "pending";
  return {
    id: paperRequest ? `request:${paperRequest.request_id}` : `paper:${project.project_id}:${job?.job_id ?? "outline"}`,
    kind: "paper",
    label,
    text,
    status,
    steps,
    startedAt: job?.started_at ?? null,
    finishedAt: running ? null : (job?.completed_at ?? null),
    queuedAt: queued ? (job?.created_at ?? null) : null,
    running,
    run: ownTask && runTask?.task_kind === "research" ? run : null,
    hasPaper,
    cancelJobId: job && isActiveJobStatus(job.status) ? job.job_id : null,
  };
}

/** The panel steps of a research plan. */
export function researchPlanSteps(plan: ResearchPlan, live: boolean, issue: boolean): TaskPanelStep[] {
  return plan.steps.map((step) => {
    const open = step.status === "pending" || step.status === "active";
    const status: TaskState =
      step.status === "skipped" || (!live && step.status === "active")
        ? "incomplete"
        : live && issue && open
          ? "pending"
          : step.status;
    const stateLabel =
      live && issue && open
        ? "未记录"
        : step.status === "skipped"
          ? "已调整"
          : !live && open
            ? "未记录完成"
            : undefined;
    const text =
      step.result_summary !== ""
        ? step.result_summary
        : live && issue && open
          ? "计划记录已暂停；研究仍在执行，详见执行记录"
          : step.status === "pending" && live
            ? "尚未开始"
            : step.status === "pending"
              ? "本轮未记录此步骤的完成情况"
              : live
                ? "正在开展此项研究"
                : "本轮已结束，此步骤未记录完成结果";
    const cited = step.tool_call_ids.length;
    return {
      id: `research:${step.step_id}`,
      label: step.title,
      text,
      status,
      ...(stateLabel ? { stateLabel } : {}),
      ...(cited > 0
        ? {
            details: [`结果摘要关联了本次研究的 ${cited} 条工具观察；不代表相关科学结论已经证实。`],
            detailsLabel: "查看记录依据",
          }
        : {}),
    };
  });
}

/** What the chat's task panel follows: the current request and the id of its task, when there is one. */
export interface TaskPanelSubject {
  request: TaskPanelRequest | null;
  taskId: string | null;
}

/**
 * The panel of the current request's task. A run streams before its task record is read, and another run
 * may be followed than the request's: then the live run's panel stands in, so the run keeps its "停止".
 */
export function buildCurrentTaskPanelModel(
  conversation: ConversationDetail | null | undefined,
  activity: TaskPanelActivity | null | undefined,
  paperSnapshot: PaperSnapshot,
  subject: TaskPanelSubject,
): TaskPanelModel | null {
  const own = buildTaskPanelModel(conversation, activity, paperSnapshot, subject.request, subject.taskId);
  const liveRunId = activity?.runId ?? null;
  if (subject.request === null || liveRunId === null) return own;
  if (own && (own.run === null ? own.kind === "paper" : own.run.run_id === liveRunId)) return own;
  return buildTaskPanelModel(conversation, activity, paperSnapshot, null, null);
}
