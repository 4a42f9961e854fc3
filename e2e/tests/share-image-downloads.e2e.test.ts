import { execFileSync } from "node:child_process";
import { closeSync, mkdirSync, openSync, readdirSync, writeFileSync, writeSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, launchApp, newDataHome, type RunningApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { skipUnlessMountable } from "../harness/mounts";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

/** A data home whose XDG download folder is `folder` (bytes, so that a name need not be UTF-8). */
function homeWithDownloadFolder(folder: (dataHome: string) => Buffer): { dataHome: string; downloads: Buffer } {
  const dataHome = newDataHome();
  const downloads = folder(dataHome);
  mkdirSync(join(dataHome, "config"), { recursive: true });
  writeFileSync(
    join(dataHome, "config", "user-dirs.dirs"),
    Buffer.concat([Buffer.from('XDG_DOWNLOAD_DIR="'), downloads, Buffer.from('"\n')]),
  );
  return { dataHome, downloads };
}

/**
 * Mounts a small file system on `folder` and fills it to the last byte (a file "filler"), as a full disk is.
 * Needs root; the mount is the test's own and goes with it.
 */
function fullFolder(folder: string): { unmount(): void } {
  execFileSync("mount", ["-t", "tmpfs", "-o", "size=256k,mode=0700", "tessary-full", folder]);
  const unmount = () => execFileSync("umount", ["--lazy", folder]);
  try {
    const filler = openSync(join(folder, "filler"), "w");
    try {
      const piece = Buffer.alloc(4096, 1);
      for (;;) {
        try {
          writeSync(filler, piece);
        } catch (error) {
          if ((error as NodeJS.ErrnoException).code === "ENOSPC") break;
          throw error;
        }
      }
      // What is left is less than a block.
      for (;;) {
        try {
          if (writeSync(filler, piece, 0, 1) === 0) break;
        } catch {
          break;
        }
      }
    } finally {
      closeSync(filler);
    }
  } catch (error) {
    unmount();
    throw error;
  }
  return { unmount };
}

async function openInvitations(browser: Browser) {
  await (await shown(browser, ".account-trigger")).click();
  const item = browser.$('div[role="menu"]').$("button=设置");
  await item.waitForDisplayed();
  await item.click();
  const button = browser.$('nav[aria-label="设置分类"]').$("button*=邀请与奖励");
  await button.waitForDisplayed();
  await button.click();
  await shown(browser, 'img[alt="Tessary 邀请二维码"]');
}

/** The section's messages, each alert or notice once, as the window shows them. */
async function messages(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    [...document.querySelectorAll(".settings-content [role=alert] > span, .settings-content [role=status]")]
      .map((element) => element.textContent ?? "")
      .filter((text) => text.includes("分享图")),
  );
}

describe("a share image that cannot be saved", () => {
  let app: RunningApp | undefined;
  let full: { unmount(): void } | undefined;
  beforeEach(() => control("reset"));
  afterEach(async (context) => {
    if (context.task.result?.state === "fail") await app?.screenshot(context.task.name).catch(() => undefined);
    if (app) await invokeFromPage(app.browser, "credential_clear").catch(() => undefined);
    await app?.close();
    app = undefined;
    full?.unmount();
    full = undefined;
  });

  async function tryToSave(dataHome: string): Promise<Browser> {
    app = await launchApp({ dataHome });
    const { browser } = app;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openInvitations(browser);
    await browser.$("button=下载分享图").click();
    return browser;
  }

  /** Waits for the one failure the page is told, then checks that no second one follows. */
  async function saidOnce(browser: Browser, expected: string) {
    await browser.waitUntil(
      async () => (await messages(browser)).some((text) => text.includes("分享图") && text !== "分享图已开始下载"),
      {
        timeout: 20_000,
        timeoutMsg: `nothing was said; expected ${expected}`,
      },
    );
    expect(await messages(browser)).toEqual([expected]);
    // The button is free again: the page is not waiting on the download.
    await shown(browser, "button=下载分享图");
    expect(await browser.$("button=下载分享图").isEnabled()).toBe(true);
    await browser.pause(1500);
    expect(await messages(browser)).toEqual([expected]);
  }

  it("says in Chinese that a file stands where the download folder should be, with the path it was meant for", async () => {
    const { dataHome, downloads } = homeWithDownloadFolder((home) => Buffer.from(join(home, "下载")));
    writeFileSync(downloads, "");
    const browser = await tryToSave(dataHome);
    await saidOnce(
      browser,
      `分享图未能保存到 ${join(downloads.toString(), "Tessary-邀请-TESSDEMO.png")}（下载文件夹的位置上是一个文件，请移走它或在系统设置中换一个下载文件夹）`,
    );
    await saveShot(browser, "share-image-folder-is-file");
  });

  it("says in Chinese that the disk is full, once, and leaves no part of the image behind", async (context) => {
    skipUnlessMountable(context, "tmpfs");
    const { dataHome, downloads } = homeWithDownloadFolder((home) => Buffer.from(join(home, "下载")));
    mkdirSync(downloads);
    full = fullFolder(downloads.toString());
    const browser = await tryToSave(dataHome);
    await saidOnce(
      browser,
      `分享图未能保存到 ${join(downloads.toString(), "Tessary-邀请-TESSDEMO.png")}（磁盘空间不足，请清理空间后重试）`,
    );
    expect(readdirSync(downloads)).toEqual(["filler"]);
    await saveShot(browser, "share-image-disk-full");
  });

  it("says in Chinese that the download folder's name cannot be read, and writes nothing there", async () => {
    const { dataHome, downloads } = homeWithDownloadFolder((home) =>
      Buffer.concat([Buffer.from(`${home}/下载-`), Buffer.from([0xff, 0xfe, 0x41])]),
    );
    mkdirSync(downloads);
    const browser = await tryToSave(dataHome);
    await saidOnce(browser, "分享图下载失败（下载文件夹的名称无法识别，请在系统设置中换一个下载文件夹）");
    expect(readdirSync(downloads)).toEqual([]);
    await saveShot(browser, "share-image-folder-name-unreadable");
  });
});
