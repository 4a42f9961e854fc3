// A conversation store over in-memory ports: a fake service whose answers a test can change or fail,
// the real replay follower polling it, and a scheduler the test releases by hand.
import { vi } from "vitest";

import { ApiError } from "../../api/apiError";
import type { ConversationDetail, RunEvent, RunRecord } from "../protocol/records";
import { createConversationRuntime, type ConversationRuntime } from "../store/conversationRuntime";
import type { ConversationSummary } from "../store/runtimeTypes";
import { createRunReplayFollower } from "../transport/runReplayFollower";
import type { RunEventsHandler, SendConversationMessageResult } from "../transport/runStreamClient";
import { manualFrames } from "../../lib/testing/manualFrames";
import { FakeScheduler, settle } from "./fakeScheduler";
import { AT } from "./fixtures";

export const NOW = "2025-03-02T09:00:00.000Z";

/** Rejects with the signal's reason once it aborts, as a real request does. */
function aborted(signal?: AbortSignal): Promise<never> {
  const promise = new Promise<never>((_resolve, reject) => {
    signal?.addEventListener("abort", () => reject(signal.reason), { once: true });
  });
  promise.catch(() => {}); // an abort after the race was decided concerns nobody
  return promise;
}

type Failure = unknown;

/** Queued failures per operation: each call takes the next one, then answers normally. */
class FailureQueue {
  private queues = new Map<string, Failure[]>();

  push(operation: string, ...failures: Failure[]): void {
    this.queues.set(operation, [...(this.queues.get(operation) ?? []), ...failures]);
  }

  take(operation: string): void {
    const queue = this.queues.get(operation);
    if (queue && queue.length > 0) throw queue.shift();
  }
}

export class FakeService {
  readonly details = new Map<number, ConversationDetail>();
  readonly events = new Map<string, RunEvent[]>();
  readonly runs = new Map<string, RunRecord>();
  readonly failures = new FailureQueue();
  summaries: ConversationSummary[] = [];

  put(detail: ConversationDetail): void {
    this.details.set(detail.id, structuredClone(detail));
    if (!this.summaries.some((summary) => summary.id === detail.id)) {
      this.summaries.push({ id: detail.id, title: String(detail.title ?? ""), source: "academic", updated_at: AT });
    }
  }

  read(id: number): ConversationDetail {
    this.failures.take("getConversation");
    const detail = this.details.get(id);
    if (!detail) throw new ApiError(404, "会话不存在");
    return structuredClone(detail);
  }

  /** Makes events of a run available to the replay. */
  emit(runId: string, ...events: RunEvent[]): void {
    this.events.set(runId, [...(this.events.get(runId) ?? []), ...events]);
  }

  listEvents(runId: string, after: number): RunEvent[] {
    this.failures.take("listRunEvents");
    return (this.events.get(runId) ?? []).filter((event) => event.seq > after);
  }
}

export interface InlineScript {
  events?: RunEvent[];
  /** Thrown after the events were delivered (a broken stream). */
  breakWith?: unknown;
  /** Answered instead of streaming (a background run). */
  answer?: SendConversationMessageResult;
  /** Waits for this before answering, so a test can act while the post is under way. */
  gate?: Promise<void>;
}

export function createStoreHarness(options: { source?: string; schoolName?: string | null } = {}) {
  const service = new FakeService();
  const storeScheduler = new FakeScheduler();
  const followScheduler = new FakeScheduler({ autoRelease: "macrotask" });
  const scripts: InlineScript[] = [];
  const frames = manualFrames();
  const runClient = {
    getRun: vi.fn(async (runId: string) => {
      service.failures.take("getRun");
      const run = service.runs.get(runId);
      if (!run) throw new ApiError(404, "任务不存在");
      return structuredClone(run);
    }),
    listRunEvents: vi.fn(async (runId: string, after: number) => service.listEvents(runId, after)),
    cancelRun: vi.fn(async (runId: string) => {
      service.failures.take("cancelRun");
      const run = service.runs.get(runId);
      if (!run) throw new ApiError(404, "任务不存在");
      return structuredClone(run);
    }),
  };
  const ports = {
    conversation: {
      listConversations: vi.fn(async (): Promise<unknown> => {
        service.failures.take("listConversations");
        return structuredClone(service.summaries);
      }),
      getConversation: vi.fn(async (id: number) => service.read(id)),
      createConversation: vi.fn(
        async (title?: string | null, source?: string | null, schoolName?: string | null): Promise<unknown> => {
          service.failures.take("createConversation");
          const id = Math.max(0, ...service.details.keys()) + 1;
          const summary = { id, title: title ?? "新对话", source, school_name: schoolName, updated_at: NOW };
          service.put({ ...summary, messages: [], tasks: [], runs: [] });
          return summary;
        },
      ),
      renameConversation: vi.fn(async (id: number, body: { title: string }): Promise<unknown> => {
        service.failures.take("renameConversation");
        return { id, title: body.title, source: "academic", updated_at: NOW };
      }),
      deleteConversation: vi.fn(async (id: number): Promise<unknown> => {
        service.failures.take("deleteConversation");
        service.details.delete(id);
        return undefined;
      }),
      unlockResearchResult: vi.fn(async (): Promise<unknown> => {
        service.failures.take("unlockResearchResult");
        return undefined;
      }),
    },
    artifact: {
      uploadFile: vi.fn(async (file: Blob) => {
        service.failures.take("uploadFile");
        return {
          stored_path: "uploads/7/a.pdf",
          original_filename: "a.pdf",
          mime_type: file.type,
          size_bytes: file.size,
        };
      }),
      getFileBlob: vi.fn(async (_path: string, _init?: RequestInit) => {
        service.failures.take("getFileBlob");
        return new Blob(["%PDF"], { type: "application/pdf" });
      }),
    },
    run: runClient,
    stream: {
      sendConversationMessage: vi.fn(
        async (
          _id: number,
          _body: unknown,
          onEvents: RunEventsHandler,
          signal?: AbortSignal,
        ): Promise<SendConversationMessageResult> => {
          service.failures.take("sendConversationMessage");
          const script = scripts.shift() ?? {};
          if (script.gate) await Promise.race([script.gate, aborted(signal)]);
          signal?.throwIfAborted();
          for (const event of script.events ?? []) {
            await onEvents([event]);
            signal?.throwIfAborted();
          }
          if (script.breakWith !== undefined) throw script.breakWith;
          if (script.answer) return script.answer;
          const runId = script.events?.[0]?.run_id ?? "run-x";
          return { mode: "stream", runId };
        },
      ),
    },
    background: createRunReplayFollower(runClient, followScheduler),
    onAccountChanged: vi.fn(async (): Promise<unknown> => undefined),
  };
  const runtime: ConversationRuntime = createConversationRuntime({
    source: options.source ?? "academic",
    schoolName: options.schoolName ?? null,
    ports,
    scheduler: storeScheduler,
    now: () => NOW,
    frames: frames.batch,
  });
  return {
    service,
    ports,
    runtime,
    storeScheduler,
    followScheduler,
    /** Scripts the next message post. */
    script(next: InlineScript) {
      scripts.push(next);
    },
    snapshot: () => runtime.getSnapshot(),
    /** Draws a frame: listeners hear of a reply's text grown since the last one. */
    frame: () => frames.clock.frame(),
    settle,
  };
}

export type StoreHarness = ReturnType<typeof createStoreHarness>;
