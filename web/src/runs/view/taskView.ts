import { AgentProtocolError } from "../protocol/errors";
import { TASK_KINDS, TASK_STATUSES, TERMINAL_REASONS, type TaskRecord, type TaskStatus } from "../protocol/records";
import type { FailureCard, FailureKind, TaskView } from "./types";

const ACTIVE: readonly TaskStatus[] = ["pending", "running", "finalizing", "cancel_requested"];

// A Map, not an object: a phase the service names like an object member ("constructor") finds nothing.
const PHASE_TEXT: ReadonlyMap<string, string> = new Map([
  ["queued", "已收到任务，正在准备分析"],
  ["initializing", "正在初始化"],
  ["preparing", "正在初始化"],
  ["attachment", "正在读取附件"],
  ["reasoning", "正在分析"],
  ["tool", "正在执行分析步骤"],
  ["finalizing", "正在整理最终回复"],
  ["completed", "任务已完成"],
  ["error", "任务执行失败"],
  ["cancelled", "本次生成已手动结束"],
]);

const STATUS_TEXT: Record<TaskStatus, string> = {
  pending: "已收到任务，正在准备分析",
  running: "正在分析",
  finalizing: "正在整理最终回复",
  cancel_requested: "正在结束当前生成",
  succeeded: "任务已完成",
  failed: "任务执行失败",
  cancelled: "本次生成已手动结束",
};

const ACTIVE_HINT = "复杂任务可能需要几分钟，可以稍后回来查看";

type FailureTemplate = Omit<FailureCard, "reason"> & { defaultReason: string };

const RETRY_LATER = "可以稍后重试，或缩小任务范围后重新生成。";
const NARROW_SCOPE = "可以缩小任务范围后重新生成。";

function template(kind: FailureKind, title: string, defaultReason: string, suggestion: string): FailureTemplate {
  return { kind, title, defaultReason, suggestion };
}

const STEP_FAILED = template(
  "failed",
  "本次任务未完成",
  "当前步骤未能完成，原文件与已完成结果已保留。",
  "请根据提示确认输入或当前版本后继续。",
);
const PRECHECK = template(
  "file_precheck",
  "文件检查未通过",
  "文件未通过任务执行前检查。",
  "请根据错误说明检查文件后重新上传。",
);
const WORKER_LOST = template(
  "worker_lost",
  "任务执行中断",
  "执行进程已中断，本次任务未能完成。",
  "可以稍后重新生成；如果连续失败，再检查任务范围或输入内容。",
);
const UNKNOWN = template("failed", "这次分析没有完成", "任务执行过程中发生错误。", RETRY_LATER);

const FAILURES: Record<string, FailureTemplate> = {
  agent_timeout: template("timeout", "任务处理超时", "本次任务超过最大等待时间，已按失败收口。", NARROW_SCOPE),
  worker_lost: WORKER_LOST,
  worker_crashed: WORKER_LOST,
  attachment_ocr_failed: template(
    "ocr_blocked",
    "图片文字识别不足",
    "当前附件未能提取到足够可靠的文字。",
    "请上传更清晰的报告图片、原始 PDF/表格文件，或手动输入关键指标。",
  ),
  empty_result: template("empty_result", "这次分析没有完成", "本次任务没有产出可展示的有效结果。", NARROW_SCOPE),
  model_error: template("model_error", "这次分析没有完成", "模型服务暂时不可用。", RETRY_LATER),
  skill_error: template("failed", "工具执行未完成", "本次工具处理未完成。", "请检查输入文件或调整要求后重新生成。"),
  document_delivery_rejected: STEP_FAILED,
  plan_input_conflict: STEP_FAILED,
  paper_step_failed: STEP_FAILED,
  paper_handoff_failed: STEP_FAILED,
  file_precheck_required: PRECHECK,
  file_precheck_failed: PRECHECK,
  insufficient_balance: template(
    "insufficient_balance",
    "余额不足",
    "当前余额不足，任务未能执行。",
    "请充值后重新生成。",
  ),
  unknown_error: UNKNOWN,
};

function isBlank(text: string | null | undefined): boolean {
  return typeof text !== "string" || text.trim() === "";
}

function checkTask(task: TaskRecord): void {
  if (!(TASK_KINDS as readonly unknown[]).includes(task.task_kind)) {
    throw new AgentProtocolError(
      "UNSUPPORTED_TASK_KIND",
      `Unsupported task kind: ${String(task.task_kind)}`,
      "task.task_kind",
      task.task_kind,
    );
  }
  if (!(TASK_STATUSES as readonly unknown[]).includes(task.status)) {
    throw new AgentProtocolError(
      "UNSUPPORTED_TASK_STATUS",
      `Unsupported task status: ${String(task.status)}`,
      "task.status",
      task.status,
    );
  }
  const reason = task.terminal_reason ?? null;
  if (reason !== null && !(TERMINAL_REASONS as readonly unknown[]).includes(reason)) {
    throw new AgentProtocolError(
      "UNSUPPORTED_TERMINAL_REASON",
      `Unsupported terminal reason: ${String(reason)}`,
      "task.terminal_reason",
      reason,
    );
  }
  if (reason === null) return;
  const invalid =
    ACTIVE.includes(task.status) ||
    (task.status === "succeeded" && reason !== "completed") ||
    (task.status === "cancelled" && reason !== "user_cancelled") ||
    (task.status === "failed" && (reason === "completed" || reason === "user_cancelled"));
  if (invalid) {
    const message =
      task.status === "failed"
        ? `terminal_reason=${reason} is invalid for a failed task`
        : `terminal_reason=${reason} is invalid for task status=${task.status}`;
    throw new AgentProtocolError("INVALID_TASK_TERMINAL_STATE", message, "task.terminal_reason", reason);
  }
}

function failureCard(task: TaskRecord): FailureCard {
  const reasonKey = task.terminal_reason ?? "unknown_error";
  const found = Object.hasOwn(FAILURES, reasonKey) ? FAILURES[reasonKey]! : UNKNOWN;
  const reason = isBlank(task.error_message) ? found.defaultReason : (task.error_message as string).trim();
  return { kind: found.kind, title: found.title, reason, suggestion: found.suggestion };
}

/** The status line of a task: queue position, the service's own text, then its phase or status. */
export function taskStatusText(task: TaskRecord): string {
  if (task.status === "pending" && typeof task.queued_ahead_count === "number") {
    return task.queued_ahead_count > 0
      ? `正在排队，前方约 ${task.queued_ahead_count} 个任务`
      : "正在排队，等待 Tesso Worker 领取";
  }
  const latest = typeof task.latest_status_text === "string" ? task.latest_status_text.trim() : "";
  if (latest !== "") return latest;
  const byPhase = typeof task.phase === "string" ? PHASE_TEXT.get(task.phase) : undefined;
  return byPhase ?? STATUS_TEXT[task.status];
}

export function buildTaskView(task: TaskRecord): TaskView {
  checkTask(task);
  const isActive = ACTIVE.includes(task.status);
  let terminalState: FailureCard | null = null;
  if (task.status === "cancelled") {
    terminalState = {
      kind: "cancelled",
      title: "生成已停止",
      reason: isBlank(task.error_message) ? "本次生成已中断。" : (task.error_message as string).trim(),
      suggestion: "如需继续，请重新发送或重新生成。",
    };
  } else if (task.status === "failed") {
    terminalState = failureCard(task);
  }
  return {
    status: task.status,
    isActive,
    isFinalizing: task.status === "finalizing" || task.phase === "finalizing",
    statusText: taskStatusText(task),
    statusHint: isActive && task.status !== "cancel_requested" ? ACTIVE_HINT : "",
    terminalState,
  };
}
