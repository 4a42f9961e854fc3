// An in-memory paper store with the shape the frame and the chat workspace use: its snapshot is set by
// the test, and every action is a spy that answers at once.
import { vi } from "vitest";

import { StoreBase } from "../../lib/storeBase";
import { INITIAL_PAPER_SNAPSHOT, type PaperSnapshot } from "../paperRuntime";
import type { PaperStorePort } from "../paperStorePort";
import type { PaperArtifact, PaperProject, PaperRequestContext, PaperTemplate, PaperWorkspace } from "../paperTypes";

export class FakePaperStore extends StoreBase<PaperSnapshot> implements PaperStorePort {
  constructor(snapshot: Partial<PaperSnapshot> = {}) {
    super({ ...INITIAL_PAPER_SNAPSHOT, ...snapshot });
  }

  set(changes: Partial<PaperSnapshot>) {
    this.publish(changes);
  }

  deactivate = vi.fn(() => {});
  selectConversation = vi.fn(async (_conversationId: number | null, _source?: unknown) => {});
  refresh = vi.fn(async (): Promise<PaperWorkspace | null> => this.snapshot.workspace);
  freshContext = vi.fn(async (): Promise<PaperRequestContext | undefined> => undefined);
  clearIssue = vi.fn(() => {});
  checkDelivery = vi.fn(async () => {});
  listTemplates = vi.fn(async (): Promise<PaperTemplate[]> => []);
  loadSetup = vi.fn(async () => {});
  continueGeneration = vi.fn(async () => {});
  cancelGeneration = vi.fn(async (_jobId: string) => {});
  writeChapters = vi.fn(async (_project: PaperProject, _sectionKeys: readonly string[]) => {});
  assemble = vi.fn(async (_project: PaperProject): Promise<PaperArtifact> => {
    throw new Error("no paper to assemble");
  });
  listContentVersions = vi.fn(async (_projectId: string): Promise<PaperArtifact[]> => []);
  exportContent = vi.fn(async (_project: PaperProject, _version: PaperArtifact, _key: string): Promise<Blob> => {
    throw new Error("no paper to export");
  });
}
