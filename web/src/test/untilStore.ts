/**
 * Resolves once the store's condition holds, checked now and on every change; rejects after the timeout
 * with `explain()` in the message, to say what the store showed instead.
 */
export function untilStore(
  store: { subscribe(listener: () => void): () => void },
  condition: () => boolean,
  timeoutMs = 10_000,
  explain: () => string = () => "",
): Promise<void> {
  return new Promise((resolve, reject) => {
    if (condition()) return resolve();
    const timer = setTimeout(() => {
      off();
      const why = explain();
      reject(new Error(why ? `condition not met in time: ${why}` : "condition not met in time"));
    }, timeoutMs);
    const off = store.subscribe(() => {
      if (!condition()) return;
      clearTimeout(timer);
      off();
      resolve();
    });
  });
}
