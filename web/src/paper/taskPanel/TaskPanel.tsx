import "../paper.css";
import "../../ui/quietButton.css";
import { useEffect, useId, useState } from "react";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import type { ResearchPlan, RunState, ToolActivity } from "../../runs/protocol/records";
import { ProgressEntryList, ToolActivityList } from "../../ui/agent/agentPieces";
import { formatDuration } from "../../ui/formatters";
import { useRunHistory, type ReadRunHistory } from "../../ui/agent/useRunHistory";
import { TaskStateIcon } from "./TaskStateIcon";
import { researchPlanSteps, taskStateLabels, type TaskPanelModel, type TaskPanelStep } from "./taskPanelModel";
import { readExpanded, writeExpanded } from "./taskPanelStorage";

export interface TaskPanelProps {
  model: TaskPanelModel;
  runtime: { readRunHistory: ReadRunHistory };
  activity: ConversationActivity | null;
  onOpenPaper: () => void;
  onOpenChapters?: () => void;
  onOpenFiles: () => void;
  fileCount: number;
  actionLabel?: string | null;
  actionDisabled?: boolean;
  onAction?: () => void;
}

interface Records {
  progressEntries: string[];
  tools: ToolActivity[];
  researchPlan: ResearchPlan | null;
  researchPlanIssue: string | null;
  planChanges: string[];
}

function recordsOf(live: ConversationActivity | null, history: RunState | null): Records | null {
  if (live) return live;
  if (!history) return null;
  return {
    progressEntries: history.progressEntries,
    tools: history.toolActivities,
    researchPlan: history.researchPlan,
    researchPlanIssue: history.researchPlanIssue,
    planChanges: history.planChanges,
  };
}

function elapsedText(model: TaskPanelModel, now: number): string {
  const start = model.queuedAt ?? model.startedAt;
  const end = model.finishedAt ? Date.parse(model.finishedAt) : now;
  const duration = start ? formatDuration(end - Date.parse(start)) : null;
  if (duration === null) return model.status === "queued" || model.status === "pending" ? "等待开始" : "耗时未记录";
  if (model.queuedAt) return `已等待 ${duration}`;
  return model.running ? `已运行 ${duration}` : `用时 ${duration}`;
}

export function TaskPanel({
  model,
  runtime,
  activity,
  onOpenPaper,
  onOpenChapters,
  onOpenFiles,
  fileCount,
  actionLabel,
  actionDisabled,
  onAction,
}: TaskPanelProps) {
  const [expanded, setExpanded] = useState(() => readExpanded(model.id, model.running));
  const [now, setNow] = useState(() => Date.now());
  const [retry, setRetry] = useState(0);
  const bodyId = useId();

  useEffect(() => {
    if (!model.running) return undefined;
    setNow(Date.now());
    const timer = window.setInterval(() => setNow(Date.now()), 1_000);
    return () => window.clearInterval(timer);
  }, [model.running]);

  const toggle = () => {
    setExpanded((value) => {
      writeExpanded(model.id, !value);
      return !value;
    });
  };

  const run = model.run;
  const live = activity && run && activity.runId === run.run_id ? activity : null;
  const history = useRunHistory(
    runtime.readRunHistory,
    run?.run_id ?? null,
    run?.last_event_seq ?? null,
    expanded && !live && run !== null,
    retry,
  );
  const records = recordsOf(live, history?.state ?? null);
  const runLive = run?.status === "running" || run?.status === "queued";
  const plan = records?.researchPlan ?? null;
  const planIssue = records?.researchPlanIssue ?? null;
  const research = model.kind === "research";
  const planSteps = plan ? researchPlanSteps(plan, runLive, planIssue !== null) : [];
  const steps: TaskPanelStep[] =
    research && plan ? model.steps.flatMap((step) => (step.id === "research" ? planSteps : [step])) : model.steps;
  const planOpen =
    !runLive && (planIssue !== null || (plan?.steps.some((step) => step.status !== "completed") ?? false));
  const icon = research && planOpen ? "incomplete" : model.status;
  const label =
    research && planOpen && model.status === "completed"
      ? planIssue !== null
        ? "研究已结束，计划记录未完成"
        : "研究已结束，部分步骤未记录完成"
      : model.label;
  const planDone = plan
    ? `研究步骤 · 已记录完成 ${plan.steps.filter((step) => step.status === "completed").length}/${plan.steps.length}`
    : "";
  const bodyTitle =
    research && plan
      ? planDone
      : model.kind === "image"
        ? "图片任务"
        : model.kind === "operations"
          ? "执行步骤"
          : research
            ? "任务进度"
            : "论文步骤";

  const hasRecords =
    records !== null &&
    (records.progressEntries.length > 0 ||
      records.tools.length > 0 ||
      records.planChanges.length > 0 ||
      plan !== null ||
      planIssue !== null);
  const recordsBody = (
    <>
      {!research && plan && (
        <>
          <p className="task-panel-meta">{planDone}</p>
          <StepList steps={planSteps} />
        </>
      )}
      {planIssue !== null && (
        <p className="task-panel-error" role="alert">
          {runLive ? planIssue : "本轮计划更新未完成，已记录的步骤与研究结果保留。"}
        </p>
      )}
      {research && !plan && planIssue === null && hasRecords && (
        <p className="task-panel-hint">
          {runLive ? "尚未记录研究步骤，当前显示执行阶段。" : "本次研究未记录逐项计划，可查看已保存的执行记录。"}
        </p>
      )}
      {records && records.planChanges.length > 0 && (
        <details className="task-panel-records">
          <summary>计划更新记录</summary>
          <ProgressEntryList entries={records.planChanges} />
        </details>
      )}
      {records && (records.progressEntries.length > 0 || records.tools.length > 0) && (
        <details className="task-panel-records">
          <summary>研究执行记录</summary>
          <ProgressEntryList entries={records.progressEntries} />
          <ToolActivityList tools={records.tools} terminal={!runLive} />
        </details>
      )}
      {history?.error && (
        <p className="task-panel-error">
          过程暂时无法读取{" "}
          <button type="button" onClick={() => setRetry((value) => value + 1)}>
            重试
          </button>
        </p>
      )}
    </>
  );
  const showResults = model.hasPaper || onOpenChapters !== undefined || fileCount > 0;

  return (
    <section className="task-panel" aria-label="任务进度" data-collapsed={expanded ? undefined : "true"}>
      <div className="task-panel-heading" data-onboarding-target="progress">
        <button
          type="button"
          className="task-panel-toggle"
          aria-expanded={expanded}
          aria-controls={bodyId}
          onClick={toggle}
        >
          <TaskStateIcon state={icon} />
          <strong>{label}</strong>
          <span className="task-panel-summary" title={model.text}>
            {model.text}
          </span>
          <span className="task-panel-chevron" aria-hidden="true">
            ⌃
          </span>
          <span className="task-panel-sr">{expanded ? "收起任务详情" : "展开任务详情"}</span>
        </button>
        {actionLabel && (
          <button type="button" className="task-panel-action" disabled={actionDisabled} onClick={onAction}>
            {actionLabel}
          </button>
        )}
      </div>
      {expanded && (
        <div className="task-panel-body" id={bodyId}>
          <p className="task-panel-meta">
            <span>{bodyTitle}</span>
            <span className="task-panel-time">{elapsedText(model, now)}</span>
          </p>
          <StepList steps={steps} />
          {research
            ? recordsBody
            : model.kind !== "image" &&
              run && (
                <details className="task-panel-records">
                  <summary>
                    {model.kind === "operations" ? "执行记录" : "之前的研究记录"}
                    {planIssue !== null ? " · 计划记录未完成" : ""}
                  </summary>
                  {recordsBody}
                </details>
              )}
          {showResults && (
            <div className="task-panel-results">
              {model.hasPaper ? (
                <button type="button" className="quiet-button" onClick={onOpenPaper}>
                  查看论文与导出
                </button>
              ) : (
                onOpenChapters && (
                  <button type="button" className="quiet-button" onClick={onOpenChapters}>
                    查看论文章节
                  </button>
                )
              )}
              {fileCount > 0 && (
                <button type="button" className="quiet-button" onClick={onOpenFiles}>
                  查看文件 {fileCount}
                </button>
              )}
            </div>
          )}
          {model.running && <p className="task-panel-hint">任务可能需要一些时间，可稍后回来查看。</p>}
        </div>
      )}
    </section>
  );
}

function StepList({ steps }: { steps: TaskPanelStep[] }) {
  return (
    <ol className="task-panel-steps">
      {steps.map((step) => (
        <li key={step.id} data-active={step.status === "active" ? "true" : undefined}>
          <TaskStateIcon state={step.status} />
          <div>
            <p className="task-panel-step-title">
              <strong>{step.label}</strong> <span>{step.stateLabel ?? taskStateLabels[step.status]}</span>
            </p>
            {step.text && <p className="task-panel-step-text">{step.text}</p>}
            {step.details && step.details.length > 0 && (
              <details>
                <summary>{step.detailsLabel ?? "查看章节安排"}</summary>
                <ul>
                  {step.details.map((detail, i) => (
                    <li key={i}>{detail}</li>
                  ))}
                </ul>
              </details>
            )}
            {step.chapters && step.chapters.length > 0 && (
              <details>
                <summary>查看章节状态</summary>
                <ul className="task-panel-chapters">
                  {step.chapters.map((chapter) => (
                    <li key={chapter.key}>
                      {chapter.status ? (
                        <TaskStateIcon state={chapter.status} />
                      ) : (
                        <span className="task-chapter-system">—</span>
                      )}
                      <span>
                        {chapter.title}
                        {chapter.reason && <small>{chapter.reason}</small>}
                      </span>
                      <span>{chapter.label}</span>
                    </li>
                  ))}
                </ul>
              </details>
            )}
          </div>
        </li>
      ))}
    </ol>
  );
}
