import { describe, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { bodyShows, headingShows, openChattedConversation, startPaperFromDialog } from "../harness/papers";
import { control } from "../harness/service";

const CHAPTERS = "section.paper-outline-panel";

async function chaptersShown(browser: Browser): Promise<boolean> {
  return browser.$(CHAPTERS).isDisplayed();
}

describe("what the chat workspace does by itself as a paper moves on", () => {
  const app = useAppOnResetService();

  it("shows the paper's closing reply without a click, and opens the chapters when new research reaches the paper", async () => {
    const { browser } = app.current;
    // The finished job posts a reply the page has not read: it appears in the conversation all the same.
    await control("paper-script", { stepDelayMs: 150, completionMessage: true });
    await openChattedConversation(browser, "肠道菌群随访讨论");
    await startPaperFromDialog(browser, "肠道菌群与抑郁的随访研究");
    await headingShows(browser, /论文已生成/, 90_000);
    await bodyShows(browser, "论文已生成，可在右侧查看章节与内容", 30_000);
    await saveShot(browser, "paper-followup-01-completion-reply");

    if (await chaptersShown(browser)) await browser.$('button[aria-label="关闭论文章节"]').click();
    await browser.waitUntil(async () => !(await chaptersShown(browser)), { timeout: 10_000 });

    // Research asked for in the conversation: once it has finished and the paper holds it, the chapters open.
    await control("run-script", { kind: "research", eventDelayMs: 20 });
    await typeIntoComposer(browser, "分析肠道菌群与抑郁相关文献的研究结论");
    await browser.keys("Enter");
    await browser.$(CHAPTERS).waitForDisplayed({ timeout: 60_000 });
    await saveShot(browser, "paper-followup-02-chapters-after-research");
  }, 240_000);
});
