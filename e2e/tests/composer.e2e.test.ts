import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const COMPOSER = ".tsw-composer textarea";

async function typeInto(browser: Browser, text: string) {
  await (await shown(browser, COMPOSER)).click();
  await browser.keys(text.split(""));
}

// Read in one step in the page: the composer is mounted anew while a restored conversation loads, and
// an element found a moment earlier may be gone by the time its value is asked for.
async function composerText(browser: Browser): Promise<string | null> {
  return browser.execute(
    (selector: string) => document.querySelector<HTMLTextAreaElement>(selector)?.value ?? null,
    COMPOSER,
  );
}

async function waitForComposerText(browser: Browser, text: string) {
  await browser.waitUntil(async () => (await composerText(browser)) === text, {
    timeout: 10_000,
    timeoutMsg: `composer never read "${text}" (it reads "${await composerText(browser)}")`,
  });
}

async function conversationButtons(browser: Browser) {
  return await browser.$$('nav[aria-label="对话列表"] .tsw-sidebar-select').getElements();
}

async function newConversation(browser: Browser, count: number) {
  await browser.$("button*=新建对话").click();
  await browser.waitUntil(async () => (await conversationButtons(browser)).length === count, { timeout: 10_000 });
}

async function draftKeys(browser: Browser): Promise<Record<string, string>> {
  return browser.execute(() => {
    const entries: Record<string, string> = {};
    for (let index = 0; index < localStorage.length; index += 1) {
      const key = localStorage.key(index)!;
      if (key.startsWith("tessary.desktop.draft.")) entries[key] = localStorage.getItem(key)!;
    }
    return entries;
  });
}

describe("the composer and its drafts", () => {
  const app = useAppOnResetService();

  it("keeps each conversation's draft across switching and reopens the last drafted one after a restart", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await typeInto(browser, "首页草稿");
    await newConversation(browser, 1);
    await waitForComposerText(browser, "");
    await typeInto(browser, "第一个对话的草稿");
    await newConversation(browser, 2);
    await waitForComposerText(browser, "");
    await typeInto(browser, "第二个对话的草稿");

    // The list is newest first: the first conversation is now the second entry.
    await (await conversationButtons(browser))[1]!.click();
    await waitForComposerText(browser, "第一个对话的草稿");

    const { dataHome } = app.current;
    // Ended as a logout ends it: the driver's own close may cut off the page's last storage writes.
    await app.current.quit();
    app.current = await launchApp({ dataHome });
    const restarted = app.current.browser;
    await shown(restarted, 'nav[aria-label="对话列表"]');
    // The second conversation's draft was the last one written.
    await waitForComposerText(restarted, "第二个对话的草稿");
    // The draft is shown from storage; the list comes with the service's answer.
    await restarted.waitUntil(async () => (await conversationButtons(restarted)).length === 2, { timeout: 10_000 });
    expect(await (await conversationButtons(restarted))[0]!.getAttribute("aria-current")).toBe("true");
  });

  it("shows a broken stored draft's restore failure and keeps its text when the user types", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await typeInto(browser, "x");
    const [newKey] = Object.keys(await draftKeys(browser)).filter((key) => key.endsWith(".new"));
    expect(newKey).toMatch(/^tessary\.desktop\.draft\.[^.]+\.new$/);
    const broken = '{"version":1,"draft":{"conversationId":99}}';
    await browser.execute((key, text) => localStorage.setItem(key, text), newKey!, broken);
    await browser.url("tessary://localhost/");

    const alert = await shown(browser, ".paper-composer-error");
    expect(await alert.getText()).toBe("未能恢复本机草稿，保存的内容未被清理。请检查本机存储后再重启应用。");
    expect(await composerText(browser)).toBe("");
    await typeInto(browser, "新的内容");
    await browser.waitUntil(async () => !(await browser.$(".paper-composer-error").isExisting()), { timeout: 5_000 });
    const stored = await draftKeys(browser);
    const kept = Object.entries(stored).filter(([key]) =>
      key.startsWith(newKey!.replace("draft.", "draft.unreadable.").replace(/\.new$/, ".new.")),
    );
    expect(kept.map(([, text]) => text)).toEqual([broken]);
    expect(JSON.parse(stored[newKey!]!).draft.content).toBe("新的内容");
  });

  it("picks a skill found by '/统计' with Enter, without sending, and closes tasks a tool rules out", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await typeInto(browser, "/统计");
    const option = await shown(browser, '[role="option"]*=统计分析');
    await browser.waitUntil(async () => (await option.getAttribute("data-active")) === "true", { timeout: 5_000 });
    await browser.keys(["Enter"]);
    await waitForComposerText(browser, "");
    const tags = await shown(browser, '[role="group"][aria-label="本次选择"]');
    expect(await tags.getText()).toContain("统计分析");
    expect(await tags.getText()).toContain("仅本次发送");
    expect(await conversationButtons(browser)).toHaveLength(0);

    await browser.$(".composer-skill-trigger").click();
    const illustration = await shown(browser, '[role="option"]*=科研插画');
    expect(await illustration.getAttribute("aria-disabled")).toBe("true");
    expect(await browser.$('[role="option"]*=医学研究').getAttribute("aria-disabled")).toBeNull();
  });

  it("keeps 论文写作 under the pointer while the skills are read, and the skills join below it", async () => {
    const { browser } = app.current;
    await control("faults", { method: "GET", path: "/api/skills", hold: true });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await browser.waitUntil(async () => (await serviceState()).held === 1, {
      timeout: 10_000,
      timeoutMsg: "the composer never asked for the skills",
    });
    await (await shown(browser, ".composer-skill-trigger")).click();
    const popover = await shown(browser, ".composer-capability-popover");
    await popover.$("p*=正在读取目录").waitForDisplayed({ timeout: 10_000 });
    const paper = await shown(browser, '[role="option"]*=论文写作');
    const loading = await paper.getLocation();
    await saveShot(browser, "composer-skills-loading");

    await control("release-held");
    await shown(browser, '[role="option"]*=文献检索');
    await saveShot(browser, "composer-skills-loaded");
    expect(await paper.getLocation()).toEqual(loading);
    await paper.click();
    await shown(browser, 'section[aria-label="论文写作选项"]');
  });
});
