// What the frame reads and calls on the long-lived stores. The real stores satisfy these shapes; the
// account and paper stores join the composition later, so until then the frame receives null for them.
import type { BodyLimit } from "../../api/apiClient";
import type { UploadProgress, UploadRecord } from "../../api/clients/conversationClients";
import type { ConversationDetail, RunState } from "../../runs/protocol/records";
import type { ConversationActivity, RuntimeIssue } from "../../runs/store/runtimeTypes";
import type { SessionUser } from "../../session/sessionTypes";

export interface ConversationSummary {
  id: number;
  title?: string | null;
  source?: string | null;
  school_name?: string | null;
  updated_at?: string | null;
}

export interface ConversationListSnapshot {
  /** False until the store has been activated; stores without the flag count as active. */
  active?: boolean;
  conversations: readonly ConversationSummary[];
  activeConversationId: number | null;
  /** Present for a conversation while one of its runs is live. */
  activityByConversationId: ReadonlyMap<number, unknown> | Readonly<Record<number, unknown>>;
  loading: boolean;
  /** The open conversation with its messages, tasks and runs (the chat workspace draws it). */
  activeConversation?: ConversationDetail | null;
  issue?: RuntimeIssue | null;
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
  stopConversation(id: number): Promise<void>;
  /** Hands over a research result held back for points, then re-reads the conversation. */
  unlockResearchResult(conversationId: number, taskId: string): Promise<unknown>;
  readRunHistory(runId: string): Promise<RunState>;
  previewConversationFile(path: string, signal?: AbortSignal, active?: boolean, limit?: BodyLimit): Promise<Blob>;
  downloadConversationFile(path: string): Promise<Blob>;
  uploadFile(file: Blob, onProgress?: UploadProgress): Promise<UploadRecord>;
  clearIssue(): void;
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

/** The live activity of a conversation's run, if one is followed. */
export function activityOf(snapshot: ConversationListSnapshot, conversationId: number): ConversationActivity | null {
  const activities = snapshot.activityByConversationId;
  const found =
    activities instanceof Map
      ? activities.get(conversationId)
      : (activities as Readonly<Record<number, unknown>>)[conversationId];
  return (found as ConversationActivity | undefined) ?? null;
}

export function hasActivity(snapshot: ConversationListSnapshot, conversationId: number): boolean {
  const activities = snapshot.activityByConversationId;
  return activities instanceof Map ? activities.has(conversationId) : Object.hasOwn(activities, conversationId);
}
