import { mkdirSync, unlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { chooseFiles, openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { programMemory, sampleMemory, sparseFile } from "../harness/memory";
import { serviceState } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { signInWithSchool, startSignedOut } from "../harness/signIn";

const MiB = 1024 * 1024;

async function chipOf(browser: Browser, name: string) {
  return browser.execute((wanted: string) => {
    const chip = Array.from(document.querySelectorAll(".tsw-composer-chip")).find(
      (element) => element.querySelector(".tsw-composer-chip-name")?.getAttribute("title") === wanted,
    );
    return chip
      ? { state: chip.getAttribute("data-upload-state") ?? "", text: chip.textContent ?? "" }
      : { state: "", text: "" };
  }, name);
}

const round = (bytes: number) => `${Math.round(bytes / MiB)} MiB`;

describe("uploads stream from the file to the service", () => {
  const app = useApp();
  beforeEach(() => control("reset"));

  async function openWorkspace() {
    await sendAsDemo({ content: "大文件上传" }).then(({ runId }) => runEnded(runId));
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "大文件上传");
    return browser;
  }

  it("uploads a file of the service's largest size with flat memory and shows its progress", async () => {
    const browser = await openWorkspace();
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const file = sparseFile(join(folder, "五十兆.bin"), 50 * MiB);
    // Slow enough to be seen going out: the stand-in reads the body at its own pace.
    await control("faults", { method: "POST", path: "/api/upload", delayMs: 1500, count: 1 });

    const idle = programMemory(app.current.driverPid);
    const memory = sampleMemory(app.current.driverPid);
    await chooseFiles(browser, [file]);
    await browser.waitUntil(async () => /上传中… \d+%/.test((await chipOf(browser, "五十兆.bin")).text), {
      timeout: 60_000,
      timeoutMsg: "the chip never showed how far the upload was",
    });
    await saveShot(browser, "upload-progress");
    await browser.waitUntil(async () => (await chipOf(browser, "五十兆.bin")).state === "uploaded", {
      timeout: 180_000,
      timeoutMsg: "the 50 MB file was not uploaded",
    });
    const peak = memory.stop();
    console.log(`50 MB upload: idle ${round(idle)}, peak ${round(peak)}`);
    // Measured here: about 90 MiB over idle for the program and its web and network processes together
    // (pieces in flight and the page's garbage between collections), whatever the file's size.
    expect(peak - idle, `idle ${round(idle)}, peak ${round(peak)}`).toBeLessThan(128 * MiB);
    expect((await receipts()).filter((r) => r.path === "/api/upload")).toHaveLength(1);
  });

  it("refuses a file above the service's limit before reading it", async () => {
    const browser = await openWorkspace();
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const file = sparseFile(join(folder, "一吉.bin"), 1024 * MiB);
    const idle = programMemory(app.current.driverPid);
    const memory = sampleMemory(app.current.driverPid);
    await chooseFiles(browser, [file]);
    await browser.waitUntil(async () => (await chipOf(browser, "一吉.bin")).state === "failed", {
      timeout: 20_000,
      timeoutMsg: "the oversized file was not refused",
    });
    const peak = memory.stop();
    expect((await chipOf(browser, "一吉.bin")).text).toContain("文件超过 50 MB 上限，无法上传。");
    // Reading the file at all would cost at least its own size; what remains is the page's own noise
    // between collections (49 MiB seen on a loaded machine), the same bound the uploads above meet.
    expect(peak - idle, `idle ${round(idle)}, peak ${round(peak)}`).toBeLessThan(128 * MiB);
    expect((await receipts()).filter((r) => r.path === "/api/upload")).toHaveLength(0);
    await saveShot(browser, "upload-too-large");
  });

  it("says the file is gone when it was deleted between choice and upload", async () => {
    const browser = await openWorkspace();
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const names = ["甲.txt", "乙.txt", "丙.txt"];
    const paths = names.map((name) => {
      const path = join(folder, name);
      writeFileSync(path, `${name} 的内容\n`);
      return path;
    });
    // The first two hold the queue's two places at the service until the test lets them go, so the third
    // waits however slow the machine is; it is deleted meanwhile.
    await control("faults", { method: "POST", path: "/api/upload", hold: true, count: 2 });
    await chooseFiles(browser, paths);
    await browser.waitUntil(async () => (await chipOf(browser, "丙.txt")).state === "queued", {
      timeout: 20_000,
      timeoutMsg: "the third file never waited",
    });
    // A chip shows 上传中 before its call reaches the service: release only what the service holds.
    await browser.waitUntil(async () => (await serviceState()).held === 2, {
      timeout: 20_000,
      timeoutMsg: "the first two uploads never reached the service",
    });
    unlinkSync(paths[2]!);
    await control("release-held");
    await browser.waitUntil(async () => (await chipOf(browser, "丙.txt")).state === "failed", {
      timeout: 60_000,
      timeoutMsg: "the deleted file's upload did not fail",
    });
    const chip = await chipOf(browser, "丙.txt");
    expect(chip.text).toContain("文件已不存在或无法读取，请重新选择该文件。");
    expect(chip.text).not.toMatch(/Unable to read|form data/i);
    expect((await chipOf(browser, "甲.txt")).state).toBe("uploaded");
    await saveShot(browser, "upload-file-gone");
  });
});
