// The main screens at three window sizes in the light theme and at two in the dark one: no text cut, no
// short label wrapped, nothing drawn over a text, and every text readable on its own background (WCAG AA).
// Each screen's picture stays in e2e/artifacts/screens/<size>[-dark]/.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { resizeWindow, type Browser } from "../harness/browser";
import { openConversation, runEnded, sendAsDemo } from "../harness/chat";
import { fixture, openPreview, seedFiles } from "../harness/conversationFiles";
import { useAppOnResetService } from "../harness/fixture";
import { layoutFaults, type LayoutFault } from "../harness/layoutCheck";
import { headingShows, startPaperFromDialog } from "../harness/papers";
import { artifactsDir } from "../harness/paths";
import { saveWindowShot } from "../harness/screenshot";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const CASES = [
  [900, 620, "light"],
  [1280, 800, "light"],
  [1920, 1080, "light"],
  [900, 620, "dark"],
  [1920, 1080, "dark"],
] as const;

const SETTINGS = ["个人资料", "积分与使用", "充值与订单", "邀请与奖励", "积分提现", "应用设置", "支持"];

describe.each(CASES)("the main screens at %i × %i in the %s theme", (width, height, theme) => {
  const app = useAppOnResetService();

  it("shows every text whole, on one line where it is a label, uncovered and readable", async () => {
    const { browser } = app.current;
    const dir = join(artifactsDir, "screens", `${width}x${height}${theme === "dark" ? "-dark" : ""}`);
    mkdirSync(dir, { recursive: true });
    const found: (LayoutFault & { screen: string })[] = [];
    const narrowRule: unknown[] = [];
    async function check(screen: string) {
      await saveWindowShot(browser, join(dir, `${screen}.png`));
      for (const fault of await layoutFaults(browser)) found.push({ screen, ...fault });
      const column = await chatColumn(browser);
      if (column !== null) {
        // Only a column the paper's source panel narrows gives up the header label and the send hint.
        const hidden = column.sourceOpen && column.width <= 420;
        if (column.labelShown === hidden || column.hintShown === hidden) narrowRule.push({ screen, ...column });
      }
      writeFileSync(join(dir, "faults.json"), JSON.stringify(found, null, 2));
    }

    const sent = await sendAsDemo({ content: "版面检查", script: { kind: "assistant", eventDelayMs: 1 } });
    await runEnded(sent.runId);
    await seedFiles(sent.conversationId, [fixture("two-pages.pdf", "application/pdf")]);
    await control("paper-script", { stepDelayMs: 50 });

    await resizeWindow(browser, width, height);

    await startSignedOut(browser);
    await check("sign-in");
    // The theme as a user who picked it earlier has it stored.
    await browser.execute((value: string) => localStorage.setItem("tessary.desktop.theme", value), theme);
    await signInWithSchool(browser);
    expect(await browser.$(".tsw-shell").getAttribute("data-theme")).toBe(theme);
    await check("home");

    await openConversation(browser, "版面检查");
    await shown(browser, '.tsw-message-row[data-side="assistant"]');
    await check("conversation");

    await openPreview(browser, "two-pages.pdf");
    await shown(browser, "button=适应宽度");
    await check("preview");
    await (await shown(browser, 'button[aria-label="关闭预览"]')).click();

    await startPaperFromDialog(browser, "版面检查论文");
    await headingShows(browser, /论文已生成/, 90_000);
    await check("paper-panel");
    // The task panel holds the reader's button; a panel the page collapsed is opened first.
    const toggle = browser.$(".task-panel-toggle");
    if ((await toggle.isExisting()) && (await toggle.getAttribute("aria-expanded")) === "false") await toggle.click();
    await (await shown(browser, "button=查看论文与导出")).click();
    await browser.$('section[aria-label="论文内容"]').$("option=v1 · 当前版本").waitForExist({ timeout: 20_000 });
    await check("paper-reader");
    // The expanded task panel scrolled to its end shows its last row whole, with room below it.
    const lastRow = await browser.execute(() => {
      const body = document.querySelector<HTMLElement>(".task-panel-body");
      const last = body?.lastElementChild;
      if (!body || !last) return null;
      body.scrollTop = body.scrollHeight;
      return { rowBottom: last.getBoundingClientRect().bottom, bodyBottom: body.getBoundingClientRect().bottom };
    });
    if (lastRow !== null) expect(lastRow.bodyBottom - lastRow.rowBottom).toBeGreaterThanOrEqual(4);

    // A source beside the reader: the chat column narrows.
    const reader = browser.$('section[aria-label="论文内容"]');
    await (await reader.$('button[aria-label^="查看来源"]')).click();
    await shown(browser, "aside.paper-source-detail");
    await check("paper-source");
    await (await shown(browser, 'button[aria-label="关闭来源详情"]')).click();

    await (await shown(browser, ".account-trigger")).click();
    const settings = browser.$('div[role="menu"]').$("button=设置");
    await settings.waitForDisplayed();
    await settings.click();
    for (const [index, label] of SETTINGS.entries()) {
      const entry = browser.$('nav[aria-label="设置分类"]').$(`button*=${label}`);
      await entry.waitForDisplayed();
      await entry.click();
      await waitForSettledSection(browser);
      await check(`settings-${index + 1}`);
    }

    expect(found).toEqual([]);
    expect(narrowRule).toEqual([]);
  }, 600_000);
});

/** A section has settled once nothing in it reads as loading. */
async function waitForSettledSection(browser: Browser) {
  await browser.waitUntil(async () => !/正在加载|加载中|刷新中/.test(await browser.$(".settings-content").getText()), {
    timeout: 20_000,
  });
}

/** The chat column's width and whether its header label and send hint show, or null off the chat. */
async function chatColumn(browser: Browser) {
  return browser.execute(() => {
    const main = document.querySelector<HTMLElement>("main.tsw-chat-workspace");
    const label = main?.querySelector(".tsw-header-label");
    const hint = main?.querySelector(".tsw-send-hint");
    if (!main || !label || !hint || main.getClientRects().length === 0) return null;
    return {
      width: main.getBoundingClientRect().width,
      sourceOpen: main.closest(".paper-source-open") !== null,
      labelShown: getComputedStyle(label).display !== "none",
      hintShown: getComputedStyle(hint).display !== "none",
    };
  });
}
