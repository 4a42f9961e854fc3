import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

import { newDataHomeWithDownloads } from "../harness/app";
import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { clickFromPage } from "../harness/fakePortal";
import { useAppOnResetService } from "../harness/fixture";
import { bodyShows, headingShows, inPanel, openChattedConversation, startPaperFromDialog } from "../harness/papers";
import { control, receipts } from "../harness/service";
import { shown } from "../harness/signIn";

const READER = 'section[aria-label="论文内容"]';
const CHAPTERS = "section.paper-outline-panel";

async function readerShowsVersion(browser: Browser, label: string) {
  await browser.$(READER).$(`option=${label}`).waitForExist({ timeout: 30_000 });
}

describe("exporting a paper to Word where the user chooses", () => {
  const { dataHome, downloads } = newDataHomeWithDownloads();
  const app = useAppOnResetService({ dataHome, portal: true });

  it("saves the version read as a .docx at the chosen path", async () => {
    const { browser, portal } = app.current;
    await control("paper-script", { stepDelayMs: 150 });
    await openChattedConversation(browser, "导出论文讨论");
    await startPaperFromDialog(browser, "导出用的队列研究");
    await headingShows(browser, /论文已生成/, 90_000);
    await (await shown(browser, "button=查看论文与导出")).click();
    await readerShowsVersion(browser, "v1 · 当前版本");

    const chosen = join(downloads, "我的论文 v1.docx");
    const exportWord = async () => {
      await (await shown(browser, "button=导出 Word")).click();
      await shown(browser, "h3=导出前请核查论文");
      await clickFromPage(browser, await shown(browser, "button=确认导出"));
    };
    // A download that is no Word package is never written under the chosen name, nor called saved.
    for (const [body, problem] of [
      ["<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>", "下载的内容不是 Word 文档"],
      ["", "下载的内容为空"],
    ]) {
      await control("faults", {
        method: "POST",
        path: "re:^/api/papers/[^/]+/artifacts/[^/]+/word-download$",
        status: 200,
        body,
        headers: { "Content-Type": "text/html; charset=utf-8" },
      });
      await exportWord();
      await bodyShows(browser, `Word 文件未保存：${problem}，请重新导出。`);
      expect(await browser.$("strong=Word 已保存").isExisting()).toBe(false);
      expect(existsSync(chosen)).toBe(false);
    }

    portal.answerSave({ path: chosen });
    await exportWord();
    const requests = await portal.waitForSaveRequests(1);
    expect(requests, "the dialog opened for a download that was no Word package").toHaveLength(1);
    expect(requests[0]).toMatchObject({ currentName: "导出用的队列研究_v1.docx", currentFolder: downloads });
    await bodyShows(browser, "Word 已保存");
    await bodyShows(browser, `保存位置：${chosen}`);
    const saved = readFileSync(chosen);
    expect(saved.length).toBeGreaterThan(4);
    expect(saved.subarray(0, 2).toString("latin1")).toBe("PK");
    await saveShot(browser, "paper-09-word-saved");
  }, 240_000);
});

describe("writing chapters and assembling a new version in the real program", () => {
  const app = useAppOnResetService();

  it("assembles the first version from saved chapters with one click and opens it by itself", async () => {
    const { browser } = app.current;
    // The whole-paper job saves every chapter, then stops before a version exists.
    await control("paper-script", { stepDelayMs: 150, failAtStage: "drafting_summary" });
    await openChattedConversation(browser, "首版论文讨论");
    await startPaperFromDialog(browser, "首版编排的队列研究");
    await headingShows(browser, /本次论文更新未完成/, 90_000);
    await (await shown(browser, "button.paper-entry-button=查看章节")).click();
    const chapters = browser.$(CHAPTERS);
    await chapters.waitForDisplayed({ timeout: 30_000 });
    expect(await chapters.$("button=查看已生成版本").isExisting()).toBe(false);
    const assemble = chapters.$(".paper-outline-footer").$("button=生成论文");
    await assemble.waitForEnabled({ timeout: 30_000 });
    await assemble.click();
    await readerShowsVersion(browser, "v1 · 当前版本");
    await saveShot(browser, "paper-14-first-version-opened");
    expect(await chapters.isExisting()).toBe(false);
    // Nothing assembles again behind the reader, and there is one version only.
    await browser.pause(2_500);
    const assembled = (await receipts()).filter((call) => call.method === "POST" && /\/assemble$/.test(call.path));
    expect(assembled).toHaveLength(1);
    const versions = await browser
      .$(READER)
      .$$("option")
      .map((option) => option.getText());
    expect(versions).toEqual(["v1 · 当前版本"]);
  }, 240_000);

  it("writes the available chapters, assembles v2 and asks for a review when the paper moved on", async () => {
    const { browser } = app.current;
    // Finished research and no material of the user's own: the cases chapter waits for material, and the
    // discussion is left blank by the first job, so only the discussion can be written now.
    await control("paper-script", { stepDelayMs: 150, unwrittenChapters: { discussion: "研究材料不足，暂未撰写。" } });
    await openChattedConversation(browser, "博士论文研究", true);
    await startPaperFromDialog(browser, "本院病例的回顾研究", "医学博士学位论文（含本人成果）");
    await headingShows(browser, /部分待补材料|部分章节|论文已生成/, 90_000);
    const chapters = browser.$(CHAPTERS);
    const writeAvailable = chapters.$("button=撰写可用章节");
    await writeAvailable.waitForEnabled({ timeout: 30_000 });
    // The spinner shows while the page's poll (every 2 s) finds the job writing this chapter: a writing step
    // shorter than that (it was 1.5 s) was often never seen. The page notes when the spinner appears, as
    // WebDriver's own polls on a loaded machine come far apart too.
    await control("paper-script", { stepDelayMs: 6_000 });
    await browser.execute((spinner: string) => {
      const page = window as unknown as { spinnerSeen?: boolean };
      page.spinnerSeen = false;
      new MutationObserver((_, observer) => {
        if (!document.querySelector(spinner)) return;
        page.spinnerSeen = true;
        observer.disconnect();
      }).observe(document.body, { subtree: true, childList: true, attributes: true });
    }, `${CHAPTERS} span.chapter-spinner[aria-label="正在写作"]`);
    await writeAvailable.click();
    await browser.waitUntil(
      () => browser.execute(() => (window as unknown as { spinnerSeen?: boolean }).spinnerSeen === true),
      { timeout: 30_000, timeoutMsg: "the chapter's spinner while it is written" },
    );
    await saveShot(browser, "paper-10-writing-chapter");
    await control("paper-script", { stepDelayMs: 150 });
    await bodyShows(browser, "章节已保存", 60_000);

    const assemble = chapters.$(".paper-outline-footer").$("button=生成论文");
    await assemble.waitForEnabled({ timeout: 30_000 });
    await assemble.click();
    await readerShowsVersion(browser, "v2 · 当前版本");
    await saveShot(browser, "paper-11-v2");

    // The service refuses the next assembly as out of date: the panel asks for a look first.
    await control("faults", { method: "POST", path: "re:/assemble$", status: 409, count: 1 });
    await (await shown(browser, `${READER} button[aria-label="关闭论文内容"]`)).click();
    if (!(await chapters.isDisplayed())) await (await shown(browser, "button=查看章节")).click();
    const again = chapters.$(".paper-outline-footer").$("button=生成论文");
    await again.waitForEnabled({ timeout: 30_000 });
    await again.click();
    await bodyShows(browser, "论文状态已更新，请查看右侧最新章节后再次点击“生成论文”。");
    await saveShot(browser, "paper-12-assemble-review");
  }, 240_000);

  it("shows an unfinished paper with the action that continues it to the end", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 150, failAtStage: "drafting_summary" });
    await openChattedConversation(browser, "未完成的论文");
    await startPaperFromDialog(browser, "中途失败的论文");
    // The task panel names a failed job this way; "论文生成未完成" is the status line's, which the panel replaces.
    await headingShows(browser, /本次论文更新未完成 本次更新未完成：/, 90_000);
    await saveShot(browser, "paper-13-unfinished");
    await (await inPanel(browser, "button.task-panel-action=继续生成论文")).click();
    await headingShows(browser, /论文已生成/, 90_000);
  }, 240_000);
});
