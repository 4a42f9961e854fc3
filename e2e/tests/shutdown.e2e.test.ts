import { execFileSync } from "node:child_process";

import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, launchApp } from "../harness/app";
import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { waitFor } from "../harness/processes";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

/** The program: the WebDriver's one child. */
function programOf(driverPid: number): number {
  const pid = Number(execFileSync("ps", ["-o", "pid=", "--ppid", String(driverPid)], { encoding: "utf8" }).trim());
  if (!pid) throw new Error("the program is not running");
  return pid;
}

function isRunning(pid: number): boolean {
  try {
    const stat = execFileSync("ps", ["-o", "stat=", "-p", String(pid)], { encoding: "utf8" }).trim();
    return stat !== "" && !stat.startsWith("Z");
  } catch {
    return false; // ps answers 1 when there is none
  }
}

describe("the program ends cleanly", () => {
  const app = useApp();
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });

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
