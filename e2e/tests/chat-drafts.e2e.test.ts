import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, launchApp, type Browser } from "../harness/app";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const INPUT = "textarea[data-onboarding-target=input]";

async function typeInto(browser: Browser, text: string) {
  const input = await shown(browser, INPUT);
  await input.click();
  await browser.keys(Array.from(text));
}

async function inputValue(browser: Browser): Promise<string> {
  return (await shown(browser, INPUT)).getValue();
}

describe("drafts and the slash menu in the real program", () => {
  const app = useApp();
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });

  it("keeps each conversation's draft across switching and a restart, and reopens the last drafted one", async () => {
    const first = await sendAsDemo({ content: "草稿会话甲", script: { kind: "assistant", eventDelayMs: 1 } });
    const second = await sendAsDemo({ content: "草稿会话乙", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(first.runId);
    await runEnded(second.runId);
    let browser = app.current.browser;
    await startSignedOut(browser);
    await signInWithSchool(browser);

    await openConversation(browser, "草稿会话甲");
    await typeInto(browser, "甲的草稿");
    await openConversation(browser, "草稿会话乙");
    expect(await inputValue(browser)).toBe("");
    await typeInto(browser, "乙的草稿");
    await openConversation(browser, "草稿会话甲");
    await browser.waitUntil(async () => (await inputValue(browser)) === "甲的草稿", { timeout: 5_000 });

    // The last change was made in 乙 before switching back: it is the one to reopen.
    await openConversation(browser, "草稿会话乙");
    await typeInto(browser, "！");
    const { dataHome } = app.current;
    await app.current.close();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await shown(browser, "h1*=草稿会话乙", 30_000);
    await browser.waitUntil(async () => (await inputValue(browser)) === "乙的草稿！", { timeout: 10_000 });
    await saveShot(browser, "draft-restored");
  });

  it("shows the restore failure for a broken stored draft and keeps typing working", async () => {
    const sent = await sendAsDemo({ content: "损坏草稿", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(sent.runId);
    let browser = app.current.browser;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "损坏草稿");
    await typeInto(browser, "x");
    const key = (await browser.execute(() => Object.keys(localStorage).find((k) => /^tessary\.desktop\.draft\.\d+\.\d+$/.test(k)) ?? null)) as string | null;
    expect(key).not.toBeNull();
    await browser.execute((k: string) => localStorage.setItem(k, "{不是草稿"), key!);

    const { dataHome } = app.current;
    await app.current.close();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await openConversation(browser, "损坏草稿");
    const alert = await shown(browser, ".paper-composer-error[role=alert]");
    expect(await alert.getText()).toContain("未能恢复本机草稿");
    await typeInto(browser, "新的输入");
    expect(await inputValue(browser)).toBe("新的输入");
    await saveShot(browser, "draft-restore-failed");
  });

  it("picks a skill from the slash menu with Enter and sends nothing", async () => {
    const sent = await sendAsDemo({ content: "斜杠菜单", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(sent.runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "斜杠菜单");
    const before = (await browser.$$(".tsw-message-row").length) as number;

    await typeInto(browser, "比较两组 /统计");
    await browser.waitUntil(async () => (await browser.$("[role=option][data-active=true]").getText().catch(() => "")).includes("统计分析"), { timeout: 10_000 });
    await browser.keys("Enter");
    const tags = await shown(browser, "[role=group][aria-label=本次选择]");
    expect(await tags.getText()).toContain("统计分析");
    expect(await tags.getText()).toContain("仅本次发送");
    expect(await inputValue(browser)).not.toContain("/统计");
    expect((await browser.$$(".tsw-message-row").length) as number).toBe(before);

    await typeInto(browser, "/");
    await shown(browser, "[role=option]");
    const disabled = (await browser.execute(() =>
      [...document.querySelectorAll("[role=option]")].filter((option) => option.textContent?.includes("科研插画")).map((option) => option.getAttribute("aria-disabled")),
    )) as (string | null)[];
    expect(disabled).toEqual(["true"]);
    await saveShot(browser, "slash-menu");
  });
});
