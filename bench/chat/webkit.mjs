// The streaming reply in WebKit: loads the browser bundle of streamingWebkit.tsx in WebKitGTK's own
// MiniBrowser, driven by WebKitWebDriver on a private X server, and prints the same figures as the
// jsdom run. Usage: node webkit.mjs <folder holding index.html> <path of e2e/package.json>
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { within } from "../lib/bounded.mjs";
import { freePort, waitHttp } from "../lib/net.mjs";
import { PrivateScreen } from "../startup/screen.mjs";
import { endTree } from "../startup/processTree.mjs";

const MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const quick = process.env.TESSARY_BENCH_QUICK === "1";
const [pageDir, e2ePackage] = process.argv.slice(2);
// The plain-text list first streams this many deltas, not counted, so both lists meet a warm engine.
const WARM_DELTAS = quick ? 20 : 300;

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
const fmt = (ms) => `${ms.toFixed(3)} ms`;

async function main() {
  const { remote } = await import(createRequire(e2ePackage).resolve("webdriverio"));
  const home = mkdtempSync(join(tmpdir(), "tessary-bench-chat-webkit-"));
  mkdirSync(join(home, "fb"));
  const screen = new PrivateScreen(join(home, "fb"));
  let driver = null;
  let browser = null;
  try {
    await screen.start();
    // Painted as the program paints its page: on the CPU, without the GL probes (the shell sets the
    // same variables and asks its view for no hardware acceleration).
    const env = {
      ...process.env, DISPLAY: screen.display, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_CONFIG_HOME: join(home, "config"),
      GDK_GL: "disable", WEBKIT_DISABLE_DMABUF_RENDERER: "1", WEBKIT_DISABLE_COMPOSITING_MODE: "1",
    };
    const port = await freePort();
    driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
    await within(30_000, "WebKitWebDriver's start", waitHttp(`http://127.0.0.1:${port}/status`, 600));
    browser = await within(90_000, "a WebDriver session on MiniBrowser", remote({
      hostname: "127.0.0.1", port, path: "/", logLevel: "silent", connectionRetryCount: 0,
      // A stream is one request answered at its end (below): the client waits as long as the bound on it.
      connectionRetryTimeout: 400_000,
      capabilities: { "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] } },
    }));
    // One stream takes 2,000 frames, about 70 s here (a frame of this page takes 20-40 ms); a loaded
    // machine may take several times that.
    await within(30_000, "setting WebDriver's script time-out", browser.setTimeout({ script: 380_000 }));
    await within(30_000, "sizing MiniBrowser's window", browser.setWindowRect(0, 0, 1280, 800));
    const url = `${pathToFileURL(join(pageDir, "index.html"))}${quick ? "?quick=1" : ""}`;
    await within(60_000, `loading ${url} in MiniBrowser`, browser.url(url));
    const { kinds, deltas } = await within(30_000, "the bench page's start", browser.execute(() => {
      const page = window.tessaryStreaming;
      if (!page) throw new Error("the bench page did not define window.tessaryStreaming");
      return { kinds: page.kinds, deltas: page.deltas };
    }));
    const run = (kind, list, count) =>
      within(390_000, `streaming ${list === "chat" ? "the chat list" : "the plain-text list"} (${kinds[kind]}) in MiniBrowser`,
        browser.executeAsync((k, l, c, done) => {
          window.tessaryStreaming.runStream(k, l, c ?? undefined).then(done, (error) => done({ failure: String(error) }));
        }, kind, list, count ?? null)).then((times) => {
        if (times.failure) throw new Error(`the bench page failed: ${times.failure}`);
        return times;
      });
    // Alternate the two so a busy machine slows both alike.
    for (let kind = 0; kind < kinds.length; kind++) {
      await run(kind, "plain", WARM_DELTAS);
      const chat = await run(kind, "chat");
      const plain = await run(kind, "plain");
      const drawn = (t) => t.draw.map((d, i) => d + t.layout[i]);
      // No medians: WebKit's clock counts whole milliseconds. Frames start at any point of a millisecond,
      // so the mean over many deltas still holds.
      console.log(`streaming reply, WebKit (${kinds[kind]}): ${deltas} deltas, one an animation frame, each timed from its draw to the end of its frame's rendering update (style, layout, paint)`);
      for (const [label, t] of [["chat list (Markdown):", chat], ["plain-text list:     ", plain]]) {
        console.log(`  ${label}  mean ${fmt(mean(t.frame))} per delta; draw ${fmt(mean(t.draw))}, layout ${fmt(mean(t.layout))}, rest of the frame ${fmt(mean(t.frame) - mean(drawn(t)))}`);
      }
      console.log(`  ratio chat / plain:    ${(mean(chat.frame) / mean(plain.frame)).toFixed(2)} (draw and layout alone: ${(mean(drawn(chat)) / mean(drawn(plain))).toFixed(2)})`);
    }
  } finally {
    if (browser) await within(30_000, "ending the WebDriver session", browser.deleteSession()).catch(() => {});
    if (driver) await endTree(driver.pid);
    screen.close();
    rmSync(home, { recursive: true, force: true, maxRetries: 5 });
  }
}

await main().catch((error) => {
  console.error(`the streaming reply in WebKit: ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
});
