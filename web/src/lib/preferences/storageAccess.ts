/** The two calls of web storage this page uses; the browser's local storage in the program. */
export interface PreferenceStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** The page's local storage; every access may throw and is handled by the caller. */
export { browserStorage } from "../webStorage";

/** The prefix and the error's message, or the fallback sentence when the error carries no message. */
export function storageIssueText(prefix: string, fallback: string, error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message.trim() === "" ? fallback : `${prefix}${message}`;
}
