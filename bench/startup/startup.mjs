// Start-up of the real program beside Debian Chromium in --app mode loading the same dist/ from a
// loopback server: time from exec until the page's first screen is on screen (read off the X
// display), and the resident memory of the whole process tree once booted. Median of several runs,
// each program alone on a private X server. Then the program's memory signed in with a conversation open (signedIn.mjs),
// which Chromium cannot reach: the page signs in only through the shell's bridge.
// Usage: node startup.mjs <build dir> [runs]   (needs port 18000 and a Secret Service: see run.sh)
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { fileURLToPath } from "node:url";
import { extname, join, resolve } from "node:path";

import { PrivateScreen, SCREEN, WINDOW, byProcess, median, total } from "./screen.mjs";
import { measureSignedIn } from "./signedIn.mjs";

const buildDir = resolve(process.argv[2] ?? "build");
// Quick mode (`make test`): one run of each, only to show the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const runs = QUICK ? 1 : Number(process.argv[3] ?? 7);
const program = join(buildDir, "shell/tessary-desktop");
const repoRoot = fileURLToPath(new URL("../..", import.meta.url));
const dist = join(repoRoot, "dist");

function serveDist() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
    ".png": "image/png", ".wasm": "application/wasm", ".json": "application/json" };
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    let file = join(dist, path);
    if (!file.startsWith(dist) || path.endsWith("/") || !existsSync(file)) file = join(dist, "index.html");
    res.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
    res.end(readFileSync(file));
  });
  return new Promise((r) => server.listen(0, "127.0.0.1", () => r(server)));
}

async function main() {
  if (!existsSync(program)) throw new Error(`build first: ${program}`);
  const fbdir = mkdtempSync(join(existsSync("/dev/shm") ? "/dev/shm" : tmpdir(), "tessary-bench-fb-"));
  const screen = new PrivateScreen(fbdir);
  await screen.start();
  const server = await serveDist();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const results = { program: [], chromium: [] };
  try {
    for (let i = 0; i < runs; i++) {
      const home = mkdtempSync(join(tmpdir(), "tessary-bench-"));
      const env = { ...process.env, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_CONFIG_HOME: join(home, "config") };
      results.program.push(await screen.measure(program, [], env));
      results.chromium.push(await screen.measure("/usr/bin/chromium", [
        `--app=${url}`, `--user-data-dir=${join(home, "chromium")}`, "--no-sandbox", "--disable-gpu", "--no-first-run",
        // No "unsupported command-line flag" bar over the page (it hid the probed point).
        "--test-type",
        "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-default-browser-check",
        // Its own store for secrets: the bench runs beside a throw-away keyring Chromium has no use for.
        "--password-store=basic",
        `--window-size=${WINDOW.width},${WINDOW.height}`,
        `--window-position=${(SCREEN.width - WINDOW.width) / 2},${(SCREEN.height - WINDOW.height) / 2}`,
      ], env));
      rmSync(home, { recursive: true, force: true, maxRetries: 5 });
    }
    printStartup(results);
    const signedIn = await measureSignedIn({ program, display: screen.display, repoRoot, runs: Math.min(runs, 3) });
    console.log(`resident memory of the process tree signed in, school chosen, a conversation open (median of ${Math.min(runs, 3)}):`);
    console.log(`${"Tessary Desktop (WebKitGTK)".padEnd(30)} ${total(signedIn).toFixed(0).padStart(15)} MiB  (${byProcess(signedIn)})`);
    console.log(`${"Chromium --app, same dist/".padEnd(30)} ${"n/a".padStart(15)}      (the page signs in only through the shell's bridge)`);
  } finally {
    server.close();
    screen.close();
  }
}

// Start-up figures are printed as soon as they are known: a later failure does not lose them.
function printStartup(results) {
  const row = (name, xs) => {
    const paint = median(xs.map((x) => x.paintMs));
    const rss = median(xs.map((x) => x.rssMiB));
    return { paint, rss, line: `${name.padEnd(30)} ${String(Math.round(paint)).padStart(6)} ms  ${rss.toFixed(0).padStart(6)} MiB` };
  };
  const ours = row("Tessary Desktop (WebKitGTK)", results.program);
  const chromium = row("Chromium --app, same dist/", results.chromium);
  console.log(`median of ${runs} runs: exec -> the page's first screen (boot card or sign-in) on screen, resident memory of the process tree after boot`);
  console.log(`${ours.line}  (${byProcess(results.program.at(-1).byName)}, last run)`);
  console.log(chromium.line);
  console.log(`ours / Chromium: time ${(ours.paint / chromium.paint).toFixed(2)}, memory ${(ours.rss / chromium.rss).toFixed(2)}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
