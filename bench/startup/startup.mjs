// Start-up of the real program beside Debian Chromium in --app mode loading the same dist/ from a
// loopback server: time from exec until the page's first screen is on screen (read off the X
// display), and the resident memory of the whole process tree once booted. Median of several runs,
// each program alone on a private X server. Then the program's memory signed in with a conversation open (signedIn.mjs),
// which Chromium cannot reach: the page signs in only through the shell's bridge.
// Usage: node startup.mjs <build dir> [runs]   (needs port 18000 and a Secret Service: see run.sh)
import { spawn } from "node:child_process";
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, readSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { fileURLToPath } from "node:url";
import { extname, join, resolve } from "node:path";

import { within } from "../lib/bounded.mjs";
import { endTree, treeRssByName } from "./processTree.mjs";
import { measureSignedIn } from "./signedIn.mjs";

const buildDir = resolve(process.argv[2] ?? "build");
// Quick mode (`make test`): one run of each, only to show the bench still runs to the end.
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const runs = QUICK ? 1 : Number(process.argv[3] ?? 7);
const program = join(buildDir, "shell/tessary-desktop");
const repoRoot = fileURLToPath(new URL("../..", import.meta.url));
const dist = join(repoRoot, "dist");
let display = null; // the private X server's, once startXvfb() has it
let framebuffer = null; // its screen's frame buffer file, open for reading
const SCREEN = { width: 1600, height: 1000 };
const WINDOW = { width: 1280, height: 800 };
// The page's first screen, read at a point near the window's top left corner: the boot card's
// full-window screen (#f4f7f5), or the sign-in screen's gradient when the boot finishes within a
// frame and the card is never painted, as in our program on most runs (Chromium, without the
// shell's bridge, shows the boot failure card on the card's screen). Matched to within 1 per channel:
// the toolkit's window background both programs show before the page (#f6f5f4) is 2 away from the
// card's, and read as painted it made the figure the window's mapping, not the page's paint.
const PAGE_SCREENS = [[0xf4, 0xf7, 0xf5], [0xed, 0xf6, 0xf2]];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const total = (byName) => Object.values(byName).reduce((a, b) => a + b, 0);
// "name 123 MiB, …" for a tree's memory by process.
const byProcess = (byName) => Object.entries(byName).map(([name, mib]) => `${name} ${mib.toFixed(0)}`).join(", ") + " MiB";
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One pixel of the screen, read from the frame buffer Xvfb keeps in a file (XWD, Z format, least
// significant byte first). No X request: a client holding the server (a grab) cannot stall the probe.
function pixel(x, y) {
  const header = Buffer.alloc(100);
  if (readSync(framebuffer, header, 0, 100, 0) < 100) return null;
  const headerSize = header.readUInt32BE(0);
  const bitsPerPixel = header.readUInt32BE(44);
  const bytesPerLine = header.readUInt32BE(48);
  const colours = header.readUInt32BE(76);
  const offset = headerSize + colours * 12 + y * bytesPerLine + x * (bitsPerPixel / 8);
  const bgr = Buffer.alloc(3);
  if (readSync(framebuffer, bgr, 0, 3, offset) < 3) return null;
  return [bgr[2], bgr[1], bgr[0]];
}

async function measure(command, args, env) {
  // A point inside the window, away from the centred card.
  const probe = { x: (SCREEN.width - WINDOW.width) / 2 + 40, y: (SCREEN.height - WINDOW.height) / 2 + 40 };
  const isPageScreen = (rgb) =>
    rgb !== null && PAGE_SCREENS.some((screen) => rgb.every((v, i) => Math.abs(v - screen[i]) <= 1));
  for (let waited = 0; isPageScreen(pixel(probe.x, probe.y)); waited += 50) {
    if (waited > 10_000) throw new Error(`before starting ${command}: the screen still shows the last run's page`);
    await sleep(50);
  }
  const execAt = performance.now();
  const child = spawn(command, args, { env: { ...env, DISPLAY: display }, stdio: "ignore" });
  let paintedMs = null;
  let byName = {};
  try {
    // Generous: on a busy machine the first paint can take many seconds, and a figure beats no figure.
    while (performance.now() - execAt < 60_000) {
      if (isPageScreen(pixel(probe.x, probe.y))) {
        paintedMs = performance.now() - execAt;
        break;
      }
      await sleep(5);
    }
    await sleep(2000); // booted and settled before reading memory
    byName = treeRssByName(child.pid);
  } finally {
    await endTree(child.pid);
  }
  if (paintedMs === null) throw new Error(`${command}: the page's first screen was not on screen within 60 s`);
  return { paintMs: paintedMs, rssMiB: total(byName), byName };
}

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

// A private X server on a display it picks itself, answered once it takes connections: a display
// that is already in use is never shared, and nothing is measured before the server is up. Its
// screen lives in a file the probe reads directly.
async function startXvfb(fbdir) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${SCREEN.width}x${SCREEN.height}x24`, "-nolisten", "tcp",
    // A black root window, painted again wherever a closed window was: without it the last run's
    // card stays in the frame buffer and the next run reads as painted at once.
    "-br", "-fbdir", fbdir], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  let text = "";
  await within(30_000, "Xvfb's start", (async () => {
    for await (const chunk of xvfb.stdio[3]) {
      text += chunk;
      if (text.includes("\n")) break;
    }
  })()).catch((error) => {
    xvfb.kill();
    throw error;
  });
  if (!/^\d+\n/.test(text)) throw new Error("Xvfb did not start");
  display = `:${text.trim()}`;
  framebuffer = openSync(join(fbdir, "Xvfb_screen0"), "r");
  return xvfb;
}

async function main() {
  if (!existsSync(program)) throw new Error(`build first: ${program}`);
  const fbdir = mkdtempSync(join(existsSync("/dev/shm") ? "/dev/shm" : tmpdir(), "tessary-bench-fb-"));
  const xvfb = await startXvfb(fbdir);
  const server = await serveDist();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const results = { program: [], chromium: [] };
  try {
    for (let i = 0; i < runs; i++) {
      const home = mkdtempSync(join(tmpdir(), "tessary-bench-"));
      const env = { ...process.env, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_CONFIG_HOME: join(home, "config") };
      results.program.push(await measure(program, [], env));
      results.chromium.push(await measure("/usr/bin/chromium", [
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
    const signedIn = await measureSignedIn({ program, display, repoRoot, runs: Math.min(runs, 3) });
    console.log(`resident memory of the process tree signed in, school chosen, a conversation open (median of ${Math.min(runs, 3)}):`);
    console.log(`${"Tessary Desktop (WebKitGTK)".padEnd(30)} ${total(signedIn).toFixed(0).padStart(15)} MiB  (${byProcess(signedIn)})`);
    console.log(`${"Chromium --app, same dist/".padEnd(30)} ${"n/a".padStart(15)}      (the page signs in only through the shell's bridge)`);
  } finally {
    server.close();
    xvfb.kill();
    if (framebuffer !== null) closeSync(framebuffer);
    rmSync(fbdir, { recursive: true, force: true });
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
