/** Why new files are refused right now, or null: the first reason that applies. */
export function attachmentRefusal(state: {
  visible: boolean;
  installingUpdate: boolean;
  loading: boolean;
  taskRunning: boolean;
  requestPending: boolean;
}): string | null {
  if (!state.visible) return "请在对话页面添加附件。";
  if (state.installingUpdate) return "正在安装更新，请稍后添加附件。";
  if (state.loading) return "对话正在加载，请稍后添加附件。";
  if (state.taskRunning) return "当前任务仍在运行，请结束后再添加附件。";
  if (state.requestPending) return "请先完成当前请求，再添加附件。";
  return null;
}
