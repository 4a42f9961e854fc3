// Two builds of the program started in turns on one private X server, exec → the page's first screen
// each time: a start-up change is judged by this, since the machine's load moves a single figure more
// than most changes do.
// Usage: node compare.mjs <program A> <program B> [pairs]   (a Secret Service on the session bus: run
// it under scripts/with-test-keyring.sh)
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { PrivateScreen, median } from "./screen.mjs";

const [a, b] = [resolve(process.argv[2] ?? ""), resolve(process.argv[3] ?? "")];
const pairs = Number(process.argv[4] ?? 6);

async function main() {
  for (const program of [a, b]) if (!existsSync(program)) throw new Error(`no such program: ${program}`);
  const screen = new PrivateScreen(mkdtempSync(join(existsSync("/dev/shm") ? "/dev/shm" : tmpdir(), "tessary-bench-fb-")));
  await screen.start();
  const times = { a: [], b: [] };
  const webProcess = { a: [], b: [] }; // exec → the web process started
  try {
    for (let i = 0; i < pairs; i++) {
      // Each in a fresh home, as a new user starts it; which goes first alternates.
      const order = i % 2 === 0 ? ["a", "b"] : ["b", "a"];
      const line = [];
      for (const which of order) {
        const home = mkdtempSync(join(tmpdir(), "tessary-bench-"));
        const env = { ...process.env, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_CONFIG_HOME: join(home, "config") };
        const { paintMs, started } = await screen.measure(which === "a" ? a : b, [], env);
        rmSync(home, { recursive: true, force: true, maxRetries: 5 });
        times[which].push(paintMs);
        webProcess[which].push(started.WebKitWebProcess ?? NaN);
        line.push(`${which} ${Math.round(paintMs)} (web process at ${started.WebKitWebProcess ?? "?"})`);
      }
      console.log(`pair ${i + 1}: ${line.join(", ")} ms (load ${loadavg()[0].toFixed(1)})`);
    }
  } finally {
    screen.close();
  }
  const ma = median(times.a);
  const mb = median(times.b);
  const faster = times.a.filter((t, i) => times.b[i] < t).length;
  console.log(`median exec -> the page's first screen: A ${Math.round(ma)} ms, B ${Math.round(mb)} ms (B / A ${(mb / ma).toFixed(2)}); B faster in ${faster} of ${pairs} pairs`);
  console.log(`median exec -> the web process started: A ${median(webProcess.a)} ms, B ${median(webProcess.b)} ms`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
