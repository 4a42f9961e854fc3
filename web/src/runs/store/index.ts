export { ConversationRuntime, createConversationRuntime } from "./conversationRuntime";
export { RuntimeActionError } from "./runtimeActionError";
export { sortConversations } from "./conversationList";
export type {
  ActivityPhase,
  ArtifactPort,
  ConversationActivity,
  ConversationPort,
  ConversationRuntimeOptions,
  ConversationRuntimePorts,
  ConversationRuntimeSnapshot,
  ConversationSummary,
  CreateConversationInput,
  IssueAction,
  IssueCode,
  RunPort,
  RuntimeIssue,
  SendMessageInput,
  SendTarget,
  UploadRecord,
} from "./runtimeTypes";
