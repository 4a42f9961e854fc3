/** The three calls of web storage the page uses; the browser's local storage in the program. */
export interface WebStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/**
 * The page's local storage, looked up on every call: merely touching `window.localStorage` can throw
 * (storage disabled), and such a failure must reach the caller's issue handling, not the render.
 */
export const browserStorage: WebStorage = {
  getItem: (key) => window.localStorage.getItem(key),
  setItem: (key, value) => window.localStorage.setItem(key, value),
  removeItem: (key) => window.localStorage.removeItem(key),
};
