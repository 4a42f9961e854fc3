/** The two calls of web storage this page uses; the browser's local storage in the program. */
export interface PreferenceStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/**
 * The page's local storage, looked up on every call: merely touching `window.localStorage` can throw
 * (storage disabled), and such a failure must reach the caller's issue handling, not the render.
 */
export const browserStorage: PreferenceStorage = {
  getItem: (key) => window.localStorage.getItem(key),
  setItem: (key, value) => window.localStorage.setItem(key, value),
};

/** The prefix and the error's message, or the fallback sentence when the error carries no message. */
export function storageIssueText(prefix: string, fallback: string, error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message.trim() === "" ? fallback : `${prefix}${message}`;
}
