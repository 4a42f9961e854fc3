import { spawnSync, type ChildProcess } from "node:child_process";
import { randomBytes } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { launchApp, startProgram, type RunningApp } from "../harness/app";
import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { clearAccessToken, storeDemoSignIn } from "../harness/credential";
import { fixture, openFileShelf, seedFiles } from "../harness/conversationFiles";
import { clickFromPage } from "../harness/fakePortal";
import { useAppOnResetService } from "../harness/fixture";
import { skipUnlessMountable } from "../harness/mounts";
import { exchange } from "../harness/pageHttp";
import { watchedProgram, type WatchedProgram } from "../harness/programStatus";
import { saveWindowShot } from "../harness/screenshot";
import { isRunning, programOf, startVirtualDisplay, stopChild, waitFor } from "../harness/processes";
import { ask, serviceState } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { startSlowFolder, type SlowFolder } from "../harness/slowFolder";

describe("the program ends cleanly", () => {
  const app = useAppOnResetService();

  it.each(["SIGTERM", "SIGINT", "SIGHUP"] as const)(
    "on %s, keeping a draft typed a second before",
    async (signal) => {
      const sent = await sendAsDemo({ content: "关机前的草稿", script: { kind: "assistant", eventDelayMs: 1 } });
      await runEnded(sent.runId);
      let browser = app.current.browser;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await openConversation(browser, "关机前的草稿");
      await typeIntoComposer(browser, "最后一秒的输入");
      await new Promise((resolve) => setTimeout(resolve, 1000));

      const program = programOf(app.current.driverPid);
      process.kill(program, signal);
      await waitFor(`the program to end on ${signal}`, () => !isRunning(program), 20_000);

      const { dataHome } = app.current;
      await app.current.close();
      app.current = await launchApp({ dataHome });
      browser = app.current.browser;
      await shown(browser, "h1*=关机前的草稿", 30_000);
      await browser.waitUntil(async () => (await composerValue(browser)) === "最后一秒的输入", {
        timeout: 10_000,
        timeoutMsg: "the draft typed before the signal was lost",
      });
      if (signal === "SIGTERM") await saveShot(browser, "draft-after-sigterm");
    },
    240_000,
  );

  it("when the page closes its window", async () => {
    const program = programOf(app.current.driverPid);
    await app.current.browser.execute(() => window.close()).catch(() => undefined);
    await waitFor("the program to end after window.close()", () => !isRunning(program), 20_000);
    expect(isRunning(app.current.driverPid)).toBe(true);
  });

  it("when the driver closes its window and ends the session", async () => {
    const program = programOf(app.current.driverPid);
    await app.current.browser.closeWindow().catch(() => undefined);
    await app.current.browser.deleteSession().catch(() => undefined);
    await waitFor("the program to end after the session closed", () => !isRunning(program), 20_000);
    expect(isRunning(app.current.driverPid)).toBe(true);
  });
});

// A page script that never yields holds the web process's main thread: the program must not wait on it.
describe("the program ends cleanly while the page is stuck in a loop", () => {
  let app: RunningApp | undefined;
  let dir: string | undefined;
  afterEach(async () => {
    await app?.close();
    app = undefined;
    if (dir) rmSync(dir, { recursive: true, force: true });
    dir = undefined;
  });

  it.each(["SIGTERM", "the driver closing its window"] as const)(
    "on %s, with status 0, leaving none of its processes behind",
    async (how) => {
      // The driver starts this script in place of the program, so the test learns the program's status.
      dir = mkdtempSync(join(tmpdir(), "tessary-stuck-"));
      const wrapped = watchedProgram(dir);
      app = await launchApp({ program: wrapped.wrapper });
      const program = wrapped.pid();
      const helpers = childrenOf(program);
      expect(helpers.length).toBeGreaterThan(0);

      // The loop starts after this script's answer left the page: a loop started at once can hold the
      // web process before the answer is sent, and the driver then waits for ever.
      await app.browser.execute(
        () =>
          void setTimeout(() => {
            while (true) {
              /* never yields */
            }
          }, 500),
      );
      // Timers of a page the system thinks hidden may run late, so wait until the page no longer answers.
      const browser = app.browser;
      const answersWithin = (ms: number) =>
        Promise.race([
          browser
            .execute(() => 1)
            .then(
              (value) => value === 1,
              () => false,
            ),
          new Promise<boolean>((resolve) => setTimeout(() => resolve(false), ms)),
        ]);
      await waitFor("the page to stop answering", async () => !(await answersWithin(2000)), 30_000);

      if (how === "SIGTERM") process.kill(program, "SIGTERM");
      else void app.browser.closeWindow().catch(() => undefined);
      await waitFor(`the program to end on ${how}`, () => !isRunning(program), 20_000);
      await waitFor("the wrapper to note the program's status", () => wrapped.status() !== undefined, 5_000);
      expect(wrapped.status()).toBe("0");
      await waitFor("the web and network processes to end", () => !helpers.some(isRunning), 30_000);
    },
    120_000,
  );
});

// What the page, the driver and the program's own work leave pending (a screenshot's work, a stream, an upload,
// a save, an open dialog) must not outlive what it calls into: on every way out the program ends with status 0
// and no core, every time.
describe("the program ends cleanly whatever it is doing", () => {
  let app: RunningApp | undefined;
  let dir: string | undefined;
  let slow: SlowFolder | undefined;
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await app?.close();
    app = undefined;
    await slow?.stop();
    slow = undefined;
    if (dir) rmSync(dir, { recursive: true, force: true });
    dir = undefined;
    clearAccessToken();
  });

  async function endAndCheck(running: RunningApp, program: WatchedProgram, how: WayOut) {
    const pid = program.pid();
    if (how === "close") void running.browser.closeWindow().catch(() => undefined);
    else process.kill(pid, how);
    await waitFor(`the program to end on ${how}`, () => !isRunning(pid), 40_000);
    await waitFor("the wrapper to note the program's status", () => program.status() !== undefined, 5_000);
    expect({ how, status: program.status(), cores: program.cores() }).toEqual({ how, status: "0", cores: [] });
  }

  type WayOut = "close" | "SIGTERM" | "SIGINT" | "SIGHUP";
  const waysOut: WayOut[] = ["close", "SIGTERM", "SIGINT", "SIGHUP"];
  const rounds = 2;

  // Each brings a signed-in program to the moment it is told to end; `seed` readies the stand-in before the page
  // signs in and reads its conversations.
  const moments: {
    name: string;
    fuse?: boolean;
    seed?(): Promise<void>;
    bring(running: RunningApp): Promise<void>;
  }[] = [
    {
      name: "idle after a screenshot",
      async bring({ browser }) {
        const shot = join(dir!, "window.png");
        await saveWindowShot(browser, shot);
        expect(readFileSync(shot).subarray(1, 4).toString()).toBe("PNG");
      },
    },
    {
      name: "streaming a reply",
      async bring({ browser }) {
        await control("run-script", { kind: "assistant", eventDelayMs: 5, deltas: 100_000 });
        await ask(browser, "一段不停的流式回复");
        await shown(browser, "button=停止", 30_000);
      },
    },
    {
      name: "uploading a file",
      async bring({ browser }) {
        const file = join(dir!, "upload.bin");
        writeFileSync(file, randomBytes(4 * 1024 * 1024));
        await control("faults", { method: "POST", path: "/api/upload", hold: true });
        await browser.$(".tsw-composer-actions input[type=file]").addValue(file);
        await waitFor("the upload to reach the stand-in", async () => (await serviceState()).held === 1, 30_000);
      },
    },
    {
      name: "with the save dialog open",
      seed: () => conversationWith(fixture("report.bin", "application/octet-stream", randomBytes(64 * 1024))),
      async bring({ browser, portal }) {
        await openShelf(browser);
        await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 report.bin"]'));
        await portal.waitForSaveRequests(1);
      },
    },
    {
      name: "saving a large file",
      fuse: true,
      seed: () => conversationWith(fixture("report.bin", "application/octet-stream", randomBytes(4 * 1024 * 1024))),
      async bring({ browser, portal }) {
        slow = await startSlowFolder(1024 * 1024);
        await openShelf(browser);
        portal.answerSave({ path: join(slow.mount, "report.bin") });
        await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 report.bin"]'));
        await waitFor("the save to start writing", () => readdirSync(slow!.backing).length > 0, 60_000);
      },
    },
  ];

  async function conversationWith(file: ReturnType<typeof fixture>) {
    const { conversationId, runId } = await sendAsDemo({ content: "退出时的文件" });
    await runEnded(runId);
    await seedFiles(conversationId, [file]);
  }

  async function openShelf(browser: RunningApp["browser"]) {
    await openConversation(browser, "退出时的文件");
    await openFileShelf(browser);
  }

  it.for(moments)(
    "$name, on closing the window, SIGTERM, SIGINT and SIGHUP",
    { timeout: rounds * waysOut.length * 150_000 },
    async (moment, context) => {
      if (moment.fuse) skipUnlessMountable(context, "fuse");
      for (let round = 1; round <= rounds; round += 1) {
        for (const how of waysOut) {
          await control("reset");
          await moment.seed?.();
          dir = mkdtempSync(join(tmpdir(), "tessary-ending-"));
          const program = watchedProgram(dir);
          app = await launchApp({ program: program.wrapper, portal: true });
          await startSignedOut(app.browser);
          await signInWithSchool(app.browser);
          await moment.bring(app);
          await endAndCheck(app, program, how);
          await app.close();
          app = undefined;
          await slow?.stop();
          slow = undefined;
          rmSync(dir, { recursive: true, force: true });
          dir = undefined;
          clearAccessToken();
        }
      }
    },
  );

  it(
    "after a reply of 2,000 pieces streamed in, then a screenshot, on SIGTERM",
    async () => {
      for (let round = 1; round <= 2; round += 1) {
        await control("reset");
        dir = mkdtempSync(join(tmpdir(), "tessary-ending-"));
        const program = watchedProgram(dir);
        app = await launchApp({ program: program.wrapper });
        const { browser } = app;
        await startSignedOut(browser);
        await signInWithSchool(browser);
        await control("run-script", { kind: "assistant", eventDelayMs: 1, deltas: 2000 });
        await ask(browser, "一段很长的流式回复");
        await shown(browser, "button=停止", 30_000);
        await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 120_000 });
        await saveWindowShot(browser, join(dir, "window.png"));
        await endAndCheck(app, program, "SIGTERM");
        await app.close();
        app = undefined;
        rmSync(dir, { recursive: true, force: true });
      }
    },
    2 * 240_000,
  );

  // The cookie store is written at every exit: a cookie the service set just before the end is sent at the next
  // start.
  it("keeps a cookie set just before the end", async () => {
    dir = mkdtempSync(join(tmpdir(), "tessary-ending-"));
    const program = watchedProgram(dir);
    app = await launchApp({ program: program.wrapper });
    await control("faults", {
      path: "/api/desktop/update-policy",
      status: 200,
      body: { required: false, minimum_version: null, reason: "" },
      headers: { "Set-Cookie": "last_word=kept; Path=/; Max-Age=3600" },
    });
    const exchanged = await exchange(app.browser, {
      method: "GET",
      url: "http://127.0.0.1:18000/api/desktop/update-policy",
      headers: [],
    });
    expect(exchanged.status).toBe(200);
    await endAndCheck(app, program, "SIGTERM");
    expect(program.output()).not.toContain("cookie store not saved");

    const { dataHome } = app;
    await app.close();
    app = await launchApp({ dataHome });
    const again = await exchange(app.browser, {
      method: "GET",
      url: "http://127.0.0.1:18000/api/desktop/update-policy",
      headers: [],
    });
    expect(again.status).toBe(200);
    expect((await receipts()).filter((r) => r.path === "/api/desktop/update-policy").map((r) => r.cookies)).toEqual([
      [],
      ["last_word"],
    ]);
  }, 120_000);
});

// The X server ends with the session: GDK's own handler would end the program at once with status 1,
// before the cookies and the page's storage are written.
describe("the program ends cleanly when its display goes away", () => {
  let running: ChildProcess | undefined;
  let display: Awaited<ReturnType<typeof startVirtualDisplay>> | undefined;
  afterEach(async () => {
    await stopChild(running);
    await display?.stop();
    clearAccessToken();
  });

  it("with status 0, leaving none of its processes behind", async () => {
    // The page asks the service who is signed in: the sign that it is up.
    await control("reset");
    await storeDemoSignIn();
    display = await startVirtualDisplay();
    const started = startProgram(display.display);
    running = started.child;
    const exited = new Promise<number | null>((resolve) => started.child.once("exit", (code) => resolve(code)));
    await waitFor("the page to start", async () => (await receipts()).some((r) => r.path === "/api/auth/me"), 60_000);
    const helpers = childrenOf(started.child.pid!);
    expect(helpers.length).toBeGreaterThan(0);

    await display.stop();
    display = undefined;
    expect(await exited, started.output()).toBe(0);
    expect(started.output()).toContain("the display went away");
    await waitFor("the web and network processes to end", () => !helpers.some(isRunning), 20_000);
  });
});

function childrenOf(pid: number): number[] {
  const out = spawnSync("ps", ["-o", "pid=", "--ppid", String(pid)], { encoding: "utf8" }).stdout;
  return out
    .split("\n")
    .filter((line) => line.trim() !== "")
    .map(Number);
}
