// The program is told to end while a save into a slow folder is still writing: it either finishes the
// save or leaves the old file as it was, and never a half-written temporary file beside it.
import { randomBytes } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { newDataHomeWithDownloads } from "../harness/app";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { fixture, openFileShelf, seedFiles } from "../harness/conversationFiles";
import { clickFromPage } from "../harness/fakePortal";
import { useApp } from "../harness/fixture";
import { skipUnlessMountable } from "../harness/mounts";
import { isRunning, programOf, waitFor } from "../harness/processes";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { startSlowFolder, type SlowFolder } from "../harness/slowFolder";

const SIZE = 1024 * 1024;
const OLD = Buffer.from("上次保存的报告\n");

/** The temporary files of a replacing write of report.bin ("report.bin.XXXXXX"). */
function temporaries(folder: string): string[] {
  return readdirSync(folder).filter((name) => /^report\.bin\..{6}$/.test(name));
}

describe("a save interrupted by a signal", () => {
  // Before the program is launched: there is nothing to launch it for where the folder cannot be mounted.
  beforeEach((context) => skipUnlessMountable(context, "fuse"));
  const { dataHome } = newDataHomeWithDownloads();
  const app = useApp({ dataHome, portal: true });
  let slow: SlowFolder | undefined;
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await slow?.stop();
    slow = undefined;
  });

  // The program waits a moment for a save still writing: a short one ends whole, a long one is given up and
  // its temporary file removed.
  it.each([
    { signal: "SIGTERM", bytesPerSecond: 256 * 1024, ends: "whole" },
    { signal: "SIGHUP", bytesPerSecond: 64 * 1024, ends: "untouched" },
  ] as const)(
    "on $signal leaves the target $ends and no temporary file",
    async ({ signal, bytesPerSecond, ends }) => {
      slow = await startSlowFolder(bytesPerSecond);
      writeFileSync(join(slow.backing, "report.bin"), OLD);
      const report = randomBytes(SIZE);
      const { conversationId, runId } = await sendAsDemo({ content: "保存中断测试" });
      await runEnded(runId);
      await seedFiles(conversationId, [fixture("report.bin", "application/octet-stream", report)]);

      const { browser, portal } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await openConversation(browser, "保存中断测试");
      portal.answerSave({ path: join(slow.mount, "report.bin") });
      await openFileShelf(browser);
      await clickFromPage(browser, await shown(browser, 'button[aria-label="下载 report.bin"]'));

      // The write is under way: its temporary file stands beside the old report.
      await waitFor("the save to start writing", () => temporaries(slow!.backing).length === 1, 60_000);
      await saveShot(browser, `save-interrupted-${signal}-writing`);
      const program = programOf(app.current.driverPid);
      process.kill(program, signal);
      await waitFor(`the program to end on ${signal}`, () => !isRunning(program), 40_000);

      expect(readdirSync(slow.backing)).toEqual(["report.bin"]);
      const target = readFileSync(join(slow.backing, "report.bin"));
      if (ends === "whole") expect(target.equals(report), `${target.length} bytes`).toBe(true);
      else expect(target.equals(OLD), `${target.length} bytes`).toBe(true);
    },
    180_000,
  );
});
