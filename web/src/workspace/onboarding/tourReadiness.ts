/**
 * Whether the workspace is settled enough for the tour: the conversation store has been activated (a
 * store without the flag counts as active) and is not loading, and the workspace is not restoring a
 * conversation. Before activation the store is idle, not loaded: an introduction started then would be
 * interrupted by the first load and, starting at most once, would never come back.
 */
export function tourReady(store: { active?: boolean; loading: boolean }, restoring: boolean): boolean {
  return store.active !== false && !store.loading && !restoring;
}
