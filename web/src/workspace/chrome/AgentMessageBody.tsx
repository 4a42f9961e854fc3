import "../../ui/pillButton.css";

import type { ReactNode } from "react";

import type { ResearchPlan, ToolActivity } from "../../runs/protocol/records";
import type { ReplyViewModel, SuggestedAction } from "../../runs/view/types";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { AgentMarkdown } from "../../ui/markdown/AgentMarkdown";
import {
  AgentActivitySection,
  AgentErrorCard,
  ProgressEntryList,
  SuggestedActionGroup,
  ToolActivityList,
} from "../../ui/agent/agentPieces";
import type { ProcessEntry } from "./groupRequestProcess";

const STEP_STATE: Record<string, string> = {
  pending: "未开始",
  active: "未记录完成",
  completed: "已完成",
  incomplete: "未完成",
  skipped: "已调整",
};

export interface ReplyHistory {
  entries: string[];
  tools: ToolActivity[];
  researchPlan: ResearchPlan | null;
}

export interface AgentMessageBodyProps {
  activity: ConversationActivity | null;
  label: string;
  open: boolean;
  onToggle: () => void;
  introduction: string | null;
  details: readonly ProcessEntry[];
  history: ReplyHistory | null;
  viewModel: ReplyViewModel | null;
  error: { title: string; message: string; code?: string } | null;
  actionsDisabled: boolean;
  onSelectAction: (action: SuggestedAction) => void;
  regenerationOffered: boolean;
  onRegenerate?: () => void;
  regenerating: boolean;
  /** Under the process section while it is open (the history's retry button). */
  processFooter?: ReactNode;
}

function Details({ details }: { details: readonly ProcessEntry[] }) {
  if (details.length === 0) return null;
  return (
    <ol className="agent-process-details" aria-label="已回答的问题">
      {details.map((entry, i) => (
        <li key={i}>
          <span className="agent-process-q">提问</span> {entry.question}
          <br />
          <span className="agent-process-a">回答</span> {entry.answer}
        </li>
      ))}
    </ol>
  );
}

function ResearchPlanDisclosure({ plan }: { plan: ResearchPlan }) {
  return (
    <details className="agent-research-plan">
      <summary>查看本次研究计划与结果</summary>
      <ol>
        {plan.steps.map((step) => (
          <li key={step.step_id}>
            <span>{`${step.title} · ${STEP_STATE[step.status] ?? step.status}`}</span>
            {step.result_summary.trim() !== "" && <p>{step.result_summary}</p>}
          </li>
        ))}
      </ol>
    </details>
  );
}

/** The reply itself: the process section, then the blocks of the view model, then "重新生成". */
export function AgentMessageBody(props: AgentMessageBodyProps) {
  const { activity, label, open, onToggle, introduction, details, history, viewModel, error } = props;
  if (error || !viewModel) {
    return (
      <>
        {details.length > 0 && (
          <AgentActivitySection label={label} open={open} onToggle={onToggle}>
            <Details details={details} />
          </AgentActivitySection>
        )}
        {error && <AgentErrorCard title={error.title} message={error.message} code={error.code} />}
      </>
    );
  }
  const statusBlock = viewModel.blocks.find((block) => block.kind === "task-status");
  const thought = viewModel.blocks.find((block) => block.kind === "thought");
  const showProcess =
    activity !== null ||
    statusBlock !== undefined ||
    thought !== undefined ||
    introduction !== null ||
    details.length > 0 ||
    history !== null;
  const statusText = activity?.statusText ?? (statusBlock?.kind === "task-status" ? statusBlock.text : null);
  const entries = activity
    ? activity.progressEntries
    : history && history.entries.length > 0
      ? history.entries
      : thought?.kind === "thought"
        ? [thought.content]
        : [];
  const tools = activity ? activity.tools : (history?.tools ?? []);

  return (
    <>
      {showProcess && (
        <AgentActivitySection label={label} open={open} statusText={statusText} onToggle={onToggle}>
          {introduction !== null && <p className="agent-process-intro">{introduction}</p>}
          <Details details={details} />
          {!activity && history?.researchPlan && <ResearchPlanDisclosure plan={history.researchPlan} />}
          <ProgressEntryList entries={entries} />
          <ToolActivityList tools={tools} terminal={!activity} />
          {props.processFooter}
        </AgentActivitySection>
      )}
      {/* Keyed by kind (each comes at most once): the status leaving as the task ends must not draw the reply anew. */}
      {viewModel.blocks.map((block) => {
        switch (block.kind) {
          case "terminal-state":
            return (
              <AgentErrorCard
                key={block.kind}
                title={block.state.title}
                message={block.state.reason}
                suggestion={block.state.suggestion}
              />
            );
          case "answer":
            return <AgentMarkdown key={block.kind} content={block.content} />;
          case "safety-notice":
            return (
              <AgentErrorCard
                key={block.kind}
                tone="warning"
                title={block.notice.title}
                message={block.notice.message}
                code={block.notice.code}
              />
            );
          case "suggested-actions":
            return (
              <SuggestedActionGroup
                key={block.kind}
                actions={block.actions}
                label={block.label}
                disabled={props.actionsDisabled}
                onSelect={props.onSelectAction}
              />
            );
          default:
            return null;
        }
      })}
      {props.regenerationOffered && !activity && props.onRegenerate && (
        <div className="agent-message-actions">
          <button
            type="button"
            className="pill-button agent-regenerate"
            disabled={props.regenerating}
            onClick={props.onRegenerate}
          >
            重新生成
          </button>
        </div>
      )}
    </>
  );
}
