import type { ConversationRuntimeSnapshot } from "../../runs/store/runtimeTypes";

/** What the sidebar and the frame around it read of the conversation store: never a reply's text. */
export type SidebarSnapshot = Pick<
  ConversationRuntimeSnapshot,
  | "active"
  | "conversations"
  | "conversationsKnown"
  | "listIssue"
  | "activeConversationId"
  | "loading"
  | "activityByConversationId"
  | "issue"
>;

export function selectSidebar(snapshot: ConversationRuntimeSnapshot): SidebarSnapshot {
  return {
    active: snapshot.active,
    conversations: snapshot.conversations,
    conversationsKnown: snapshot.conversationsKnown,
    listIssue: snapshot.listIssue,
    activeConversationId: snapshot.activeConversationId,
    loading: snapshot.loading,
    activityByConversationId: snapshot.activityByConversationId,
    issue: snapshot.issue,
  };
}

function sameKeys(a: ReadonlyMap<number, unknown>, b: ReadonlyMap<number, unknown>): boolean {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  for (const key of a.keys()) if (!b.has(key)) return false;
  return true;
}

/** Equal for the sidebar: of the activities it shows only which conversations have one, not their progress. */
export function sameSidebar(a: SidebarSnapshot, b: SidebarSnapshot): boolean {
  return (
    a.active === b.active &&
    a.conversations === b.conversations &&
    a.conversationsKnown === b.conversationsKnown &&
    a.listIssue === b.listIssue &&
    a.activeConversationId === b.activeConversationId &&
    a.loading === b.loading &&
    a.issue === b.issue &&
    sameKeys(a.activityByConversationId, b.activityByConversationId)
  );
}
