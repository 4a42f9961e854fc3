// What the frame reads and calls on the long-lived stores. The real stores satisfy these shapes; the
// account and paper stores join the composition later, so until then the frame receives null for them.
import type { SessionUser } from "../../session/sessionTypes";

export interface ConversationSummary {
  id: number;
  title?: string | null;
  updated_at?: string | null;
}

export interface ConversationListSnapshot {
  conversations: readonly ConversationSummary[];
  activeConversationId: number | null;
  /** Present for a conversation while one of its runs is live. */
  activityByConversationId: ReadonlyMap<number, unknown> | Readonly<Record<number, unknown>>;
  loading: boolean;
}

export interface ConversationStorePort {
  subscribe(listener: () => void): () => void;
  getSnapshot(): ConversationListSnapshot;
  activate(): Promise<void>;
  deactivate(): void;
  selectConversation(id: number): Promise<void>;
  createConversation(options?: { title?: string; source?: string; schoolName?: string | null }): Promise<number>;
  renameConversation(id: number, title: string): Promise<void>;
  deleteConversation(id: number): Promise<void>;
}

export interface AccountSnapshotView {
  profile?: { data?: { user?: SessionUser | null } | null } | null;
  /** The wallet overview as the service answered it; the account menu reads its platform balance. */
  usage?: { data?: { walletOverview?: unknown } | null } | null;
}

export interface AccountStorePort {
  subscribe(listener: () => void): () => void;
  getSnapshot(): AccountSnapshotView;
  activate(): Promise<void>;
  deactivate(): void;
}

export interface PaperStorePort {
  deactivate(): void;
}

export function hasActivity(snapshot: ConversationListSnapshot, conversationId: number): boolean {
  const activities = snapshot.activityByConversationId;
  return activities instanceof Map ? activities.has(conversationId) : Object.hasOwn(activities, conversationId);
}
