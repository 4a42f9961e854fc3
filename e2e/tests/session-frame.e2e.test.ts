import { describe, expect, it } from "vitest";

import { invokeFromPage, launchApp } from "../harness/app";
import { useAppOnResetService } from "../harness/fixture";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

describe("sign-in, school selection and the desktop frame", () => {
  const app = useAppOnResetService();

  it("signs in by password, asks for the school, shows the frame, and restores it after a restart", async () => {
    await startSignedOut(app.current.browser);
    await signInWithSchool(app.current.browser);
    expect(await app.current.browser.$(".account-trigger .account-name").getProperty("textContent")).toBe("demo");
    const stored = await invokeFromPage(app.current.browser, "credential_read");
    expect(stored.ok).toBe(true);
    expect(typeof stored.value).toBe("string");

    const { dataHome } = app.current;
    await app.current.close();
    app.current = await launchApp({ dataHome });
    const { browser } = app.current;
    await shown(browser, 'nav[aria-label="对话列表"]');
    expect(await browser.$("h1=登录本地工作台").isExisting()).toBe(false);
  });

  it("clears a revoked credential on restore and shows the login screen", async () => {
    await startSignedOut(app.current.browser);
    await signInWithSchool(app.current.browser);
    await control("revoke-token");

    await app.current.close();
    app.current = await launchApp();
    const { browser } = app.current;
    await shown(browser, "h1=登录本地工作台");
    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: null });
  });

  it("keeps the sidebar width and the theme across a restart", async () => {
    await startSignedOut(app.current.browser);
    await signInWithSchool(app.current.browser);
    const separator = await shown(app.current.browser, 'div[role="separator"]');
    // A press on the handle starts a drag and takes no focus; the keys reach it by focus.
    await app.current.browser.execute((element) => (element as unknown as HTMLElement).focus(), separator);
    await app.current.browser.keys("End");
    expect(await separator.getAttribute("aria-valuenow")).toBe("420");
    // The theme switch lives in views that come later; the stored choice is what the frame reads at start.
    await app.current.browser.execute(() => localStorage.setItem("tessary.desktop.theme", "dark"));

    const { dataHome } = app.current;
    await app.current.quit();
    app.current = await launchApp({ dataHome });
    const { browser } = app.current;
    const restored = await shown(browser, 'div[role="separator"]');
    expect(await restored.getAttribute("aria-valuenow")).toBe("420");
    expect(await browser.$(".tsw-shell").getAttribute("data-theme")).toBe("dark");
  });

  it("signs out from the account menu and forgets the credential", async () => {
    await startSignedOut(app.current.browser);
    const { browser } = app.current;
    await signInWithSchool(browser);
    await browser.$(".account-trigger").click();
    await (await shown(browser, 'button[role="menuitem"]=退出登录')).click();
    await shown(browser, "h1=登录本地工作台");
    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: null });
  });
});
