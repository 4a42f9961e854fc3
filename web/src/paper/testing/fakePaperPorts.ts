import { vi } from "vitest";
import type { PaperPorts } from "../paperRuntime";
import type { PaperWorkspace } from "../paperTypes";

type Answer = PaperWorkspace | unknown | (() => unknown);

/**
 * Paper ports whose workspace read answers from a queue (an Error or text in the queue is thrown), then
 * keeps answering the last workspace it gave. Every other port is a spy answering nothing.
 */
export function fakePaperPorts(initial: Answer) {
  const queue: Answer[] = [];
  let last: Answer = initial;
  const reads: number[] = [];
  const getPaperWorkspace = vi.fn(async (conversationId: number, init?: RequestInit) => {
    reads.push(conversationId);
    const next = queue.length > 0 ? queue.shift() : last;
    const value = typeof next === "function" ? (next as () => unknown)() : next;
    if (value instanceof Error || typeof value === "string") {
      if (init?.signal?.aborted) throw new DOMException("aborted", "AbortError");
      throw value;
    }
    last = next;
    return structuredClone(value);
  });
  const ports = {
    getPaperWorkspace,
    getPaperOptions: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({ templates: [] })),
    getPaperResearchInputs: vi.fn(async (..._args: unknown[]): Promise<unknown> => []),
    createPaperProject: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    startPaperChapterWriting: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    assemblePaper: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    continuePaperGeneration: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    cancelPaperAutoDraftJob: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    resumePaperDelivery: vi.fn(async () => undefined),
    listPaperArtifacts: vi.fn(async (..._args: unknown[]): Promise<unknown> => []),
    getPaperWordExportReadiness: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({ draft_allowed: true, formal_allowed: true, blocked_reasons: [] })),
    downloadPaperArtifactWord: vi.fn(async (..._args: unknown[]) => new Blob(["docx"])),
    confirmPaperOutline: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    processPaperReferences: vi.fn(async (..._args: unknown[]): Promise<unknown> => ({})),
    getPaperWordExportBlob: vi.fn(async (..._args: unknown[]) => new Blob(["docx"])),
    getPaperDocumentBlob: vi.fn(async (..._args: unknown[]) => new Blob(["docx"])),
  } satisfies PaperPorts;
  return {
    ports,
    reads,
    /** Answers for the next reads, in order. */
    answer(...answers: Answer[]) {
      queue.push(...answers);
    },
  };
}
