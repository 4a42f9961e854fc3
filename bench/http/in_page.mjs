// The HTTP plugin's body path as the page meets it: the real program, its bridge and
// fetch_read_body into JavaScript, beside raw libcurl (the curl tool) on the same loopback transfers
// in the same run; then the web process's memory after the page read 1 GB, and after it idled. The local build may only reach 127.0.0.1:18000, so the bench server takes that port.
// Usage: node in_page.mjs <build dir> [runs]   (run from e2e/ so webdriverio resolves)
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { freePort, sleep, waitHttp } from "../lib/net.mjs";
import { startServer, startXvfb } from "../lib/bounded.mjs";
import { endTree } from "../startup/processTree.mjs";

const require = createRequire(join(process.cwd(), "package.json"));
const { remote } = await import(require.resolve("webdriverio"));

const buildDir = resolve(process.argv[2] ?? "build");
// Quick mode (`make test`): one run of small sizes, only to show the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const runs = QUICK ? 1 : Number(process.argv[3] ?? 5);
const BYTES = (QUICK ? 2 : 50) * 1000 * 1000;
const EVENTS = QUICK ? 500 : 10_000;
// Pairs of event-stream transfers per run (one body pair each).
const EVENT_PAIRS_PER_RUN = QUICK ? 2 : 5;
const READ_TOTAL = QUICK ? 4 * BYTES : 1e9;
const IDLE_MS = QUICK ? 1000 : 30_000;
const origin = "http://127.0.0.1:18000";
const best = (xs) => Math.max(...xs);

// Raw libcurl: seconds for one transfer, read by the curl tool itself.
function curlSeconds(path) {
  const result = spawnSync("curl", ["-s", "--max-time", "120", "-o", "/dev/null", "-w", "%{time_total}", `${origin}${path}`]);
  if (result.status !== 0) throw new Error(`curl ${path} failed (exit ${result.status})`);
  return Number(result.stdout.toString());
}

// In the page: fetch, fetch_send, then fetch_read_body until the end flag; counts bytes and, for an
// event stream, the frames (blank-line separators) in the decoded text.
async function inPage(browser, path, countEvents) {
  return browser.executeAsync(
    (url, countEvents, done) => {
      const ipc = window.__TESSARY_IPC__;
      const run = async () => {
        const started = performance.now();
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: { method: "GET", url, headers: [], data: null },
        });
        const response = await ipc.invoke("plugin:http|fetch_send", { rid });
        const decoder = new TextDecoder();
        let bytes = 0;
        let events = 0;
        let tail = "";
        for (;;) {
          const piece = new Uint8Array(await ipc.invoke("plugin:http|fetch_read_body", { rid: response.rid }));
          if (piece[piece.length - 1] === 1) break;
          bytes += piece.length - 1;
          if (countEvents) {
            const text = tail + decoder.decode(piece.subarray(0, piece.length - 1), { stream: true });
            const frames = text.split("\n\n");
            tail = frames.pop();
            events += frames.length;
          }
        }
        return { seconds: (performance.now() - started) / 1000, bytes, events };
      };
      run().then(done, (e) => done({ failure: String(e) }));
    },
    `${origin}${path}`,
    countEvents,
  );
}

// Resident memory of the program's web process (the WebKitWebProcess child of the program, which is
// the child of WebKitWebDriver), in MB.
function webProcessMegabytes(driverPid) {
  const children = (pid) =>
    spawnSync("ps", ["-o", "pid=,comm=", "--ppid", String(pid)]).stdout.toString().trim().split("\n").filter(Boolean)
      .map((line) => line.trim().split(/\s+/));
  for (const [program] of children(driverPid)) {
    const web = children(program).find(([, command]) => command.startsWith("WebKitWebProces"));
    if (!web) continue;
    const status = spawnSync("cat", [`/proc/${web[0]}/status`]).stdout.toString();
    return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
  }
  return NaN;
}

async function main() {
  if (await fetch(`${origin}/`, { signal: AbortSignal.timeout(5_000) }).then(() => true, () => false)) {
    throw new Error("port 18000 is taken (stop the stand-in service or make run first)");
  }
  const server = await startServer(join(buildDir, "bench/http/http_bench"), ["--serve", "18000"], `${origin}/bytes/1`);
  const home = mkdtempSync(join(tmpdir(), "tessary-bench-http-"));
  let xvfb = null;
  let driver = null;
  const env = { ...process.env, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache") };
  try {
    if (!env.DISPLAY) {
      const started = await startXvfb(["-screen", "0", "1600x1000x24"]);
      xvfb = started.xvfb;
      env.DISPLAY = started.display;
    }
    const port = await freePort();
    driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
    await waitHttp(`${origin}/bytes/1`);
    await waitHttp(`http://127.0.0.1:${port}/status`);
    const browser = await remote({
      hostname: "127.0.0.1", port, path: "/", logLevel: "silent",
      capabilities: {
        "webkitgtk:browserOptions": { binary: join(buildDir, "shell/tessary-desktop"), args: ["--automation"] },
      },
    });
    await browser.setTimeout({ script: 300_000 });
    // Ours and raw libcurl in pairs taken back to back, which one goes first alternating, so a
    // change in the machine's load between two transfers touches both sides of a pair alike. The
    // event stream takes 0.1-0.2 s a transfer, so it gets several pairs a round.
    const pairs = { body: [], events: [] };
    const inTurns = async (pageFirst, page, raw) => {
      const first = pageFirst ? await page() : await raw();
      const second = pageFirst ? await raw() : await page();
      return pageFirst ? { page: first, raw: second } : { page: second, raw: first };
    };
    const pageFigure = async (path, countEvents, unit) => {
      const result = await inPage(browser, path, countEvents);
      if (result.failure) throw new Error(result.failure);
      if (result.bytes !== BYTES && !countEvents) throw new Error(`short read: ${JSON.stringify(result)}`);
      if (countEvents && result.events !== EVENTS) throw new Error(`short read: ${JSON.stringify(result)}`);
      return unit / result.seconds;
    };
    // One of each first, not counted: the first exchanges of a session also pay the page's own start
    // (its boot runs in the same web process) and the extension's first acknowledgement.
    await pageFigure(`/bytes/${BYTES}`, false, BYTES / 1e6);
    await pageFigure(`/events/${EVENTS}`, true, EVENTS);
    for (let i = 0; i < runs; i++) {
      pairs.body.push(
        await inTurns(
          i % 2 === 0,
          () => pageFigure(`/bytes/${BYTES}`, false, BYTES / 1e6),
          async () => BYTES / 1e6 / curlSeconds(`/bytes/${BYTES}`),
        ),
      );
      for (let j = 0; j < EVENT_PAIRS_PER_RUN; j++) {
        pairs.events.push(
          await inTurns(
            (i * EVENT_PAIRS_PER_RUN + j) % 2 === 0,
            () => pageFigure(`/events/${EVENTS}`, true, EVENTS),
            async () => EVENTS / curlSeconds(`/events/${EVENTS}`),
          ),
        );
      }
    }
    // Memory: the web process after the page read 1 GB through byte answers, and after 30 s idle.
    const before = webProcessMegabytes(driver.pid);
    for (let read = 0; read < READ_TOTAL; read += BYTES) {
      const body = await inPage(browser, `/bytes/${BYTES}`, false);
      if (body.failure || body.bytes !== BYTES) throw new Error(body.failure ?? "short read");
    }
    const afterReading = webProcessMegabytes(driver.pid);
    await sleep(IDLE_MS);
    const afterIdle = webProcessMegabytes(driver.pid);
    await browser.deleteSession().catch(() => {});
    // The best of each side as before, then each pair's own ratio and their median: one transfer of
    // 0.1-0.2 s moves with the machine's load, so the median of pairs is the figure to compare.
    const median = (xs) => {
      const sorted = [...xs].sort((a, b) => a - b);
      const middle = sorted.length >> 1;
      return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    };
    const line = (name, list, unit) => {
      const raw = list.map((pair) => pair.raw);
      const page = list.map((pair) => pair.page);
      const ratios = list.map((pair) => pair.page / pair.raw);
      return (
        `${name.padEnd(16)} raw libcurl ${best(raw).toFixed(0).padStart(8)} ${unit}   in the page ${best(page).toFixed(0).padStart(8)} ${unit}   ` +
        `ratio ${(best(page) / best(raw)).toFixed(2)}, median of ${list.length} pairs ${median(ratios).toFixed(2)} (pairs ${ratios.map((r) => r.toFixed(2)).join(" ")})`
      );
    };
    console.log(`best of ${runs} runs (the event stream: ${runs * EVENT_PAIRS_PER_RUN}), through the real program's bridge into the page:`);
    console.log(line(`${BYTES / 1e6} MB body`, pairs.body, "MB/s"));
    console.log(line(`${EVENTS.toLocaleString("en")} events`, pairs.events, "events/s"));
    console.log(
      `web process memory: ${before.toFixed(0)} MB before, ${afterReading.toFixed(0)} MB after reading ${READ_TOTAL / 1e9} GB in the page, ` +
        `${afterIdle.toFixed(0)} MB after ${IDLE_MS / 1000} s idle`,
    );
  } finally {
    // Everything started here is gone before the next bench needs port 18000 or the display.
    if (driver) await endTree(driver.pid);
    await endTree(server.pid);
    if (xvfb) await endTree(xvfb.pid);
    rmSync(home, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
