import { useEffect, useState } from "react";

import type { RunState } from "../../runs/protocol/records";

export interface RunHistoryRead {
  id: string;
  state: RunState | null;
  error: string | null;
}

export type ReadRunHistory = (runId: string) => Promise<RunState>;

/**
 * Replays a finished run's events while enabled; again when the run, its last event, the enabling or the
 * retry counter changes. A superseded read's answer is dropped.
 */
export function useRunHistory(
  readRunHistory: ReadRunHistory,
  runId: string | null,
  lastEventSeq: number | null,
  enabled: boolean,
  retryCounter = 0,
): RunHistoryRead | null {
  const [read, setRead] = useState<RunHistoryRead | null>(null);
  useEffect(() => {
    if (!enabled || runId === null) return;
    let current = true;
    setRead({ id: runId, state: null, error: null });
    readRunHistory(runId).then(
      (state) => {
        if (current) setRead({ id: runId, state, error: null });
      },
      (error: unknown) => {
        if (!current) return;
        const message = error instanceof Error && error.message ? error.message : "任务过程暂时无法读取";
        setRead({ id: runId, state: null, error: message });
      },
    );
    return () => {
      current = false;
    };
  }, [readRunHistory, runId, lastEventSeq, enabled, retryCounter]);
  // A read of another run counts as none.
  return read !== null && read.id === runId ? read : null;
}
