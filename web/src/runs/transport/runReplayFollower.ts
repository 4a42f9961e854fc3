import { isTransientFailure } from "../../api/retry";
import { isTerminalRunEvent, type RunEvent, type TerminalRunEvent } from "../protocol/records";
import { RunTransportProtocolError } from "./errors";
import type { RunEventsHandler } from "./runStreamClient";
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
  follow(runId: string, onEvents: RunEventsHandler, options?: FollowOptions): Promise<FollowResult>;
}

function abortError(): DOMException {
  return new DOMException("The operation was aborted", "AbortError");
}

/**
 * Polls a background run's event list until its terminal event, delivering each event once, in order. The
 * events of one answer are handed on together; an answer that breaks the replay's order hands on the
 * events before the fault, then fails, as taking them one at a time would.
 */
export function createRunReplayFollower(
  runClient: RunEventLister,
  scheduler: Scheduler,
  pollIntervalMs = 1000,
): RunReplayFollower {
  if (typeof pollIntervalMs !== "number" || !Number.isFinite(pollIntervalMs) || pollIntervalMs < 0) {
    throw new RangeError("pollIntervalMs must be a finite number greater than or equal to zero.");
  }

  async function follow(runId: string, onEvents: RunEventsHandler, options: FollowOptions = {}): Promise<FollowResult> {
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
    /** Why the event may not come next, or null. */
    const faultOf = (event: RunEvent, seq: number, terminal: boolean): string | null => {
      if (event.run_id !== runId) return `Replay for run ${runId} returned event for run ${event.run_id}.`;
      if (terminal) return `Replay for run ${runId} returned an event after its terminal event.`;
      if (event.seq !== seq + 1) return `Replay for run ${runId} expected event seq ${seq + 1}, received ${event.seq}.`;
      if (!startedSeen && event.type !== "run.started") return `Replay for run ${runId} must begin with run.started.`;
      if (startedSeen && event.type === "run.started") return `Replay for run ${runId} repeated run.started.`;
      return null;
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
        let fault: RunTransportProtocolError | null = null;
        let seq = cursor;
        let taken = 0;
        for (const event of events) {
          const message = faultOf(event, seq, terminalEvent !== null);
          if (message !== null) {
            fault = new RunTransportProtocolError(message, event.type);
            break;
          }
          startedSeen = true;
          seq = event.seq;
          taken += 1;
          if (isTerminalRunEvent(event)) terminalEvent = event;
        }
        if (taken > 0) await onEvents(taken === events.length ? events : events.slice(0, taken));
        cursor = seq;
        if (fault) throw fault;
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
