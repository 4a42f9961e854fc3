export { buildTaskView, taskStatusText } from "./taskView";
export { parseStructuredResult } from "./structuredResult";
export { buildReplyViewModel } from "./replyViewModel";
export { buildMessageSlots, INVALID_RETRY_CHAIN } from "./messageSlots";
export { buildConversationFiles, safeFileName } from "./conversationFiles";
export type * from "./types";
