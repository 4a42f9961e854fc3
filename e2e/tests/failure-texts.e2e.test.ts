// What the real program says when something fails on a rarer road: in Chinese, and true. A conversation
// that cannot be read says so once, in its place, and nothing calls a read a submission; a request state
// that cannot be read is said as a read; the catalogue's "重试" names no service address; a desktop without
// a keyring service is told so, with what to do.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";

import { launchApp, type RunningApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const OPERATION_ISSUE = ".composer-operation-issue";

async function seedConversation(title: string): Promise<number> {
  const response = await fetch(`${serviceOrigin}/__control/seed-conversation`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ title, exchanges: 1 }),
  });
  if (!response.ok) throw new Error(`control seed-conversation: ${response.status}`);
  return ((await response.json()) as { conversationId: number }).conversationId;
}

async function openFromSidebar(browser: Browser, title: string) {
  await (await browser.$('nav[aria-label="对话列表"]').$(`button*=${title}`)).click();
}

/** Waits until the service has answered the page's read of the conversation's request state. */
async function requestStateRead(conversationId: number) {
  const path = `/api/conversations/${conversationId}/requests`;
  const deadline = Date.now() + 30_000;
  while (!(await receipts()).some((receipt) => receipt.path === path)) {
    if (Date.now() > deadline) throw new Error(`the page never read ${path}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

describe("failures said in Chinese, and true", () => {
  const app = useAppOnResetService();

  it.each([
    [503, "Service Unavailable", "服务暂时无法正常响应"],
    [404, { detail: "会话不存在" }, "会话不存在"],
  ])(
    "a conversation whose read fails with %s says so in its place, once, and calls nothing a submission",
    async (status, body, said) => {
      const { browser } = app.current;
      const conversationId = await seedConversation("读不到的对话");
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await control("faults", { path: `re:^/api/conversations/${conversationId}($|/)`, status, body, count: 20 });
      await openFromSidebar(browser, "读不到的对话");
      await requestStateRead(conversationId);
      const failure = await shown(browser, ".conversation-load-failure", 30_000);
      expect(await failure.getText()).toContain(said);
      await saveShot(browser, `failure-texts-conversation-${status}`);
      const main = await browser.$("main").getText();
      expect({ label: main.includes("上次提交结果"), className: main.includes("ApiError") }).toEqual({
        label: false,
        className: false,
      });
      expect(await browser.$(OPERATION_ISSUE).isExisting()).toBe(false);
    },
  );

  it("says a request state that could not be read as a read, in Chinese", async () => {
    const { browser } = app.current;
    const conversationId = await seedConversation("状态读不到的对话");
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const path = `/api/conversations/${conversationId}/requests`;
    await control("faults", { path, status: 503, body: "Service Unavailable", count: 20 });
    await openFromSidebar(browser, "状态读不到的对话");
    const issue = await shown(browser, OPERATION_ISSUE, 30_000);
    expect(await issue.getText()).toContain("需求确认状态未能读取：服务暂时无法正常响应");
    expect(await issue.getText()).not.toMatch(/上次提交结果|ApiError/);
    await saveShot(browser, "failure-texts-request-state");
  });

  it("gives the catalogue's 重试 the failure in Chinese, without the service's address", async () => {
    const { browser } = app.current;
    await control("faults", { method: "GET", path: "/api/skills", status: 0, count: 5 });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const retry = await shown(browser, "button.composer-retry", 30_000);
    const title = await retry.getAttribute("title");
    expect(title).toMatch(/[\u4e00-\u9fff]/);
    expect(title).not.toMatch(/127\.0\.0\.1|http|error/i);
  });
});

describe("a desktop without a keyring service", () => {
  let bus: ChildProcess | undefined;
  let folder: string | undefined;
  let running: RunningApp | undefined;
  afterEach(async () => {
    await running?.close();
    bus?.kill();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it("is told so in Chinese, with what to do, the keyring's own words after it", async () => {
    // A session bus of its own that knows no service at all, so no keyring can be started on it.
    folder = mkdtempSync(join(tmpdir(), "tessary-bare-bus-"));
    const config = join(folder, "bus.conf");
    writeFileSync(
      config,
      `<busconfig><type>session</type><listen>unix:dir=${folder}</listen>` +
        '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>' +
        '<allow own="*"/></policy></busconfig>',
    );
    bus = spawn("dbus-daemon", [`--config-file=${config}`, "--nofork", "--print-address=1"], {
      stdio: ["ignore", "pipe", "ignore"],
    });
    const address = await new Promise<string>((resolve, reject) => {
      bus!.stdout!.once("data", (data: Buffer) => resolve(data.toString().trim()));
      bus!.once("exit", (code) => reject(new Error(`dbus-daemon ended (${code})`)));
    });

    running = await launchApp({ env: { DBUS_SESSION_BUS_ADDRESS: address } });
    const alert = await shown(running.browser, ".error-card [role=alert]", 60_000);
    const text = await alert.getText();
    expect(text.startsWith("桌面没有运行系统密钥环服务（Secret Service）")).toBe(true);
    expect(text).toContain("请安装并启动密钥环");
    expect(text).toContain("读取系统凭据失败：read: Couldn't access platform storage");
    await saveShot(running.browser, "failure-texts-no-keyring");
  });
});
