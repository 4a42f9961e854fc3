// Test support for the frame: a small in-memory conversation store with the port's shape, whose
// rename, delete and create answers the test can hold or fail.
import { vi } from "vitest";

import type { RunState } from "../../runs/protocol/records";
import type { ConversationListSnapshot, ConversationStorePort, ConversationSummary } from "../frame/storePorts";

export class FakeConversationStore implements ConversationStorePort {
  private snapshot: ConversationListSnapshot;
  private readonly listeners = new Set<() => void>();
  /** Set to make the next call of that action reject. */
  failNext: Partial<Record<"rename" | "delete" | "create", Error>> = {};
  /** Set to hold an action until the test resolves it. */
  hold: Partial<Record<"rename" | "delete", Promise<void>>> = {};
  readonly calls: string[] = [];

  constructor(
    conversations: ConversationSummary[] = [],
    options: { loading?: boolean; activeId?: number | null; activity?: number[] } = {},
  ) {
    this.snapshot = {
      conversations,
      activeConversationId: options.activeId ?? null,
      activityByConversationId: new Map((options.activity ?? []).map((id) => [id, {}])),
      loading: options.loading ?? false,
    };
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  getSnapshot = () => this.snapshot;

  set(changes: Partial<ConversationListSnapshot>) {
    this.snapshot = { ...this.snapshot, ...changes };
    for (const listener of [...this.listeners]) listener();
  }

  activate = vi.fn(async () => {
    this.calls.push("activate");
  });
  deactivate = vi.fn(() => {
    this.calls.push("deactivate");
  });
  selectConversation = vi.fn(async (id: number) => {
    this.set({ activeConversationId: id });
  });
  createConversation = vi.fn(async (_options?: { title?: string; source?: string; schoolName?: string | null }) => {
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
  readRunHistory = vi.fn(async (runId: string): Promise<RunState> => {
    throw new Error(`no history for ${runId}`);
  });
  previewConversationFile = vi.fn(async (_path: string): Promise<Blob> => new Blob());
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

/** Sets the window's inner width as a resize would, telling listeners. */
export function resizeWindow(width: number) {
  Object.defineProperty(window, "innerWidth", { configurable: true, writable: true, value: width });
  window.dispatchEvent(new Event("resize"));
}
