import { randomBytes } from "node:crypto";

/** Every timestamp the service answers: ISO 8601 UTC with milliseconds and "Z". */
export function isoNow(): string {
  return new Date().toISOString();
}

export function isoAt(epochMs: number): string {
  return new Date(epochMs).toISOString();
}

/** Opaque identifier with a readable prefix ("run_3f9a..."). */
export function opaqueId(prefix: string, bytes = 12): string {
  return `${prefix}_${randomBytes(bytes).toString("hex")}`;
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
