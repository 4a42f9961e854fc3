import { isTransientFailure } from "../../api/retry";
import { isTerminalRunEvent, type RunEvent, type TerminalRunEvent } from "../protocol/records";
import { RunTransportProtocolError } from "./errors";
import type { RunEventHandler } from "./runStreamClient";
import type { ScheduledWait, Scheduler } from "./timerScheduler";

export interface RunEventLister {
  listRunEvents(runId: string, after: number): Promise<RunEvent[]>;
}

export interface FollowOptions {
  after?: number;
  signal?: AbortSignal;
}

export interface FollowResult {
  runId: string;
  lastEventSeq: number;
  terminalEvent: TerminalRunEvent;
}

export interface RunReplayFollower {
  readonly runClient: RunEventLister;
  readonly scheduler: Scheduler;
  readonly pollIntervalMs: number;
  follow(runId: string, onEvent: RunEventHandler, options?: FollowOptions): Promise<FollowResult>;
}

function abortError(): DOMException {
  return new DOMException("The operation was aborted", "AbortError");
}

/** Polls a background run's event list until its terminal event, delivering each event once, in order. */
export function createRunReplayFollower(
  runClient: RunEventLister,
  scheduler: Scheduler,
  pollIntervalMs = 1000,
): RunReplayFollower {
  if (typeof pollIntervalMs !== "number" || !Number.isFinite(pollIntervalMs) || pollIntervalMs < 0) {
    throw new RangeError("pollIntervalMs must be a finite number greater than or equal to zero.");
  }

  async function follow(runId: string, onEvent: RunEventHandler, options: FollowOptions = {}): Promise<FollowResult> {
    const { after = 0, signal } = options;
    if (typeof after !== "number" || !Number.isInteger(after) || after < 0) {
      throw new RangeError("Run replay cursor must be an integer greater than or equal to zero.");
    }
    let cursor = after;
    let startedSeen = after > 0;
    let pending: ScheduledWait | null = null;
    const onAbort = () => pending?.cancel();
    signal?.addEventListener("abort", onAbort);
    const pause = async () => {
      // An abort that came while a request was under way has no wait to cancel: do not start one.
      if (signal?.aborted) return;
      pending = scheduler.wait(pollIntervalMs);
      await pending.completed;
      pending = null;
    };
    try {
      for (;;) {
        if (signal?.aborted) throw abortError();
        let events: RunEvent[];
        try {
          events = await runClient.listRunEvents(runId, cursor);
        } catch (error) {
          if (!isTransientFailure(error)) throw error;
          await pause();
          continue;
        }
        let terminalEvent: TerminalRunEvent | null = null;
        for (const event of events) {
          const fail = (message: string): never => {
            throw new RunTransportProtocolError(message, event.type);
          };
          if (event.run_id !== runId) fail(`Replay for run ${runId} returned event for run ${event.run_id}.`);
          if (terminalEvent) fail(`Replay for run ${runId} returned an event after its terminal event.`);
          if (event.seq !== cursor + 1)
            fail(`Replay for run ${runId} expected event seq ${cursor + 1}, received ${event.seq}.`);
          if (!startedSeen && event.type !== "run.started")
            fail(`Replay for run ${runId} must begin with run.started.`);
          if (startedSeen && event.type === "run.started") fail(`Replay for run ${runId} repeated run.started.`);
          startedSeen = true;
          await onEvent(event);
          cursor = event.seq;
          if (isTerminalRunEvent(event)) terminalEvent = event;
        }
        if (terminalEvent) return { runId, lastEventSeq: cursor, terminalEvent };
        await pause();
      }
    } finally {
      signal?.removeEventListener("abort", onAbort);
      (pending as ScheduledWait | null)?.cancel();
    }
  }

  return { runClient, scheduler, pollIntervalMs, follow };
}
