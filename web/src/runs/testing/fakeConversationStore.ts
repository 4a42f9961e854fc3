// An in-memory conversation store with the shape the screens use, whose rename, delete and create
// answers the test can hold or fail.
import { vi } from "vitest";

import { StoreBase } from "../../lib/storeBase";
import type { RunState } from "../protocol/records";
import type { ConversationStorePort } from "../store/conversationStorePort";
import { INITIAL_SNAPSHOT } from "../store/runtimeCore";
import type {
  ConversationActivity,
  ConversationRuntimeSnapshot,
  ConversationSummary,
  CreateConversationInput,
  SendMessageInput,
} from "../store/runtimeTypes";

export class FakeConversationStore extends StoreBase<ConversationRuntimeSnapshot> implements ConversationStorePort {
  /** Set to make the next call of that action reject. */
  failNext: Partial<Record<"rename" | "delete" | "create", Error>> = {};
  /** Set to hold an action until the test resolves it. */
  hold: Partial<Record<"rename" | "delete", Promise<void>>> = {};
  readonly calls: string[] = [];

  constructor(
    conversations: ConversationSummary[] = [],
    options: { loading?: boolean; activeId?: number | null; activity?: number[]; listFailed?: boolean } = {},
  ) {
    super({
      ...INITIAL_SNAPSHOT,
      active: true,
      conversations,
      conversationsKnown: options.listFailed !== true,
      activeConversationId: options.activeId ?? null,
      activityByConversationId: new Map((options.activity ?? []).map((id) => [id, liveActivity()])),
      loading: options.loading ?? false,
    });
  }

  /** As the store does, a list read's failure is also the list's own while the list is not known. */
  set(changes: Partial<ConversationRuntimeSnapshot>) {
    const listFailed = changes.issue?.action === "refresh" && !this.getSnapshot().conversationsKnown;
    this.publish(listFailed ? { listIssue: changes.issue, ...changes } : changes);
  }

  activate = vi.fn(async () => {
    this.calls.push("activate");
  });
  /** Answers the list the test set with `nextList`, or fails when that is null. */
  nextList: ConversationSummary[] | null = [];
  refreshConversations = vi.fn(async () => {
    this.calls.push("refresh");
    if (this.nextList === null) throw new Error("加载会话失败");
    this.set({ conversations: this.nextList, conversationsKnown: true });
  });
  deactivate = vi.fn(() => {
    this.calls.push("deactivate");
  });
  selectConversation = vi.fn(async (id: number) => {
    this.set({ activeConversationId: id });
  });
  createConversation = vi.fn(async (_options?: CreateConversationInput) => {
    const failure = this.failNext.create;
    delete this.failNext.create;
    if (failure) throw failure;
    const id = Math.max(0, ...this.snapshot.conversations.map((c) => c.id)) + 1;
    this.set({
      conversations: [{ id, title: "新对话", updated_at: new Date().toISOString() }, ...this.snapshot.conversations],
      activeConversationId: id,
    });
    return id;
  });
  renameConversation = vi.fn(async (id: number, title: string) => {
    await this.hold.rename;
    const failure = this.failNext.rename;
    delete this.failNext.rename;
    if (failure) throw failure;
    this.set({
      conversations: this.snapshot.conversations.map((c) => (c.id === id ? { ...c, title: title.trim() } : c)),
    });
  });
  stopConversation = vi.fn(async (_id: number) => {});
  sendMessage = vi.fn(async (_input: SendMessageInput): Promise<number> => {
    throw new Error("the fake store sends nothing");
  });
  unlockResearchResult = vi.fn(async (_conversationId: number, _taskId: string) => {});
  readRunHistory = vi.fn(async (runId: string): Promise<RunState> => {
    throw new Error(`no history for ${runId}`);
  });
  previewConversationFile = vi.fn(
    async (_path: string, _signal?: AbortSignal, _active?: boolean): Promise<Blob> => new Blob(),
  );
  downloadConversationFile = vi.fn(async (_path: string): Promise<Blob> => new Blob());
  uploadFile = vi.fn(async (file: Blob) => ({
    stored_path: `uploads/test/${(file as File).name ?? "file"}`,
    original_filename: (file as File).name ?? "file",
    mime_type: file.type || null,
    size_bytes: file.size,
  }));
  clearIssue = vi.fn(() => {});
  deleteConversation = vi.fn(async (id: number) => {
    await this.hold.delete;
    const failure = this.failNext.delete;
    delete this.failNext.delete;
    if (failure) throw failure;
    this.set({ conversations: this.snapshot.conversations.filter((c) => c.id !== id) });
  });
}

/** A run's activity as the store shows it while the run is followed. */
export function liveActivity(runId: string | null = null): ConversationActivity {
  return {
    runId,
    phase: "following",
    stage: null,
    statusText: null,
    progressEntries: [],
    tools: [],
    researchPlan: null,
    researchPlanIssue: null,
    planChanges: [],
  };
}
