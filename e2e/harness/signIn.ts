import { expect } from "vitest";

import { invokeFromPage } from "./app";
import type { Browser } from "./browser";

/** Waits for an element and answers it. */
export async function shown(browser: Browser, selector: string, timeout = 60_000) {
  const element = browser.$(selector);
  await element.waitForDisplayed({ timeout });
  return element;
}

/**
 * The keyring is shared by every program of the run: once the page has finished its own restore, drop
 * whatever credential an earlier test left, then boot the page again so it starts signed out.
 */
export async function startSignedOut(browser: Browser) {
  await browser.waitUntil(
    async () =>
      (await browser.$("h1=登录本地工作台").isDisplayed()) ||
      (await browser.$('nav[aria-label="对话列表"]').isDisplayed()),
    { timeout: 60_000 },
  );
  expect(await invokeFromPage(browser, "credential_clear")).toEqual({ ok: true, value: null });
  await browser.url("tessary://localhost/");
  await shown(browser, "h1=登录本地工作台");
}

/** Sends the password form as the stand-in's demo user. */
export async function signIn(browser: Browser) {
  await (await shown(browser, "input[autocomplete=username]")).setValue("demo");
  await browser.$("input[autocomplete=current-password]").setValue("demo-pass");
  await browser.$("button=登录").click();
}

/** Signs in, picks a school on the first sign-in and waits for the desktop frame. */
export async function signInWithSchool(browser: Browser) {
  await signIn(browser);
  await shown(browser, "h1=选择你的学校");
  const select = browser.$(".account-ui-school-field select");
  await browser.waitUntil(async () => (await select.$$("option").length) > 2, { timeout: 60_000 });
  await select.selectByIndex(2);
  await browser.$("button=进入工作台").click();
  await shown(browser, 'nav[aria-label="对话列表"]');
}
