import { useCallback, useSyncExternalStore } from "react";
import type { SnapshotStore as Store } from "../lib/storeBase";

const subscribeNowhere = () => () => {};

/** A store's snapshot (stores may be class instances, so their methods are called on the store). */
export function useStoreSnapshot<T>(store: Store<T>): T;
export function useStoreSnapshot<T>(store: Store<T> | null): T | null;
export function useStoreSnapshot<T>(store: Store<T> | null): T | null {
  const subscribe = useCallback(
    (listener: () => void) => (store ? store.subscribe(listener) : subscribeNowhere()),
    [store],
  );
  const getSnapshot = useCallback(() => (store ? store.getSnapshot() : null), [store]);
  return useSyncExternalStore(subscribe, getSnapshot);
}
