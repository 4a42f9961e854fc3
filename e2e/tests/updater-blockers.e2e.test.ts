import { copyFileSync, existsSync, mkdtempSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { nextVersion, serviceOrigin } from "../harness/paths";
import { waitFor } from "../harness/processes";
import { ask } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { signatureValue, type TestSigningKey } from "./updater/minisign";
import { ensureUpdaterTestBuild, updateServerPort } from "./updater/updaterBuild";

// The update package: a stand-in "new program" that records that it was started.
const newProgram = Buffer.from('#!/bin/sh\nprintf \'%s\\n\' "$0" > "$TESSARY_E2E_RECORD"\n');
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
  const held = async () => ((await (await fetch(`${serviceOrigin}/__control/state`)).json()) as { held: number }).held;
  await waitFor("the stand-in to hold the call", async () => (await held()) === 1, 30_000);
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
  let key: TestSigningKey;
  let builtProgram: string;
  let server: Server;
  let folder: string;
  let program: string;
  let record: string;

  beforeAll(async () => {
    ({ program: builtProgram, key } = ensureUpdaterTestBuild());
    server = createServer((request, response) => {
      if (request.url === "/latest.json") {
        const manifest = {
          version: nextVersion(),
          notes: "Signed test update",
          pub_date: "2025-03-01T08:00:00Z",
          platforms: {
            "linux-x86_64": {
              url: `http://127.0.0.1:${updateServerPort}/package`,
              signature: signatureValue(key, newProgram),
            },
          },
        };
        response.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(manifest));
      } else if (request.url === "/package") {
        response.writeHead(200, { "Content-Length": newProgram.length }).end(newProgram);
      } else {
        response.writeHead(404).end();
      }
    });
    await new Promise<void>((resolve) => server.listen(updateServerPort, "127.0.0.1", resolve));
  }, 900_000);

  afterAll(async () => {
    await new Promise((resolve) => server?.close(resolve));
  });

  beforeEach(async () => {
    await control("reset");
    // Each test runs its own copy: an install replaces the program file it runs from.
    folder = mkdtempSync(join(tmpdir(), "tessary-update-blockers-e2e-"));
    program = join(folder, "tessary-desktop");
    record = join(folder, "new-program-started-with");
    copyFileSync(builtProgram, program);
  });
  // Registered before the program's own hooks, so it runs after the program has been closed.
  afterEach(() => rmSync(folder, { recursive: true, force: true }));

  const app = useApp(() => ({ program, env: { TESSARY_E2E_RECORD: record } }));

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
      expect(existsSync(record)).toBe(false);

      // The work goes through: the hold lifts by itself and the install goes ahead.
      await control("release-held");
      await browser.waitUntil(async () => !(await browser.$(`${panel} .desktop-update-deferred`).isExisting()), {
        timeout: 20_000,
        timeoutMsg: `the install stayed held after ${work} went through`,
      });
      expect(await install.isEnabled()).toBe(true);
      // The program shuts down for the installer: the click's answer may not make it back.
      await install.click().catch(() => undefined);
      await waitFor("the new program to start", () => existsSync(record), 30_000);
    },
    240_000,
  );
});
