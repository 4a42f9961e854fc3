// The chapters panel's own actions in the real program: continuing a failed hand-over from research to
// writing, researching one chapter and revising one through the composer.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, saveShot, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { bodyShows, headingShows, openChattedConversation, startPaperFromDialog } from "../harness/papers";
import { ask, serviceState, textShown } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const CHAPTERS = "section.paper-outline-panel";
const HANDOFF_FAILED = "章节写作交接失败：执行端暂时不可用，研究结果已保存。";

/** The chapters panel, opened from the header when it is not showing yet. */
async function chaptersPanel(browser: Browser) {
  const panel = browser.$(CHAPTERS);
  if (!(await panel.isDisplayed())) await (await shown(browser, "button.paper-entry-button")).click();
  await panel.waitForDisplayed({ timeout: 30_000 });
  return panel;
}

/** The chapter article whose heading holds the title. */
async function chapter(browser: Browser, title: string) {
  const article = browser.$(CHAPTERS).$(`article*=${title}`);
  await article.waitForDisplayed({ timeout: 30_000 });
  return article;
}

describe("the chapters panel's actions", () => {
  const app = useAppOnResetService();

  it("shows a failed hand-over to writing and continues the chosen chapters, after one refused try", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { researchThenPaper: true });
    await control("run-script", { mode: "stream", eventDelayMs: 20, deltas: 10 });
    await control("paper-script", { stepDelayMs: 150, handoff: "failed" });
    await ask(browser, "研究随访依从性并撰写论文");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "是否使用本次研究结果生成论文？", 60_000);
    await (await card.$("button*=选择论文模板")).click();
    const dialog = await shown(browser, "div.paper-setup-popover");
    const select = dialog.$("select");
    await browser.waitUntil(async () => (await select.$$("option").length) > 1, { timeout: 20_000 });
    await select.selectByVisibleText("临床研究论著");
    await dialog.$("input").setValue("随访依从性研究");
    const next = dialog.$("button=继续");
    await next.waitForEnabled({ timeout: 20_000 });
    await next.click();

    // The research is kept; writing never started, and the task panel says so with the service's reason.
    await headingShows(browser, new RegExp(`研究已保存，章节写作未开始 ${HANDOFF_FAILED}`), 60_000);
    const panel = await chaptersPanel(browser);
    const resume = panel.$("button=继续撰写原选章节");
    await resume.waitForEnabled({ timeout: 30_000 });
    await saveShot(browser, "paper-20-handoff-failed");

    // A refused resume shows why and leaves the button for another try.
    await control("faults", {
      method: "POST",
      path: "re:/resume-chapter-handoff$",
      status: 503,
      body: { detail: "执行端繁忙，请稍后重试" },
    });
    await resume.click();
    const alert = panel.$('[role="alert"]');
    await alert.waitForDisplayed({ timeout: 20_000 });
    expect(await alert.getText()).toContain("执行端繁忙");
    await resume.waitForEnabled({ timeout: 20_000 });
    await saveShot(browser, "paper-21-handoff-resume-refused");

    await resume.click();
    await headingShows(browser, /论文已生成/, 120_000);
    const [request] = (await serviceState()).requests;
    const resumed = (await receipts()).filter(
      (call) => call.method === "POST" && call.path.endsWith("/resume-chapter-handoff"),
    );
    expect(resumed.map((call) => call.path.split("/").at(-2))).toEqual([
      encodeURIComponent(request!.request_id),
      encodeURIComponent(request!.request_id),
    ]);
    expect(await browser.$(CHAPTERS).$("button=继续撰写原选章节").isExisting()).toBe(false);
    expect(await browser.$("body").getText()).not.toContain(HANDOFF_FAILED);
  }, 240_000);

  it("researches one chapter and revises another through the composer", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 150 });
    await openChattedConversation(browser, "章节操作讨论");
    await startPaperFromDialog(browser, "章节操作的队列研究");
    await headingShows(browser, /论文已生成/, 90_000);
    await (await shown(browser, "button.paper-entry-button")).click();
    const panel = await chaptersPanel(browser);

    // "深入研究" on a saved chapter asks for research on that chapter alone, and a research run follows.
    const methods = await chapter(browser, "方法");
    const deepen = methods.$("button=深入研究");
    await deepen.waitForEnabled({ timeout: 30_000 });
    await control("run-script", { mode: "stream", eventDelayMs: 40, deltas: 20 });
    const runsBefore = (await serviceState()).runs.length;
    await deepen.click();
    await browser.waitUntil(async () => (await serviceState()).runs.length > runsBefore, {
      timeout: 30_000,
      timeoutMsg: "no research run started for the chapter",
    });
    const state = await serviceState();
    const researched = state.requests.at(-1)!;
    expect(researched.input).toMatchObject({ section_keys: ["methods"], chapter_action: "research" });
    expect(String(researched.input.content)).toContain("方法");
    // While the chapter's research runs, the chapters' own actions wait for it.
    await browser.waitUntil(async () => !(await methods.$("button=深入研究").isEnabled()), {
      timeout: 20_000,
      timeoutMsg: "the chapter's actions stayed enabled while its research ran",
    });
    await saveShot(browser, "paper-22-chapter-research");
    await browser.waitUntil(async () => (await serviceState()).runs.every((run) => run.finished_at !== null), {
      timeout: 60_000,
      timeoutMsg: "the chapter's research never ended",
    });

    // "修改本章" puts the chapter on the composer as a tag; what the user writes goes out for that chapter.
    const discussion = await chapter(browser, "讨论");
    const revise = discussion.$("button=修改本章");
    await revise.waitForEnabled({ timeout: 60_000 });
    await revise.click();
    await bodyShows(browser, "讨论 · 修改");
    expect(await browser.execute(() => document.activeElement?.getAttribute("data-onboarding-target") ?? null)).toBe(
      "input",
    );
    await saveShot(browser, "paper-23-chapter-revise-tag");
    await typeIntoComposer(browser, "把讨论部分写得更简洁");
    const send = await shown(browser, "button[aria-label=发送]");
    await send.waitForEnabled({ timeout: 10_000 });
    await send.click();
    await browser.waitUntil(
      async () => (await serviceState()).requests.some((request) => request.input.chapter_action === "revise"),
      { timeout: 30_000, timeoutMsg: "the revision never went out" },
    );
    const revision = (await serviceState()).requests.find((request) => request.input.chapter_action === "revise")!;
    expect(revision.input).toMatchObject({ section_keys: ["discussion"], content: "把讨论部分写得更简洁" });
    await browser.waitUntil(async () => (await composerValue(browser)) === "", {
      timeout: 20_000,
      timeoutMsg: "the composer kept the sent revision",
    });
    expect(await browser.$("body").getText()).not.toContain("讨论 · 修改");
    expect(await panel.isExisting()).toBe(true);
  }, 240_000);
});
