/** The canvas of a conversation whose messages are still being read: never the welcome screen. */
export function ConversationLoading() {
  return (
    <p className="tsw-conversation-loading" role="status">
      正在加载对话…
    </p>
  );
}
