export { TaskContractError, RunContractError, AgentProtocolError, AGENT_PROTOCOL_ERROR_CODES } from "./errors";
export type { AgentProtocolErrorCode } from "./errors";
export * from "./records";
export { parseTask } from "./parseTask";
export { parseRun } from "./parseRun";
export { parseToolCall } from "./parseToolCall";
export { parseMessage } from "./parseMessage";
export { parseAcceptedRun } from "./parseAcceptedRun";
export { parseConversationDetail } from "./parseConversationDetail";
export { parseResearchPlan } from "./parseResearchPlan";
export { parseRunEvent, parseRunEvents } from "./parseRunEvent";
export { createRunState, checkRunEvent, applyRunEvent, RunStateRegistry } from "./runState";
export {
  findActiveRun,
  findMessageTarget,
  upsertRun,
  resetFollowedAssistant,
  mergeAcceptedRun,
  adoptStreamIdentities,
  applyEventToConversation,
} from "./conversationMerge";
export type { MergeResult, PlaceholderIds } from "./conversationMerge";
