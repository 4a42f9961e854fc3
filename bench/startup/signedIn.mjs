// The memory a user feels: the program's process tree once signed in (password, school choice) with a
// conversation open, driven through WebKitWebDriver against the local stand-in service. Needs port
// 18000 (the local build's service origin) and a Secret Service (run.sh gives a throw-away keyring).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { startServer, within } from "../lib/bounded.mjs";
import { freePort, sleep, waitHttp } from "../lib/net.mjs";
import { endTree, findDescendant, treeRssByName } from "./processTree.mjs";

const origin = "http://127.0.0.1:18000";

async function shown(browser, selector) {
  const element = browser.$(selector);
  await element.waitForDisplayed({ timeout: 60_000 });
  return element;
}

// A new user meets the onboarding tour's introduction over the workspace: skipped as a user would,
// with "跳过". It comes once the workspace has settled, so it is waited for.
async function skipTourIfShown(browser) {
  const intro = browser.$(".tsw-onboarding-overlay[role=dialog]");
  const came = await intro.waitForDisplayed({ timeout: 30_000 }).then(() => true, () => false);
  if (!came) return;
  await intro.$("button=跳过").click();
  await intro.waitForExist({ timeout: 30_000, reverse: true });
}

async function oneRun(remote, program, display) {
  await fetch(`${origin}/__control/reset`, { method: "POST", signal: AbortSignal.timeout(30_000) });
  const home = mkdtempSync(join(tmpdir(), "tessary-bench-signed-in-"));
  const env = { ...process.env, DISPLAY: display, XDG_DATA_HOME: home, XDG_CACHE_HOME: join(home, "cache"), XDG_CONFIG_HOME: join(home, "config") };
  const port = await freePort();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: "ignore" });
  let browser = null;
  let programPid = null;
  try {
    await waitHttp(`http://127.0.0.1:${port}/status`, 1200);
    browser = await remote({
      hostname: "127.0.0.1", port, path: "/", logLevel: "silent", connectionRetryTimeout: 120_000,
      capabilities: { "webkitgtk:browserOptions": { binary: program, args: ["--automation"] } },
    });
    await browser.setTimeout({ script: 60_000 });
    programPid = findDescendant(driver.pid, program);
    await (await shown(browser, "input[autocomplete=username]")).setValue("demo");
    await browser.$("input[autocomplete=current-password]").setValue("demo-pass");
    await browser.$("button=登录").click();
    await shown(browser, "h1=选择你的学校");
    const select = await shown(browser, ".account-ui-school-field select");
    await browser.waitUntil(async () => (await select.$$("option").length) > 2, { timeout: 60_000 });
    await select.selectByIndex(2);
    await browser.$("button=进入工作台").click();
    await shown(browser, 'nav[aria-label="对话列表"]');
    await skipTourIfShown(browser);
    await browser.$("button*=新建对话").click();
    await shown(browser, 'nav[aria-label="对话列表"] button.tsw-sidebar-select[aria-current="true"]');
    await sleep(3000); // settled, as the boot figure is
    if (programPid === null) throw new Error("the program's process was not found under WebKitWebDriver");
    const byName = treeRssByName(programPid);
    // The keyring outlives the run: leave it signed out for the next one.
    await within(30_000, "signing out (credential_clear)", browser.executeAsync((done) => window.__TESSARY_IPC__.invoke("credential_clear").then(done, done)));
    return byName;
  } catch (error) {
    if (process.env.BENCH_SHOT && browser) await browser.saveScreenshot(process.env.BENCH_SHOT).catch(() => {});
    throw error;
  } finally {
    if (browser) await browser.deleteSession().catch(() => {});
    // The program and its web processes may still be writing caches into the data home: the whole
    // tree goes before the folder does.
    await endTree(driver.pid);
    rmSync(home, { recursive: true, force: true, maxRetries: 5 });
  }
}

/** Resident memory (MiB) of the program's tree by process, signed in with a conversation open: the run of median total. */
export async function measureSignedIn({ program, display, repoRoot, runs }) {
  if (await fetch(`${origin}/`, { signal: AbortSignal.timeout(5_000) }).then(() => true, () => false)) {
    throw new Error("port 18000 is taken (stop the stand-in service or make run first)");
  }
  const require = createRequire(join(repoRoot, "e2e/package.json"));
  const { remote } = await import(require.resolve("webdriverio"));
  const service = await startServer(process.execPath, [join(repoRoot, "devservice/dist/main.js"), "--control"],
    `${origin}/api/desktop/update-policy`);
  try {
    const figures = [];
    // Every WebDriver step has its own bound; this one catches a step that has none.
    for (let i = 0; i < runs; i++) figures.push(await within(300_000, "the signed-in run", oneRun(remote, program, display)));
    const total = (byName) => Object.values(byName).reduce((a, b) => a + b, 0);
    return [...figures].sort((a, b) => total(a) - total(b))[Math.floor(figures.length / 2)];
  } finally {
    await endTree(service.pid);
  }
}
