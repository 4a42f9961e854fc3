import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import { openConversation, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import {
  bodyShows,
  headingShows,
  inPanel,
  openChattedConversation,
  PANEL,
  startPaperFromDialog,
} from "../harness/papers";
import { control } from "../harness/service";
import { shown } from "../harness/signIn";

describe("a conversation's paper in the real program", () => {
  const app = useAppOnResetService();

  it("starts from the header, shows its steps, rides out failed reads and opens the reader", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 700 });
    await openChattedConversation(browser, "肠道菌群研究讨论");
    await startPaperFromDialog(browser, "肠道菌群与抑郁的队列研究");

    await headingShows(browser, /论文生成中 写作中 3\/5 · 正在撰写/);
    await inPanel(browser, "span=论文步骤");
    await saveShot(browser, "paper-02-writing");

    // Four failed reads in a row: the retries count up, the panel waits for sync, then the job's end
    // still shows without a click.
    await control("faults", { method: "GET", path: "re:/workspace$", status: 503, count: 4 });
    await bodyShows(browser, "重新同步（1/3）");
    await saveShot(browser, "paper-03-read-retry");
    await headingShows(browser, /论文进度待同步/);
    await saveShot(browser, "paper-04-waiting-for-sync");
    await headingShows(browser, /论文已生成/, 90_000);

    await (await shown(browser, "button=查看论文与导出")).click();
    await browser.$('section[aria-label="论文内容"]').$("option=v1 · 当前版本").waitForExist({ timeout: 20_000 });
    await saveShot(browser, "paper-05-reader");

    // The service refuses the export: the reasons show and the reading view stays.
    const refusal = { draft_allowed: false, formal_allowed: false, blocked_reasons: ["A", "B"] };
    await control("faults", { method: "GET", path: "re:/word-export-readiness$", status: 200, body: refusal });
    await (await shown(browser, "button=导出 Word")).click();
    await shown(browser, "h3=导出前请核查论文");
    await (await shown(browser, "button=确认导出")).click();
    await bodyShows(browser, "导出未完成，正文已保留。A；B");
    expect(await browser.$('section[aria-label="论文内容"]').isDisplayed()).toBe(true);
    await saveShot(browser, "paper-06-export-refused");
  }, 240_000);

  it("stops from the task panel and continues to the end; a collapsed panel stays so after a restart", async () => {
    let browser = app.current.browser;
    await control("paper-script", { stepDelayMs: 900 });
    await openChattedConversation(browser, "停止与继续");
    await startPaperFromDialog(browser, "停止后继续的论文");

    await headingShows(browser, /正在撰写/);
    await (await inPanel(browser, "button.task-panel-action=停止")).click();
    await headingShows(browser, /论文正在停止/, 20_000);
    await headingShows(browser, /论文生成已停止 本次任务已停止，已保存 \d\/5 章/);
    await saveShot(browser, "paper-07-stopped");

    await (await inPanel(browser, "button.task-panel-action=继续生成论文")).click();
    await headingShows(browser, /论文生成中/);
    await headingShows(browser, /论文已生成/, 90_000);

    // Collapse the panel, start the program again: it comes back collapsed.
    const toggle = browser.$(`${PANEL} .task-panel-toggle`);
    if ((await toggle.getAttribute("aria-expanded")) === "true") await toggle.click();
    await browser.waitUntil(async () => (await toggle.getAttribute("aria-expanded")) === "false");
    const { dataHome } = app.current;
    await app.current.close();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await openConversation(browser, "停止与继续");
    await headingShows(browser, /论文已生成/);
    expect(await browser.$(`${PANEL} .task-panel-toggle`).getAttribute("aria-expanded")).toBe("false");
    await saveShot(browser, "paper-08-collapsed-after-restart");
  }, 300_000);
});
