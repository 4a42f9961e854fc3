// The frame of the chat: header, canvas, message rows, the activity bar and the context panel.
import "./framePieces.css";
import { forwardRef, type ReactNode, type UIEvent } from "react";

export interface WorkspaceHeaderProps {
  label: string;
  title: string;
  subtitle?: string | null;
  actions?: ReactNode;
}

export function WorkspaceHeader({ label, title, subtitle, actions }: WorkspaceHeaderProps) {
  return (
    <header className="tsw-workspace-header">
      <span className="tsw-header-label">{label}</span>
      <div className="tsw-header-titles">
        <h1 className="tsw-header-title" title={title}>
          {title}
        </h1>
        {subtitle ? <span className="tsw-header-subtitle">{subtitle}</span> : null}
      </div>
      {actions !== undefined && <div className="tsw-header-actions">{actions}</div>}
    </header>
  );
}

export interface ConversationCanvasProps {
  children: ReactNode;
  ariaLive?: "polite" | "off" | "assertive";
  onScroll?: (event: UIEvent<HTMLElement>) => void;
}

/** The scrolling conversation; a polite live region so streamed answers are read out. */
export const ConversationCanvas = forwardRef<HTMLElement, ConversationCanvasProps>(function ConversationCanvas(
  { children, ariaLive = "polite", onScroll },
  ref,
) {
  return (
    <section ref={ref} className="tsw-conversation-canvas" aria-live={ariaLive} onScroll={onScroll}>
      {children}
    </section>
  );
});

export interface MessageRowProps {
  author: string;
  side: "user" | "assistant";
  messageId?: number;
  highlighted?: boolean;
  attachments?: ReactNode;
  children?: ReactNode;
}

export function MessageRow({ author, side, messageId, highlighted = false, attachments, children }: MessageRowProps) {
  return (
    <article
      className="tsw-message-row"
      data-side={side}
      data-message-id={messageId}
      data-highlighted={highlighted ? "true" : undefined}
      tabIndex={messageId !== undefined ? -1 : undefined}
    >
      <div className="tsw-message-author">{author}</div>
      {attachments}
      <div className="tsw-message-content">{children}</div>
    </article>
  );
}

export interface ActivityBarProps {
  label: string;
  text: string;
  actionLabel?: string;
  actionDisabled?: boolean;
  onAction?: () => void;
  tone?: "default" | "failed";
}

export function ActivityBar({
  label,
  text,
  actionLabel,
  actionDisabled = false,
  onAction,
  tone = "default",
}: ActivityBarProps) {
  return (
    <div className="tsw-activity-bar" role="status" data-onboarding-target="progress" data-tone={tone}>
      <span className="tsw-activity-dot" aria-hidden="true" />
      <strong className="tsw-activity-label">{label}</strong>
      <span className="tsw-activity-text">{text}</span>
      {actionLabel !== undefined && (
        <button type="button" className="tsw-activity-action" disabled={actionDisabled} onClick={onAction}>
          {actionLabel}
        </button>
      )}
    </div>
  );
}

export interface ContextPanelProps {
  ariaLabel?: string;
  label?: ReactNode;
  title: ReactNode;
  onClose: () => void;
  children?: ReactNode;
  onboardingTarget?: string;
}

export function ContextPanel({
  ariaLabel = "上下文面板",
  label,
  title,
  onClose,
  children,
  onboardingTarget,
}: ContextPanelProps) {
  return (
    <aside className="tsw-context-panel" aria-label={ariaLabel}>
      <div className="tsw-context-panel-header" data-onboarding-target={onboardingTarget}>
        {label !== undefined && <span className="tsw-context-panel-label">{label}</span>}
        <strong className="tsw-context-panel-title" title={typeof title === "string" ? title : undefined}>
          {title}
        </strong>
        <button type="button" className="tsw-context-panel-close" aria-label="关闭预览" onClick={onClose}>
          ×
        </button>
      </div>
      <div className="tsw-context-panel-content">{children}</div>
    </aside>
  );
}
