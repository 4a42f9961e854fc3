import type { UpdatePolicy } from "../api/contracts/updatePolicy";

export type UpdatePhase = "idle" | "checking" | "available" | "current" | "downloading" | "ready" | "installing";

/** What the update screens read. Replaced as a whole on every change, never mutated. */
export interface UpdateSnapshot {
  readonly enabled: boolean;
  readonly phase: UpdatePhase;
  readonly currentVersion: string | null;
  readonly version: string | null;
  readonly notes: string;
  readonly receivedBytes: number;
  readonly totalBytes: number | null;
  readonly issue: string | null;
  readonly notice: boolean;
  readonly blockers: readonly string[];
  readonly required?: UpdatePolicy;
  readonly policyIssue?: string | null;
}

export function initialUpdateSnapshot(enabled: boolean): UpdateSnapshot {
  return Object.freeze({
    enabled,
    phase: "idle",
    currentVersion: null,
    version: null,
    notes: "",
    receivedBytes: 0,
    totalBytes: null,
    issue: null,
    notice: false,
    blockers: Object.freeze([]),
  });
}

/** What readers see outside an install gate: updates off, nothing known. */
export const DISABLED_UPDATE_SNAPSHOT: UpdateSnapshot = initialUpdateSnapshot(false);

/** A policy that asks the user to update now. */
export function requiredPolicy(snapshot: UpdateSnapshot): UpdatePolicy | null {
  return snapshot.required?.required ? snapshot.required : null;
}

/**
 * Download progress in whole percent, or null while the size is unknown (the bar is then indeterminate).
 */
export function downloadPercent(snapshot: Pick<UpdateSnapshot, "receivedBytes" | "totalBytes">): number | null {
  const { receivedBytes, totalBytes } = snapshot;
  if (totalBytes === null || totalBytes === 0) return null;
  return Math.min(100, Math.round((receivedBytes / totalBytes) * 100));
}

/** The account menu's update item: a required update first, then an offered one. */
export function updateMenuLabel(snapshot: UpdateSnapshot): "需要更新" | "有新版本" | "检查更新" {
  if (requiredPolicy(snapshot)) return "需要更新";
  return snapshot.version !== null ? "有新版本" : "检查更新";
}
