// The small pieces of an agent reply: process section, progress entries, tools, actions, error cards.
import "./agentPieces.css";
import "../pillButton.css";
import type { ReactNode } from "react";

import type { ToolActivity } from "../../runs/protocol/records";
import type { SuggestedAction } from "../../runs/view/types";
import { AgentMarkdown } from "../markdown/AgentMarkdown";

export interface AgentActivitySectionProps {
  label: string;
  open: boolean;
  statusText?: string | null;
  onToggle: () => void;
  children?: ReactNode;
}

export function AgentActivitySection({ label, open, statusText, onToggle, children }: AgentActivitySectionProps) {
  return (
    <section className="agent-activity" aria-label="任务过程" data-open={open ? "true" : undefined}>
      <button type="button" className="agent-activity-toggle" aria-expanded={open} onClick={onToggle}>
        <span className="agent-activity-label">{label}</span>
        <span className="agent-activity-arrow" aria-hidden="true">
          ›
        </span>
      </button>
      {open && (
        <div className="agent-activity-content">
          {statusText ? <p className="agent-activity-status">{statusText}</p> : null}
          {children}
        </div>
      )}
    </section>
  );
}

export interface ProgressEntryListProps {
  entries: readonly string[];
  active?: boolean;
}

export function ProgressEntryList({ entries, active = false }: ProgressEntryListProps) {
  if (entries.length === 0)
    return active ? <p className="agent-progress-placeholder">正在理解任务并准备执行步骤…</p> : null;
  return (
    <ol className="agent-progress-list">
      {entries.map((entry, i) => (
        <li key={i}>
          <AgentMarkdown content={entry} />
        </li>
      ))}
    </ol>
  );
}

export interface ToolActivityListProps {
  tools: readonly ToolActivity[];
  terminal?: boolean;
}

export function ToolActivityList({ tools, terminal = false }: ToolActivityListProps) {
  if (tools.length === 0) return null;
  const running = tools.filter((tool) => tool.status === "running").length;
  const returned = tools.length - running;
  const runningText = running > 0 ? `${running} 项${terminal ? "未记录完成" : "执行中"} · ` : "";
  return (
    <details className="agent-tools">
      <summary>
        <span>工具记录</span> <span className="agent-tools-summary">{`${runningText}${returned} 项已返回`}</span>
      </summary>
      <ul aria-label="工具执行状态">
        {tools.map((tool) => {
          const unresolved = terminal && tool.status === "running";
          return (
            <li key={tool.tool_call_id} data-status={unresolved ? "unresolved" : tool.status}>
              <span aria-hidden="true">{tool.status === "completed" ? "✓" : "•"}</span> <span>{tool.label}</span>{" "}
              <span className="agent-tool-state">
                {tool.status === "completed" ? "已返回" : unresolved ? "未记录完成" : "执行中"}
              </span>
            </li>
          );
        })}
      </ul>
    </details>
  );
}

export interface SuggestedActionGroupProps {
  actions: readonly SuggestedAction[];
  label: string | null;
  disabled: boolean;
  onSelect: (action: SuggestedAction) => void;
}

export function SuggestedActionGroup({ actions, label, disabled, onSelect }: SuggestedActionGroupProps) {
  if (actions.length === 0) return null;
  return (
    <div className="agent-suggested-actions" role="group" aria-label={label ?? "可执行操作"}>
      {label && <p className="agent-suggested-label">{label}</p>}
      {actions.map((action) => (
        <button
          key={action.id}
          type="button"
          className="pill-button agent-suggested-action"
          data-tone={action.tone}
          disabled={disabled}
          onClick={() => onSelect(action)}
        >
          {action.label}
        </button>
      ))}
    </div>
  );
}

export interface AgentErrorCardProps {
  title: string;
  message: string;
  suggestion?: string;
  tone?: "error" | "warning";
  code?: string;
}

export function AgentErrorCard({ title, message, suggestion, tone = "error", code }: AgentErrorCardProps) {
  return (
    <div className="agent-error-card" role={tone === "error" ? "alert" : "note"} data-tone={tone}>
      <strong>{title}</strong>
      <p>{message}</p>
      {suggestion ? <small>{suggestion}</small> : null}
      {code ? <code>{code}</code> : null}
    </div>
  );
}
