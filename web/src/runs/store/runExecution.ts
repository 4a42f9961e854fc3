// The store's record of one run it is driving, and the activity it starts with.
import type { RunStateRegistry } from "../protocol/runState";
import type { ConversationActivity } from "./runtimeTypes";

export interface Terminal {
  promise: Promise<void>;
  resolve(): void;
  reject(error: unknown): void;
}

/** The store's record of one run it is driving. */
export interface RunExecution {
  conversationId: number;
  lifecycle: number;
  controller: AbortController;
  runId: string | null;
  runManager: RunStateRegistry | null;
  userMessageId: number;
  assistantMessageId: number;
  basePhase: "sending" | "following";
  terminal: Terminal;
  timingRefreshPending: boolean;
}

export interface MessageIds {
  userMessageId: number;
  assistantMessageId: number;
}

export function createTerminal(): Terminal {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  promise.catch(() => {}); // nobody has to wait for an execution's end
  return { promise, resolve, reject };
}

export function emptyActivity(phase: ConversationActivity["phase"], statusText: string | null): ConversationActivity {
  return {
    runId: null,
    phase,
    stage: null,
    statusText,
    progressEntries: [],
    tools: [],
    researchPlan: null,
    researchPlanIssue: null,
    planChanges: [],
  };
}
