import { useSyncExternalStore } from "react";
import type { PaperSnapshot } from "../paperRuntime";

export interface PaperSnapshotSource {
  subscribe(listener: () => void): () => void;
  getSnapshot(): PaperSnapshot;
}

export function usePaperSnapshot(runtime: PaperSnapshotSource): PaperSnapshot {
  return useSyncExternalStore(runtime.subscribe, runtime.getSnapshot);
}
