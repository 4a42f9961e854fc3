import { existsSync } from "node:fs";
import { beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { waitFor } from "../harness/processes";
import { ask, serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { useUpdateFixture } from "./updater/updateFixture";

const WITHDRAW = "/api/wallet/withdraw-requests";

async function textShown(browser: Browser, selector: string, text: string, timeout = 20_000) {
  await browser.waitUntil(
    async () =>
      (
        await browser
          .$(selector)
          .getText()
          .catch(() => "")
      ).includes(text),
    { timeout, timeoutMsg: `"${text}" was not shown in ${selector}` },
  );
}

/** Waits until the stand-in holds the call the test asked it to. */
async function callHeld() {
  await waitFor("the stand-in to hold the call", async () => (await serviceState()).held === 1, 30_000);
}

async function openSettings(browser: Browser, label: string) {
  await (await shown(browser, ".account-trigger")).click();
  const item = browser.$('div[role="menu"]').$("button=设置");
  await item.waitForDisplayed();
  await item.click();
  await openSection(browser, label);
}

async function openSection(browser: Browser, label: string) {
  const button = browser.$('nav[aria-label="设置分类"]').$(`button*=${label}`);
  await button.waitForDisplayed();
  await button.click();
}

describe("an update held back by unfinished account work", () => {
  beforeEach(() => control("reset"));
  const { app, run } = useUpdateFixture("tessary-update-blockers-e2e-", 900_000);

  it.each([
    {
      work: "a withdrawal being submitted",
      reason: "账户操作正在提交，请等待结果",
      async begin(browser: Browser) {
        await control("wechat", { bound: true });
        await control("faults", { method: "POST", path: WITHDRAW, hold: true });
        await openSettings(browser, "积分提现");
        await (await shown(browser, "button=申请提现 36.50")).click();
        await callHeld();
        await openSection(browser, "应用设置");
      },
    },
    {
      work: "a chat request being submitted",
      reason: "对话请求正在提交，请等待服务器确认",
      async begin(browser: Browser) {
        await control("faults", { method: "POST", path: "re:^/api/conversations/\\d+/requests$", hold: true });
        await ask(browser, "更新前的最后一个问题");
        await callHeld();
        await openSettings(browser, "应用设置");
      },
    },
  ])(
    "holds 安装并重启应用 while $work, says why, and installs once it went through",
    async ({ work, reason, begin }) => {
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await begin(browser);

      const panel = ".desktop-update-panel";
      await browser.$(panel).waitForDisplayed({ timeout: 20_000 });
      // The program checks by itself on start; "检查更新" asks again should that check be over already.
      const download = browser.$(panel).$("button=下载更新");
      if (!(await download.isDisplayed())) await browser.$(panel).$("button=检查更新").click();
      await download.waitForDisplayed({ timeout: 30_000 });
      await download.click();
      const install = browser.$(panel).$("button=安装并重启应用");
      await install.waitForDisplayed({ timeout: 30_000 });
      await textShown(browser, `${panel} .desktop-update-deferred`, reason);
      expect(await browser.$(`${panel} .desktop-update-deferred`).getText()).toContain("安装已延期");
      expect(await install.isEnabled()).toBe(false);
      await saveShot(browser, `update-held-by-${work.split(" ")[1]}`);
      // Held, a click installs nothing.
      await install.click().catch(() => undefined);
      expect(existsSync(run.record)).toBe(false);

      // The work goes through: the hold lifts by itself and the install goes ahead.
      await control("release-held");
      await browser.waitUntil(async () => !(await browser.$(`${panel} .desktop-update-deferred`).isExisting()), {
        timeout: 20_000,
        timeoutMsg: `the install stayed held after ${work} went through`,
      });
      expect(await install.isEnabled()).toBe(true);
      // The program shuts down for the installer: the click's answer may not make it back.
      await install.click().catch(() => undefined);
      await waitFor("the new program to start", () => existsSync(run.record), 30_000);
    },
    240_000,
  );
});
