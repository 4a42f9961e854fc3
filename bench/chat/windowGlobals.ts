// Every name of the jsdom window the page may reach as a global (element classes, observers), beside the
// few domSetup lends; for benches that mount whole screens.
const win = window as unknown as Record<string, unknown>;
const g = globalThis as unknown as Record<string, unknown>;
for (const key of Object.getOwnPropertyNames(win)) {
  if (!(key in g)) Object.defineProperty(g, key, { configurable: true, writable: true, value: win[key] });
}
