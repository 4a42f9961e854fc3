import { useSyncExternalStore } from "react";
import type { SnapshotStore } from "../lib/storeBase";

/**
 * One slice of a store's snapshot; the view renders again only when the slice changes. The slice must be a
 * primitive or a value the snapshot holds (never one built by `select`), or every read would look new.
 */
export function useStoreSlice<T, S>(store: SnapshotStore<T>, select: (snapshot: T) => S): S {
  return useSyncExternalStore(store.subscribe, () => select(store.getSnapshot()));
}
