import type { WebStorage } from "../../../lib/webStorage";

export type StorageCall = "getItem" | "setItem" | "removeItem";

/**
 * Web storage in memory. `failWhen` decides per call whether it throws, so tests can break reads,
 * writes or one key at any moment.
 */
export function memoryStorage(entries: Record<string, string> = {}) {
  const values = new Map(Object.entries(entries));
  let failWhen: (call: StorageCall, key: string) => boolean = () => false;
  const check = (call: StorageCall, key: string) => {
    if (failWhen(call, key)) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
  };
  const storage: WebStorage = {
    getItem(key) {
      check("getItem", key);
      return values.get(key) ?? null;
    },
    setItem(key, value) {
      check("setItem", key);
      values.set(key, value);
    },
    removeItem(key) {
      check("removeItem", key);
      values.delete(key);
    },
  };
  return {
    storage,
    values,
    failWhen(rule: (call: StorageCall, key: string) => boolean) {
      failWhen = rule;
    },
    heal() {
      failWhen = () => false;
    },
    /** The stored entries as parsed JSON, for readable assertions. */
    parsed(): Record<string, unknown> {
      return Object.fromEntries([...values].map(([key, text]) => [key, safeParse(text)]));
    },
  };
}

function safeParse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}
