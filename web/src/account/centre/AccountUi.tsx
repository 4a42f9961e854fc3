import type { ReactNode } from "react";

import { shownByStore } from "../../lib/shownByStore";

// Pieces every account section shares: the heading with its reload button and the message lines.

export interface SectionHeadingProps {
  kicker: string;
  title: string;
  lead: string;
  /** With a reload: the button "刷新", reading "刷新中…" and disabled while loading. */
  reload?: { loading: boolean; onReload: () => unknown };
}

export function SectionHeading({ kicker, title, lead, reload }: SectionHeadingProps) {
  return (
    <header className="account-ui-section-heading">
      <div>
        <span className="account-ui-kicker">{kicker}</span>
        <h2>{title}</h2>
        <p>{lead}</p>
      </div>
      {reload && (
        <button
          type="button"
          className="account-ui-secondary"
          disabled={reload.loading}
          onClick={() => void shownByStore(() => reload.onReload())}
        >
          {reload.loading ? "刷新中…" : "刷新"}
        </button>
      )}
    </header>
  );
}

/** A bar with a message and, while there is a failure to dismiss, "关闭" to clear it. */
export function InlineError({ text, onClose }: { text: string; onClose?: (() => void) | null }) {
  return (
    <div className="account-ui-inline-error" role="alert">
      <span>{text}</span>
      {onClose && (
        <button type="button" onClick={onClose}>
          关闭
        </button>
      )}
    </div>
  );
}

/**
 * "关闭" for a section's bar while it shows a failure. The bar goes as a whole: the screen's own copy of a
 * failure and the store's issue are cleared together.
 */
function closeSectionAlert(
  message: { kind: "notice" | "error" } | null,
  issue: string | null | undefined,
  setMessage: (message: null) => void,
  onClearIssue: () => void,
): (() => void) | null {
  if (message?.kind !== "error" && !issue) return null;
  return () => {
    setMessage(null);
    if (issue) onClearIssue();
  };
}

/** What a section says of its own last action. */
export interface SectionMessage {
  kind: "notice" | "error";
  text: string;
}

export interface SectionMessagesProps {
  message: SectionMessage | null;
  /** What the section's form found wrong before anything was sent. */
  validationIssue?: string | null;
  /** The store's failure for this section. */
  issue: string | null | undefined;
  setMessage: (message: null) => void;
  onClearIssue: () => void;
}

/** A section's bar (its own failure, then the form's, then the store's) and, below it, its notice. */
export function SectionMessages({ message, validationIssue, issue, setMessage, onClearIssue }: SectionMessagesProps) {
  const alertText = (message?.kind === "error" ? message.text : null) ?? validationIssue ?? issue;
  return (
    <>
      {alertText && (
        <InlineError text={alertText} onClose={closeSectionAlert(message, issue, setMessage, onClearIssue)} />
      )}
      {message?.kind === "notice" && <Notice>{message.text}</Notice>}
    </>
  );
}

export function Notice({ children }: { children: ReactNode }) {
  return (
    <p className="account-ui-notice" role="status">
      {children}
    </p>
  );
}

export function EmptyState({ children }: { children: ReactNode }) {
  return <div className="account-ui-empty">{children}</div>;
}

export function Metric({ label, value, note }: { label: string; value: ReactNode; note: ReactNode }) {
  return (
    <div className="account-ui-metric">
      <span>{label}</span>
      <strong>{value}</strong>
      <small>{note}</small>
    </div>
  );
}
