// A private X server whose frame buffer the bench reads directly, and the time from a program's exec
// until the page's first screen shows on it. Shared by the comparison with Chromium (startup.mjs) and
// the comparison of two builds of our own program (compare.mjs).
import { spawn } from "node:child_process";
import { closeSync, openSync, readSync, rmSync } from "node:fs";
import { join } from "node:path";

import { within } from "../lib/bounded.mjs";
import { endTree, startOffsetsByName, treeRssByName } from "./processTree.mjs";

export const SCREEN = { width: 1600, height: 1000 };
export const WINDOW = { width: 1280, height: 800 };
// The page's first screen, read at a point near the window's top left corner: the boot card's
// full-window screen (#f4f7f5), or the sign-in screen's gradient when the boot finishes within a
// frame and the card is never painted, as in our program on most runs (Chromium, without the
// shell's bridge, shows the boot failure card on the card's screen). Matched to within 1 per channel:
// the toolkit's window background both programs show before the page (#f6f5f4) is 2 away from the
// card's, and read as painted it made the figure the window's mapping, not the page's paint.
const PAGE_SCREENS = [[0xf4, 0xf7, 0xf5], [0xed, 0xf6, 0xf2]];

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
/** How long a start may take to show the page's first screen before it counts as hung. */
const FIRST_SCREEN_BOUND_MS = 180_000;
export const total = (byName) => Object.values(byName).reduce((a, b) => a + b, 0);
// "name 123 MiB, …" for a tree's memory by process.
export const byProcess = (byName) =>
  Object.entries(byName).map(([name, mib]) => `${name} ${mib.toFixed(0)}`).join(", ") + " MiB";
export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

export class PrivateScreen {
  display = null; // the X server's, once started
  #framebuffer = null; // its screen's frame buffer file, open for reading
  #xvfb = null;
  #fbdir;

  constructor(fbdir) {
    this.#fbdir = fbdir;
  }

  // A private X server on a display it picks itself, answered once it takes connections: a display
  // that is already in use is never shared, and nothing is measured before the server is up. Its
  // screen lives in a file the probe reads directly.
  async start() {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${SCREEN.width}x${SCREEN.height}x24`, "-nolisten", "tcp",
      // A black root window, painted again wherever a closed window was: without it the last run's
      // card stays in the frame buffer and the next run reads as painted at once.
      "-br", "-fbdir", this.#fbdir], { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    this.#xvfb = xvfb;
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
    this.display = `:${text.trim()}`;
    this.#framebuffer = openSync(join(this.#fbdir, "Xvfb_screen0"), "r");
  }

  close() {
    this.#xvfb?.kill();
    if (this.#framebuffer !== null) closeSync(this.#framebuffer);
    rmSync(this.#fbdir, { recursive: true, force: true });
  }

  // One pixel of the screen, read from the frame buffer Xvfb keeps in a file (XWD, Z format, least
  // significant byte first). No X request: a client holding the server (a grab) cannot stall the probe.
  pixel(x, y) {
    const header = Buffer.alloc(100);
    if (readSync(this.#framebuffer, header, 0, 100, 0) < 100) return null;
    const headerSize = header.readUInt32BE(0);
    const bitsPerPixel = header.readUInt32BE(44);
    const bytesPerLine = header.readUInt32BE(48);
    const colours = header.readUInt32BE(76);
    const offset = headerSize + colours * 12 + y * bytesPerLine + x * (bitsPerPixel / 8);
    const bgr = Buffer.alloc(3);
    if (readSync(this.#framebuffer, bgr, 0, 3, offset) < 3) return null;
    return [bgr[2], bgr[1], bgr[0]];
  }

  // Exec → the page's first screen in ms, the process tree's memory 2 s later, and when each of the
  // program's child processes started (ms after exec, by name).
  async measure(command, args, env) {
    // A point inside the window, away from the centred card.
    const probe = { x: (SCREEN.width - WINDOW.width) / 2 + 40, y: (SCREEN.height - WINDOW.height) / 2 + 40 };
    const isPageScreen = (rgb) =>
      rgb !== null && PAGE_SCREENS.some((screen) => rgb.every((v, i) => Math.abs(v - screen[i]) <= 1));
    for (let waited = 0; isPageScreen(this.pixel(probe.x, probe.y)); waited += 50) {
      if (waited > 10_000) throw new Error(`before starting ${command}: the screen still shows the last run's page`);
      await sleep(50);
    }
    const execAt = performance.now();
    const child = spawn(command, args, { env: { ...env, DISPLAY: this.display }, stdio: ["ignore", "ignore", "pipe"] });
    // The end of its error output, to say why when the page never shows.
    let errors = "";
    child.stderr.on("data", (chunk) => (errors = (errors + chunk).slice(-2000)));
    let exited = null;
    child.on("exit", (code, signal) => (exited = signal ?? `exit ${code}`));
    let paintedMs = null;
    let byName = {};
    let started = {};
    try {
      // Until the page shows or the program ends: on a loaded machine a first paint takes many seconds (a
      // browser's more than ours), and a figure beats no figure. The bound only names a program that hangs.
      while (exited === null && performance.now() - execAt < FIRST_SCREEN_BOUND_MS) {
        if (isPageScreen(this.pixel(probe.x, probe.y))) {
          paintedMs = performance.now() - execAt;
          break;
        }
        await sleep(5);
      }
      await sleep(2000); // booted and settled before reading memory
      byName = treeRssByName(child.pid);
      started = startOffsetsByName(child.pid);
    } finally {
      await endTree(child.pid);
    }
    if (paintedMs === null) {
      const why = exited === null ? `was not on screen within ${FIRST_SCREEN_BOUND_MS / 1000} s` : `never showed (the program ended: ${exited})`;
      throw new Error(`${command}: the page's first screen ${why}; the end of its error output:\n${errors}`);
    }
    return { paintMs: paintedMs, rssMiB: total(byName), byName, started };
  }
}
