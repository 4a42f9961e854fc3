// The part of the conversation store the screens call. A Pick of the real store, so renaming one of
// its methods breaks every screen and test fake that still uses the old name.
import type { ConversationRuntime } from "./conversationRuntime";
import type { ConversationActivity, ConversationRuntimeSnapshot } from "./runtimeTypes";

export type ConversationStorePort = Pick<
  ConversationRuntime,
  | "subscribe"
  | "getSnapshot"
  | "activate"
  | "refreshConversations"
  | "deactivate"
  | "selectConversation"
  | "createConversation"
  | "renameConversation"
  | "deleteConversation"
  | "stopConversation"
  | "sendMessage"
  | "unlockResearchResult"
  | "readRunHistory"
  | "previewConversationFile"
  | "downloadConversationFile"
  | "uploadFile"
  | "clearIssue"
>;

/** The live activity of a conversation's run, if one is followed. */
export function activityOf(snapshot: ConversationRuntimeSnapshot, conversationId: number): ConversationActivity | null {
  return snapshot.activityByConversationId.get(conversationId) ?? null;
}

export function hasActivity(
  snapshot: Pick<ConversationRuntimeSnapshot, "activityByConversationId">,
  conversationId: number,
): boolean {
  return snapshot.activityByConversationId.has(conversationId);
}
