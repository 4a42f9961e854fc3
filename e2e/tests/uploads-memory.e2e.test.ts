import { execFileSync } from "node:child_process";
import { closeSync, mkdirSync, openSync, readFileSync, ftruncateSync, unlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/app";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { control, receipts } from "../harness/service";
import { signInWithSchool, startSignedOut } from "../harness/signIn";

const MiB = 1024 * 1024;

function childPids(pid: number): number[] {
  try {
    return execFileSync("ps", ["-o", "pid=", "--ppid", String(pid)], { encoding: "utf8" })
      .split("\n")
      .map((line) => Number(line.trim()))
      .filter((child) => child > 0);
  } catch {
    return [];
  }
}

function rssBytes(pid: number): number {
  try {
    const match = /^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return match ? Number(match[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

/** The resident memory of the program and of every process it started (its web and network processes). */
function programMemory(driverPid: number): number {
  const program = childPids(driverPid)[0];
  if (!program) return 0;
  const all = [program];
  for (let i = 0; i < all.length; i += 1) all.push(...childPids(all[i]!));
  return all.reduce((sum, pid) => sum + rssBytes(pid), 0);
}

/** A file of `size` bytes that takes no room on disk. */
function sparseFile(path: string, size: number): string {
  const fd = openSync(path, "w");
  ftruncateSync(fd, size);
  closeSync(fd);
  return path;
}

/** Samples the program's memory every 200 ms until stopped; answers the highest figure. */
function sampleMemory(driverPid: number) {
  let peak = programMemory(driverPid);
  const timer = setInterval(() => {
    peak = Math.max(peak, programMemory(driverPid));
  }, 200);
  return {
    stop() {
      clearInterval(timer);
      return Math.max(peak, programMemory(driverPid));
    },
  };
}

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

async function chooseFiles(browser: Browser, paths: string[]) {
  await browser.$(".tsw-composer-actions input[type=file]").addValue(paths.join("\n"));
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
    // The first two hold the queue's two places while the third waits; it is deleted meanwhile.
    await control("faults", { method: "POST", path: "/api/upload", delayMs: 4000, count: 2 });
    await chooseFiles(browser, paths);
    await browser.waitUntil(async () => (await chipOf(browser, "丙.txt")).state === "queued", {
      timeout: 20_000,
      timeoutMsg: "the third file never waited",
    });
    unlinkSync(paths[2]!);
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

  it("carries a 1 GB body from a chosen file through the bridge to the service with flat memory", async () => {
    const { browser } = app.current;
    const folder = join(app.current.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const size = 1024 * MiB;
    const file = sparseFile(join(folder, "one-gigabyte.bin"), size);
    // A file input of its own: the page's uploads refuse anything above the service's limit, and the
    // stand-in's sink counts any size.
    await browser.execute(() => {
      const input = document.createElement("input");
      input.type = "file";
      input.id = "probe-file";
      document.body.append(input);
    });
    await browser.$("#probe-file").addValue(file);

    const idle = programMemory(app.current.driverPid);
    const memory = sampleMemory(app.current.driverPid);
    const started = Date.now();
    await browser.setTimeout({ script: 540_000 });
    const answer = await browser.executeAsync((url: string, done: (outcome: unknown) => void) => {
      type Ipc = {
        invoke(c: string, p?: unknown): Promise<unknown>;
        openBody(blob: Blob): Promise<number>;
        sendBody(id: number, blob: Blob): Promise<void>;
      };
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      const blob = (document.getElementById("probe-file") as HTMLInputElement).files![0]!;
      void (async () => {
        const bodyStream = await ipc.openBody(blob);
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: { method: "POST", url, headers: [], data: null, bodyStream },
        });
        const sent = ipc.sendBody(bodyStream, blob);
        const head = (await ipc.invoke("plugin:http|fetch_send", { rid })) as { status: number; rid: number };
        await sent;
        const pieces: Uint8Array[] = [];
        for (;;) {
          const piece = new Uint8Array(
            (await ipc.invoke("plugin:http|fetch_read_body", { rid: head.rid })) as ArrayBuffer,
          );
          if (piece[piece.length - 1] === 1) break;
          pieces.push(piece.slice(0, -1));
        }
        const text = new TextDecoder().decode(new Uint8Array(pieces.flatMap((p) => Array.from(p))));
        return { status: head.status, body: JSON.parse(text) as unknown };
      })().then(done, (failure: unknown) => done({ failure: String(failure) }));
    }, `${serviceOrigin}/__control/sink`);
    const peak = memory.stop();
    const seconds = (Date.now() - started) / 1000;
    console.log(`1 GB upload: ${seconds.toFixed(1)} s, idle ${round(idle)}, peak ${round(peak)}`);
    expect(answer).toMatchObject({ status: 200, body: { bytes: size } });
    expect(peak - idle, `idle ${round(idle)}, peak ${round(peak)}`).toBeLessThan(128 * MiB);
  }, 600_000);
});
