import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inject } from "vitest";
import { remote } from "webdriverio";

import { startFakePortal, type FakePortal } from "./fakePortal";
import { childrenOf, failureReport } from "./failureReport";
import { installFakeBrowser, systemDataWithoutApplications, type FakeBrowser, type RecorderKind } from "./fakeBrowser";
import { artifactsDir, requireProgram } from "./paths";
import type { Browser } from "./browser";
import { freePort, isRunning, startChild, stopChild, waitFor } from "./processes";
import { saveWindowShot } from "./screenshot";

export interface LaunchOptions {
  /** XDG data home of the program; reuse one to test what survives a restart. */
  dataHome?: string;
  env?: NodeJS.ProcessEnv;
  /** Another program file than the build's own (e.g. a copy an update may replace). */
  program?: string;
  /** Our recording desktop applications for this launch (default: the browser only). */
  desktopApps?: readonly RecorderKind[];
  /** Hide the system's own applications, so only the recording ones can answer. */
  onlyOurApps?: boolean;
  /** Let the onboarding tour run for the stand-in's users (it is marked as skipped otherwise). */
  tour?: boolean;
  /**
   * Answer the save dialog through our own desktop portal (`app.portal`) instead of GTK's dialog: the
   * test chooses the path or cancels, and sees the suggested name and filters.
   */
  portal?: boolean;
}

export interface RunningApp {
  browser: Browser;
  dataHome: string;
  /** The WebKitWebDriver process, whose child is the program. */
  driverPid: number;
  /** The default browser of this launch: what the program asked the desktop to open. */
  defaultBrowser: FakeBrowser;
  /** The save dialog's portal; only for a launch with `portal: true`. */
  portal: FakePortal;
  close(): Promise<void>;
  /**
   * Ends the program as the desktop does at a logout (SIGTERM), lets it end by itself and then closes the
   * session: what it writes as it ends is written. The driver's own close kills the program as soon as its
   * window is gone, which can cut off the page's last storage writes.
   */
  quit(): Promise<void>;
  /** Saves the window's picture in e2e/artifacts/; fails when the driver gives none. */
  screenshot(name: string): Promise<void>;
  /** Writes what became of the program (crash, hang, driver output) next to the failure's screenshot. */
  reportFailure(name: string): void;
}

export function newDataHome(): string {
  return mkdtempSync(join(tmpdir(), "tessary-e2e-"));
}

/** A data home whose download folder is its own, so a save dialog's suggested folder is known. */
export function newDataHomeWithDownloads(): { dataHome: string; downloads: string } {
  const dataHome = newDataHome();
  const downloads = join(dataHome, "下载");
  mkdirSync(downloads, { recursive: true });
  mkdirSync(join(dataHome, "config"), { recursive: true });
  writeFileSync(join(dataHome, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  return { dataHome, downloads };
}

/** The program on its own, without WebDriver (which ends its session when the page's process dies). */
export function startProgram(display: string | undefined) {
  const dataHome = newDataHome();
  return startChild(requireProgram(), [], {
    ...process.env,
    DISPLAY: display,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: join(dataHome, "cache"),
    XDG_CONFIG_HOME: join(dataHome, "config"),
  });
}

/**
 * Starts the real program under WebKitWebDriver (which starts it with --automation) and answers a
 * WebDriver session driving window "main".
 */
export async function launchApp(options: LaunchOptions = {}): Promise<RunningApp> {
  const program = options.program ?? requireProgram();
  const dataHome = options.dataHome ?? newDataHome();
  const port = await freePort();
  const defaultBrowser = installFakeBrowser(dataHome, options.desktopApps);
  const env = {
    ...process.env,
    DISPLAY: inject("display") || process.env.DISPLAY,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: join(dataHome, "cache"),
    XDG_CONFIG_HOME: join(dataHome, "config"),
    ...(options.onlyOurApps ? { XDG_DATA_DIRS: systemDataWithoutApplications(dataHome) } : {}),
    ...(options.portal ? { GTK_USE_PORTAL: "1" } : {}),
    ...options.env,
  };
  const portal = options.portal ? await startFakePortal(env) : undefined;
  // The driver, and so the program and its web processes, run in a folder of their own: a core file of
  // any of them lands there.
  const workDir = mkdtempSync(join(tmpdir(), "tessary-e2e-launch-"));
  const driver = startChild("WebKitWebDriver", [`--port=${port}`], env, { cwd: workDir });
  const removeWorkDir = () => {
    if (existsSync(workDir) && !readdirSync(workDir).some((f) => f.startsWith("core"))) {
      rmSync(workDir, { recursive: true, force: true });
    }
  };
  await waitFor("WebKitWebDriver", () =>
    fetch(`http://127.0.0.1:${port}/status`).then(
      (r) => r.ok,
      () => false,
    ),
  );
  let browser: Browser;
  try {
    browser = await remote({
      hostname: "127.0.0.1",
      port,
      path: "/",
      logLevel: "silent",
      connectionRetryCount: 0,
      // Generous: on a machine shared by many builds one WebDriver answer can take tens of seconds.
      connectionRetryTimeout: 120_000,
      capabilities: {
        // WebKitWebDriver's own capability: which program to start.
        "webkitgtk:browserOptions": { binary: program, args: ["--automation"] },
      } as WebdriverIO.Capabilities,
    });
  } catch (error) {
    await stopChild(driver.child);
    await portal?.stop();
    removeWorkDir();
    throw new Error(`could not start the program under WebDriver: ${String(error)}\n${driver.output()}`, {
      cause: error,
    });
  }
  const programPid = childrenOf(driver.child.pid ?? 0)[0];
  await waitFor("the page", async () => (await browser.execute(() => document.readyState)) === "complete");
  if (!options.tour) await skipOnboardingTour(browser);

  const close = async () => {
    // The driver kills the program as soon as its window is closed, and its helper processes end after it:
    // close() returns once all of them are gone, so a program started again on the same data never meets them.
    const processes = programPid ? [programPid, ...childrenOf(programPid)] : [];
    await browser.deleteSession().catch(() => {});
    await stopChild(driver.child);
    await portal?.stop();
    await waitFor("the program and its helper processes to end", () => !processes.some(isRunning), 30_000);
    removeWorkDir();
  };

  return {
    browser,
    dataHome,
    driverPid: driver.child.pid ?? 0,
    defaultBrowser,
    get portal() {
      if (!portal) throw new Error("this launch has no portal: launch with { portal: true }");
      return portal;
    },
    async screenshot(name: string) {
      mkdirSync(artifactsDir, { recursive: true });
      await saveWindowShot(browser, join(artifactsDir, `${name.replace(/[^\w.-]+/g, "_")}.png`));
    },
    reportFailure(name: string) {
      const report = failureReport({
        driverPid: driver.child.pid ?? 0,
        programPid,
        program,
        workDir,
        driverOutput: driver.output(),
        portalOutput: portal?.output(),
        display: env.DISPLAY ?? "",
      });
      mkdirSync(artifactsDir, { recursive: true });
      writeFileSync(join(artifactsDir, `${name.replace(/[^\w.-]+/g, "_")}.log`), report);
    },
    async quit() {
      const processes = programPid ? [programPid, ...childrenOf(programPid)] : [];
      if (programPid) process.kill(programPid, "SIGTERM");
      await waitFor("the program to end on SIGTERM", () => !processes.some(isRunning), 30_000);
      await close();
    },
    close,
  };
}

export interface InvokeOutcome {
  ok: boolean;
  value?: unknown;
  /** The rejection (named so because WebDriver treats an "error" member as a script failure). */
  rejection?: unknown;
}

/** Calls a shell command from the page, as the front end does. */
export async function invokeFromPage(browser: Browser, cmd: string, args?: unknown): Promise<InvokeOutcome> {
  return browser.executeAsync(
    (command: string, payload: unknown, done: (outcome: InvokeOutcome) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: { invoke(c: string, p?: unknown): Promise<unknown> } })
        .__TESSARY_IPC__;
      ipc.invoke(command, payload ?? undefined).then(
        (value) => done({ ok: true, value }),
        (rejection) => done({ ok: false, rejection }),
      );
    },
    cmd,
    args ?? null,
  );
}

/**
 * The tour's introduction is a modal layer over the workspace of a new user; tests of other screens
 * start as users who skipped it (the record the page itself writes on "跳过").
 */
async function skipOnboardingTour(browser: Browser) {
  const service = inject("devservice");
  if (!service) return;
  const state = (await fetch(`${service}/__control/state`).then((r) => r.json())) as { users: { id: number }[] };
  await browser.execute(
    (ids: number[]) => {
      for (const id of ids) {
        window.localStorage.setItem(
          `tessary:onboarding:v1:desktop:${id}`,
          JSON.stringify({ version: 1, intro: "skipped", seen: [] }),
        );
      }
    },
    state.users.map((user) => user.id),
  );
}
