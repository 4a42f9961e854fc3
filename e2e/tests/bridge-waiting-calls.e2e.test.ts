import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, launchApp, type RunningApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { clearAccessToken } from "../harness/credential";
import { watchedProgram, type WatchedProgram } from "../harness/programStatus";
import { isRunning, waitFor } from "../harness/processes";
import { ask, serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

// WebKit lends the page's messages a script context and ends it once the page has sent nothing for ten
// seconds. Calls the stand-in holds past that (a stream's next piece behind keep-alives, a slow service)
// are answered afterwards: the program lives through it, whatever the page did meanwhile.
const pastIdleRelease = 12_000;
const policy = "/api/desktop/update-policy";

/** Starts `count` calls of the service through the page's HTTP plugin; they count in `window.__answered`. */
async function startCalls(browser: Browser, count: number) {
  await browser.execute(
    (n: number, url: string) => {
      type Ipc = { invoke(c: string, p?: unknown): Promise<unknown> };
      const page = window as unknown as { __TESSARY_IPC__: Ipc; __answered: number[] };
      const ipc = page.__TESSARY_IPC__;
      page.__answered = [];
      for (let i = 0; i < n; i++) {
        void ipc
          .invoke("plugin:http|fetch", { clientConfig: { method: "GET", url, headers: [] } })
          .then((rid) => ipc.invoke("plugin:http|fetch_send", { rid }))
          .then(
            (head) => page.__answered.push((head as { status: number }).status),
            () => page.__answered.push(0),
          );
      }
    },
    count,
    `http://127.0.0.1:18000${policy}`,
  );
}

/** The statuses of the calls answered so far; none while the driver cannot reach the page (a program that died). */
async function answered(browser: Browser): Promise<number[]> {
  return browser
    .execute(() => (window as unknown as { __answered?: number[] }).__answered ?? [])
    .catch(() => [] as number[]);
}

async function holdCalls(browser: Browser, count: number) {
  await control("faults", { path: policy, hold: true, count });
  await startCalls(browser, count);
  await waitFor(`the stand-in to hold ${count} calls`, async () => (await serviceState()).held === count, 30_000);
}

describe("calls the page waits on", () => {
  let app: RunningApp | undefined;
  let dir: string | undefined;
  let program: WatchedProgram;
  let pid = 0;
  beforeEach(async () => {
    await control("reset");
    dir = mkdtempSync(join(tmpdir(), "tessary-waiting-"));
    program = watchedProgram(dir);
    app = await launchApp({ program: program.wrapper });
    pid = program.pid();
  });
  afterEach(async (context) => {
    await app?.close();
    app = undefined;
    // A failed test keeps the program's folder: its core and error output.
    if (context.task.result?.state === "fail") console.warn(`kept ${dir}: ${program.status()} ${program.cores()}`);
    else if (dir) rmSync(dir, { recursive: true, force: true });
    dir = undefined;
    clearAccessToken();
  });

  function stillRunning() {
    expect({ running: isRunning(pid), status: program.status(), cores: program.cores() }).toEqual({
      running: true,
      status: undefined,
      cores: [],
    });
  }

  it("are answered after the page sat idle, after a reload, many at once, and as the program ends", async () => {
    const { browser } = app!;
    await startSignedOut(browser);

    // Idle past the release, again and again, with calls waiting.
    for (let round = 1; round <= 4; round += 1) {
      await holdCalls(browser, 3);
      await new Promise((resolve) => setTimeout(resolve, pastIdleRelease));
      await control("release-held");
      await waitFor(
        `round ${round}: the waiting calls to be answered`,
        async () => !isRunning(pid) || (await answered(browser)).length === 3,
        30_000,
      );
      stillRunning();
      expect(await answered(browser)).toEqual([200, 200, 200]);
    }

    // The page that asked goes away while its calls wait: the answers find a new page, which works.
    await holdCalls(browser, 3);
    await browser.refresh();
    await shown(browser, "h1=登录本地工作台");
    await new Promise((resolve) => setTimeout(resolve, pastIdleRelease));
    await control("release-held");
    await waitFor("the held calls to be answered", async () => (await serviceState()).held === 0, 30_000);
    expect(await invokeFromPage(browser, "desktop_environment")).toMatchObject({ ok: true });
    stillRunning();

    // Many at once.
    await holdCalls(browser, 120);
    await control("release-held");
    await waitFor(
      "every call to be answered",
      async () => !isRunning(pid) || (await answered(browser)).length === 120,
      60_000,
    );
    stillRunning();
    expect(new Set(await answered(browser))).toEqual(new Set([200]));

    // Answers that arrive as the program ends, after the page sat idle: it ends with status 0 and no core.
    await holdCalls(browser, 3);
    await new Promise((resolve) => setTimeout(resolve, pastIdleRelease));
    await control("release-held");
    process.kill(pid, "SIGTERM");
    await waitFor("the program to end on SIGTERM", () => !isRunning(pid), 40_000);
    await waitFor("the wrapper to note the program's status", () => program.status() !== undefined, 5_000);
    expect({ status: program.status(), cores: program.cores() }).toEqual({ status: "0", cores: [] });
  }, 240_000);

  it("keeps a run's stream that carries only keep-alives after its start, and shows the reply when it comes", async () => {
    const { browser } = app!;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "assistant", stallAfterEvents: 1, keepAliveMs: pastIdleRelease });
    await ask(browser, "只有保活注释的流");
    await shown(browser, "button=停止", 30_000);
    // Three keep-alives, each after the page sat idle past the release.
    await new Promise((resolve) => setTimeout(resolve, 3 * pastIdleRelease + 2_000));
    stillRunning();
    expect(await browser.$("button=停止").isDisplayed()).toBe(true);

    await control("resume-runs");
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), {
      timeout: 60_000,
      timeoutMsg: "the run never ended in the window",
    });
    stillRunning();
  }, 240_000);
});
