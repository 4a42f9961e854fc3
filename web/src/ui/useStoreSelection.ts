import { useCallback, useRef, useSyncExternalStore } from "react";
import type { SnapshotStore } from "../lib/storeBase";

interface Held<T, S> {
  snapshot: T;
  select: (snapshot: T) => S;
  selection: S;
}

/**
 * A part of a store's snapshot. The reader renders again only when that part changes (by `same`), not at
 * every change of the store: a streamed reply changes the conversation store many times a second.
 */
export function useStoreSelection<T, S>(
  store: SnapshotStore<T>,
  select: (snapshot: T) => S,
  same: (a: S, b: S) => boolean = Object.is,
): S {
  const held = useRef<Held<T, S> | null>(null);
  const subscribe = useCallback((listener: () => void) => store.subscribe(listener), [store]);
  const read = () => {
    const snapshot = store.getSnapshot();
    const last = held.current;
    if (last !== null && last.snapshot === snapshot && last.select === select) return last.selection;
    const next = select(snapshot);
    const selection = last !== null && same(last.selection, next) ? last.selection : next;
    held.current = { snapshot, select, selection };
    return selection;
  };
  return useSyncExternalStore(subscribe, read);
}
