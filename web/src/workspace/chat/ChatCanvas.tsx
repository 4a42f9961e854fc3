import type { ReactNode } from "react";

/** The centred block of an empty conversation or of the welcome screen. */
export function EmptyWorkspace({
  compact,
  symbol,
  heading,
  text,
  action,
}: {
  compact: boolean;
  symbol?: string;
  heading: string;
  text: string;
  action?: ReactNode;
}) {
  return (
    <div className={compact ? "empty-workspace compact-empty" : "empty-workspace"}>
      {symbol && (
        <span className="welcome-symbol" aria-hidden="true">
          {symbol}
        </span>
      )}
      <h2>{heading}</h2>
      <p>{text}</p>
      {action}
    </div>
  );
}

export function WelcomeState() {
  return (
    <EmptyWorkspace
      compact={false}
      symbol="✦"
      heading="从一个问题开始"
      text="直接描述问题、研究目标或写作要求，也可以先选择下方的技能与模板。"
    />
  );
}

export function NewConversationState() {
  return (
    <EmptyWorkspace
      compact
      heading="开始新对话"
      text="描述你的问题、研究目标或写作要求，Tessary 会在当前对话中继续。"
    />
  );
}

/** A conversation whose paper exists but which holds no message yet. */
export function PaperCreatedState({ topic, onOpenChapters }: { topic: string; onOpenChapters: () => void }) {
  return (
    <EmptyWorkspace
      compact
      heading={topic}
      text="论文已创建。可打开提纲调整写作重点，也可在下方对话中说明修改要求。"
      action={
        <button type="button" className="paper-entry-button" onClick={onOpenChapters}>
          查看提纲与内容
        </button>
      }
    />
  );
}
