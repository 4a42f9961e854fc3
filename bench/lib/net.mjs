// Loopback helpers the benches that drive the real program share.
import { createServer } from "node:net";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** A TCP port nobody listens on right now, for WebKitWebDriver. */
export const freePort = () =>
  new Promise((r) => {
    const s = createServer();
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => r(port));
    });
  });

/** Resolves once `url` answers at all; gives up after `tries` × 50 ms. */
export async function waitHttp(url, tries = 200) {
  for (let i = 0; i < tries; i++) {
    if (await fetch(url, { signal: AbortSignal.timeout(5_000) }).then(() => true, () => false)) return;
    await sleep(50);
  }
  throw new Error(`no answer from ${url}`);
}
