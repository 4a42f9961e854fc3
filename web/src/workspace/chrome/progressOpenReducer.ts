export interface ProgressOpenState {
  progressOpenByMessageId: ReadonlyMap<number, boolean>;
  previousActiveMessageIds: readonly number[];
}

export type ProgressOpenAction = { type: "toggle-progress"; messageId: number } | { type: "sync-activity"; activeMessageIds: readonly number[] };

export const initialProgressOpenState: ProgressOpenState = { progressOpenByMessageId: new Map(), previousActiveMessageIds: [] };

/** A reply's process is open while its run is followed and closed when the run ends; else it follows the user. */
export function progressOpenReducer(state: ProgressOpenState, action: ProgressOpenAction): ProgressOpenState {
  const open = new Map(state.progressOpenByMessageId);
  switch (action.type) {
    case "toggle-progress":
      open.set(action.messageId, !(open.get(action.messageId) ?? false));
      return { ...state, progressOpenByMessageId: open };
    case "sync-activity":
      for (const id of state.previousActiveMessageIds) if (!action.activeMessageIds.includes(id)) open.set(id, false);
      for (const id of action.activeMessageIds) open.set(id, true);
      return { progressOpenByMessageId: open, previousActiveMessageIds: [...action.activeMessageIds] };
  }
}
