// The first-use school screen when the service fails it, signing out from it and from the account menu,
// and the balance in the menu after a chat run.
import { describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import type { Browser } from "../harness/browser";
import { runEnded, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { ask } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signIn, signInWithSchool, startSignedOut } from "../harness/signIn";

const SCHOOL_SCREEN = "h1=选择你的学校";
const LOGIN_SCREEN = "h1=登录本地工作台";
const SCHOOL_SELECT = ".account-ui-school-field select";

async function demoBalance(): Promise<number> {
  const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as {
    users: { username: string; platform_balance: number }[];
  };
  return state.users.find((user) => user.username === "demo")!.platform_balance;
}

/** The balance line of the account menu, read with the menu open and closed again. */
async function menuBalance(browser: Browser): Promise<string> {
  await (await shown(browser, ".account-trigger")).click();
  const text = await (await shown(browser, ".account-menu-balance")).getText();
  await browser.keys("Escape");
  return text;
}

/** Boots the page again, as a restart would: a signed-out program shows the login screen. */
async function reloadShowsLogin(browser: Browser) {
  await browser.url("tessary://localhost/");
  await shown(browser, LOGIN_SCREEN);
  expect(await browser.$(SCHOOL_SCREEN).isExisting()).toBe(false);
}

/** "退出登录" from the account menu, until the sign-in screen shows. */
async function signOutFromAccountMenu(browser: Browser) {
  await (await shown(browser, ".account-trigger")).click();
  const signOut = browser.$('div[role="menu"]').$("button=退出登录");
  await signOut.waitForDisplayed();
  await signOut.click();
  await shown(browser, LOGIN_SCREEN);
}

describe("the school screen and signing out", () => {
  const app = useAppOnResetService();

  it("signs out from the school screen, retries a school list that failed, keeps the choice after a refused save", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signIn(browser);
    await shown(browser, SCHOOL_SCREEN);
    await (await shown(browser, "button=退出登录")).click();
    await shown(browser, LOGIN_SCREEN);
    await reloadShowsLogin(browser);

    // The school list fails once: the screen says so with 重试, and only the selector waits.
    await control("faults", { method: "GET", path: "/api/academic/schools", status: 503, count: 1 });
    await signIn(browser);
    await shown(browser, SCHOOL_SCREEN);
    const field = browser.$(".account-ui-school-field");
    const failed = field.$('[role="alert"]');
    await failed.waitForDisplayed({ timeout: 30_000 });
    expect(await failed.getText()).toContain("学校列表加载失败");
    expect(await field.$("select").isEnabled()).toBe(false);
    expect(await browser.$("button=退出登录").isEnabled()).toBe(true);
    await saveShot(browser, "account-school-list-failed");
    await (await failed.$("button=重试")).click();
    const select = browser.$(SCHOOL_SELECT);
    await browser.waitUntil(async () => (await select.$$("option").length) > 2, { timeout: 30_000 });
    expect(await select.isEnabled()).toBe(true);

    // The save is refused: the reason shows, the choice stays, and the next try goes through.
    await select.selectByIndex(2);
    const chosen = await select.getValue();
    await control("faults", {
      method: "PATCH",
      path: "/api/auth/me",
      status: 503,
      body: { detail: "学校服务暂不可用" },
    });
    const enter = browser.$("button=进入工作台");
    await enter.click();
    const refused = browser.$(`.account-ui-onboarding [role="alert"]`);
    await refused.waitForDisplayed({ timeout: 30_000 });
    expect(await refused.getText()).toContain("学校服务暂不可用");
    await enter.waitForEnabled({ timeout: 20_000 });
    expect(await select.getValue()).toBe(chosen);
    await saveShot(browser, "account-school-save-refused");
    await enter.click();
    await shown(browser, 'nav[aria-label="对话列表"]');

    // "退出登录" in the account menu ends the session for good, not for this page only.
    await signOutFromAccountMenu(browser);
    await reloadShowsLogin(browser);
  }, 180_000);

  it("says why on the sign-in screen when the service no longer accepts the sign-in, and nothing after 退出登录", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("revoke-token");
    // The next request is refused: the program signs out and says why. The workspace's own first loads
    // may still be on their way and be that request, taking the composer away before the question is sent.
    await ask(browser, "令牌已被撤销").catch(async (error: unknown) => {
      if (!(await browser.$(LOGIN_SCREEN).isExisting())) throw error;
    });
    await shown(browser, LOGIN_SCREEN);
    const reason = await shown(browser, ".desktop-login-error");
    expect(await reason.getText()).toBe("登录已失效，请重新登录。");
    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: null });
    await saveShot(browser, "account-signed-out-by-service");

    // Signing in again works; a sign-out by choice leaves the screen without a reason.
    await signIn(browser);
    await shown(browser, 'nav[aria-label="对话列表"]');
    await signOutFromAccountMenu(browser);
    expect(await browser.$(".desktop-login-error").isExisting()).toBe(false);
  }, 120_000);

  it("shows the points a chat run spent in the menu without 刷新", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const before = await demoBalance();
    await browser.waitUntil(async () => (await menuBalance(browser)) === `平台积分 ${before.toFixed(2)}`, {
      timeout: 20_000,
      timeoutMsg: "the menu never showed the starting balance",
    });
    await control("run-script", { mode: "stream", eventDelayMs: 20, deltas: 10 });
    await ask(browser, "你好，请简单介绍一下");
    await browser.waitUntil(
      async () => {
        const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as {
          runs: { run_id: string }[];
        };
        return state.runs.length > 0;
      },
      { timeout: 30_000, timeoutMsg: "the chat never ran" },
    );
    const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as { runs: { run_id: string }[] };
    await runEnded(state.runs[0]!.run_id);
    const after = await demoBalance();
    expect(after).toBeLessThan(before);
    await browser.waitUntil(async () => (await menuBalance(browser)) === `平台积分 ${after.toFixed(2)}`, {
      timeout: 20_000,
      timeoutMsg: `the menu never showed the balance after the run (${after.toFixed(2)})`,
    });
    await (await shown(browser, ".account-trigger")).click();
    await shown(browser, ".account-menu-balance");
    await saveShot(browser, "account-menu-after-run");
    await browser.keys("Escape");
  }, 120_000);
});
