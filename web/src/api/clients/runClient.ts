import { parseRun } from "../../runs/protocol/parseRun";
import { parseRunEvents } from "../../runs/protocol/parseRunEvent";
import type { RunEvent, RunRecord } from "../../runs/protocol/records";
import type { ApiClient } from "../apiClient";
import { segment } from "./operations";

export interface RunClient {
  getRun(runId: string): Promise<RunRecord>;
  /** The run's events with seq above `after`. */
  listRunEvents(runId: string, after: number): Promise<RunEvent[]>;
  cancelRun(runId: string): Promise<RunRecord>;
}

export function createRunClient(api: ApiClient): RunClient {
  return {
    getRun: async (runId) => parseRun(await api.request(`/api/runs/${segment(runId)}`, { method: "GET" })),
    listRunEvents: async (runId, after) => {
      if (!Number.isInteger(after) || after < 0) {
        throw new RangeError("Run replay cursor must be an integer greater than or equal to zero.");
      }
      return parseRunEvents(await api.request(`/api/runs/${segment(runId)}/events?after=${after}`, { method: "GET" }));
    },
    cancelRun: async (runId) => parseRun(await api.request(`/api/runs/${segment(runId)}/cancel`, { method: "POST" })),
  };
}
