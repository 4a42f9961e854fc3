// What a conversation that could not be read shows in its place: what failed, "重试", and the way back.
import "../../ui/quietButton.css";

export function ConversationLoadFailure({ message, onRetry }: { message: string; onRetry(): void }) {
  return (
    <section className="empty-workspace conversation-load-failure" role="alert" aria-label="对话加载失败">
      <h2>这个对话暂时无法打开</h2>
      <p>{message}</p>
      <p>其他对话不受影响：可在左侧列表中打开，或新建对话。</p>
      <div className="issue-banner conversation-load-failure-actions">
        <button type="button" className="quiet-button" onClick={onRetry}>
          重试
        </button>
      </div>
    </section>
  );
}
