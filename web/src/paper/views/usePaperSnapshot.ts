import { useSyncExternalStore } from "react";
import type { SnapshotStore } from "../../lib/storeBase";
import type { PaperSnapshot } from "../paperRuntime";

export type PaperSnapshotSource = SnapshotStore<PaperSnapshot>;

export function usePaperSnapshot(runtime: PaperSnapshotSource): PaperSnapshot {
  return useSyncExternalStore(runtime.subscribe, runtime.getSnapshot);
}
