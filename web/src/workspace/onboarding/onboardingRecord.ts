// The tour's progress for one user and surface, kept in web storage as JSON.
import type { WebStorage } from "../../lib/webStorage";

export const HINT_KINDS = ["progress", "attachments", "files", "preview"] as const;
export type HintKind = (typeof HINT_KINDS)[number];
export type IntroState = "pending" | "completed" | "skipped";

export interface OnboardingRecord {
  version: 1;
  intro: IntroState;
  seen: HintKind[];
}

export const READ_FAILED_NOTICE = "未能读取本机教程记录，已停止自动引导。";
export const WRITE_FAILED_NOTICE = "教程进度未能保存到本机，已停止本次自动引导。";

export function onboardingKey(surface: string, userId: number | string): string {
  return `tessary:onboarding:v1:${surface}:${userId}`;
}

export const freshRecord = (): OnboardingRecord => ({ version: 1, intro: "pending", seen: [] });

/** The record, a fresh one when none is stored, or null when the stored text is not a valid record. */
export function parseOnboardingRecord(text: string | null): OnboardingRecord | null {
  if (text === null) return freshRecord();
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const record = value as Record<string, unknown>;
  if (record.version !== 1) return null;
  if (record.intro !== "pending" && record.intro !== "completed" && record.intro !== "skipped") return null;
  if (!Array.isArray(record.seen)) return null;
  const seen = record.seen as unknown[];
  if (seen.some((kind) => !HINT_KINDS.includes(kind as HintKind)) || new Set(seen).size !== seen.length) return null;
  return { version: 1, intro: record.intro, seen: seen as HintKind[] };
}

export function loadOnboardingRecord(storage: WebStorage, key: string): OnboardingRecord | null {
  try {
    return parseOnboardingRecord(storage.getItem(key));
  } catch {
    return null;
  }
}

export function saveOnboardingRecord(storage: WebStorage, key: string, record: OnboardingRecord): boolean {
  try {
    storage.setItem(key, JSON.stringify(record));
    return true;
  } catch {
    return false;
  }
}
