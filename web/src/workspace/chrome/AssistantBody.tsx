import "../../ui/pillButton.css";

import { useEffect, useMemo, useRef, useState } from "react";

import { AgentProtocolError } from "../../runs/protocol/errors";
import {
  isActiveRunStatus,
  type ConversationMessage,
  type ResearchPlan,
  type RunRecord,
  type TaskRecord,
} from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { buildReplyViewModel } from "../../runs/view/replyViewModel";
import type { ReplyViewModel } from "../../runs/view/types";
import { AgentMessageBody, type ReplyHistory } from "./AgentMessageBody";
import type { ReplyRowActions } from "./replyRowActions";
import { describeDuration } from "../../ui/formatters";
import type { ProcessEntry } from "./groupRequestProcess";
import { useNow } from "../../ui/useNow";
import { useRunHistory } from "../../ui/agent/useRunHistory";

export interface AssistantBodyProps {
  message: ConversationMessage;
  task: TaskRecord | null;
  run: RunRecord | null;
  activity: ConversationActivity | null;
  requestSummary?: string | null;
  processEntries: readonly ProcessEntry[];
  open: boolean;
  actions: Pick<ReplyRowActions, "toggleProgress" | "readRunHistory" | "selectAction" | "regenerate">;
}

function startedBy(record: { started_at?: string | null } | null, now: number): boolean {
  if (!record?.started_at) return false;
  const started = Date.parse(record.started_at);
  return !Number.isNaN(started) && started <= now;
}

function buildModel(
  message: ConversationMessage,
  task: TaskRecord | null,
): { model: ReplyViewModel | null; error: { title: string; message: string; code?: string } | null } {
  try {
    const retry = task?.retry_request;
    if (task && retry && retry.status === "failed" && !retry.task_id && retry.error_message) {
      // A regeneration that failed to start shows its own error on the reply it was meant to replace.
      return {
        model: buildReplyViewModel(
          { ...message, content: "" },
          { ...task, error_message: retry.error_message, terminal_reason: "model_error" },
        ),
        error: null,
      };
    }
    return { model: buildReplyViewModel(message, task), error: null };
  } catch (error) {
    if (error instanceof AgentProtocolError)
      return {
        model: null,
        error: { title: "回复协议无法解析", message: error.message || "发生了未知渲染错误。", code: error.code },
      };
    return {
      model: null,
      error: {
        title: "回复渲染失败",
        message: error instanceof Error && error.message ? error.message : "发生了未知渲染错误。",
      },
    };
  }
}

/** An assistant reply with its process section, durations, history replay and regeneration. */
export function AssistantBody({
  message,
  task,
  run,
  activity,
  requestSummary,
  processEntries,
  open,
  actions,
}: AssistantBodyProps) {
  const held = task?.delivery_status === "awaiting_balance" || task?.delivery_status === "awaiting_usage";
  const paused = task?.phase === "paper_balance_wait";
  const live = activity !== null && !held && !paused;
  const retry = task?.retry_request ?? null;
  const retryPending = retry !== null && !retry.task_id && retry.status !== "failed" && retry.status !== "cancelled";
  const durationRecord = task ?? run;

  const [retryCounter, setRetryCounter] = useState(0);
  const history = useRunHistory(
    actions.readRunHistory,
    run?.run_id ?? null,
    run?.last_event_seq ?? null,
    open && !live,
    retryCounter,
  );
  const historyFailed = history?.error !== null && history?.error !== undefined;

  // A terminal event ends the run's clock at once; its activity stays until the execution has settled.
  const counting = live && (run === null || isActiveRunStatus(run.status));
  const now = useNow(counting && startedBy(durationRecord, Date.now()));
  const label = paused ? "等待继续" : held ? "研究已完成" : describeDuration(durationRecord, counting, now);

  let introduction: string | null = null;
  if (paused) introduction = "论文已暂停，已保存生成进度。";
  else if (held) introduction = "研究已完成，结果已保存。";
  else if (requestSummary) introduction = requestSummary;
  else if (run) {
    if (historyFailed) introduction = "任务过程暂时无法读取，已保存的回复仍可查看。";
    else if (run.status === "completed") introduction = "本次任务已完成。";
    else if (run.status === "failed") introduction = "本次任务未完成。";
    else if (run.status === "cancelled") introduction = "本次任务已停止。";
    else introduction = history?.state?.statusText ?? "任务进度待同步。";
  }

  const plan = (message.research_plan ?? null) as ResearchPlan | null;
  const planIssue = typeof message.research_plan_issue === "string" ? message.research_plan_issue : null;
  const replyHistory: ReplyHistory | null =
    history?.state || plan || planIssue
      ? {
          entries: [...(history?.state?.progressEntries ?? []), ...(planIssue ? [planIssue] : [])],
          tools: history?.state?.toolActivities ?? [],
          researchPlan: plan ?? history?.state?.researchPlan ?? null,
        }
      : null;

  const { model, error } = useMemo(() => buildModel(message, task), [message, task]);

  const [regenerating, setRegenerating] = useState(false);
  const [regenerateError, setRegenerateError] = useState<string | null>(null);
  const busy = useRef(false);
  useEffect(() => setRegenerateError(null), [message.id, retry?.request_id]);

  if (retryPending) {
    return (
      <p className="agent-retry-pending">
        {retry!.status === "waiting" ? "等待补充信息后继续生成。" : "正在准备重新生成…"}
      </p>
    );
  }

  const regenerate = task
    ? () => {
        if (busy.current) return;
        busy.current = true;
        setRegenerating(true);
        setRegenerateError(null);
        actions
          .regenerate(task)
          .catch((failure: unknown) =>
            setRegenerateError(
              failure instanceof Error && failure.message ? failure.message : "重新生成未能开始，请稍后重试。",
            ),
          )
          .finally(() => {
            busy.current = false;
            setRegenerating(false);
          });
      }
    : undefined;

  const status = model?.task?.status;
  return (
    <>
      <AgentMessageBody
        activity={held || paused ? null : activity}
        label={label}
        open={open}
        onToggle={() => actions.toggleProgress(message.id)}
        introduction={introduction}
        details={processEntries}
        history={replyHistory}
        viewModel={model}
        error={error}
        actionsDisabled={live || regenerating}
        onSelectAction={actions.selectAction}
        regenerationOffered={status === "failed" || status === "cancelled"}
        onRegenerate={regenerate}
        regenerating={regenerating}
        processFooter={
          open && historyFailed ? (
            <button
              type="button"
              className="pill-button agent-history-retry"
              onClick={() => setRetryCounter((n) => n + 1)}
            >
              重试读取过程
            </button>
          ) : undefined
        }
      />
      {regenerateError && (
        <p className="agent-regenerate-error" role="alert">
          {regenerateError}
        </p>
      )}
    </>
  );
}
