import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import { useApp } from "../harness/fixture";
import { activeTokens, control } from "../harness/service";
import { signIn, startSignedOut } from "../harness/signIn";
import { nextVersion, programVersion } from "../harness/paths";

// Every request of the page names the running version; the service answers 426 to an older one.
describe("the running version on every service request", () => {
  const app = useApp();
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await control("update-policy", { required: false, minimum_version: null, reason: "" });
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });

  it("passes a required minimum the program meets", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await control("update-policy", {
      required: true,
      minimum_version: programVersion(),
      reason: "请更新到最新版本后继续使用",
    });
    await signIn(browser);
    await browser.$("h1=选择你的学校").waitForDisplayed({ timeout: 20_000 });
  });

  it("stops the sign-in at a newer required minimum and shows the policy's reason", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await control("update-policy", {
      required: true,
      minimum_version: nextVersion(),
      reason: "请更新到最新版本后继续使用",
    });
    const tokensBefore = await activeTokens();
    await signIn(browser);
    await browser.waitUntil(async () => (await browser.$("body").getText()).includes("请更新到最新版本后继续使用"), {
      timeout: 20_000,
      timeoutMsg: "the policy's reason never appeared",
    });
    expect(await browser.$("h1=登录本地工作台").isDisplayed()).toBe(true);
    expect(await activeTokens()).toBe(tokensBefore);
  });
});
