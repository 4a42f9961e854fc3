import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { chooseFirstTemplate, headingShows, openChattedConversation, startPaperFromDialog } from "../harness/papers";
import { ask, serviceState, textShown } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const INPUT = "textarea[data-onboarding-target=input]";
const PREPARE = "re:^/api/conversations/\\d+/requests$";
const READ_REQUEST = "re:^/api/conversations/\\d+/requests/[^/]+$";

/** Waits until the stand-in holds a call of the page's: what the window shows next is shown during it. */
async function callHeld(browser: Browser) {
  await browser.waitUntil(async () => (await serviceState()).held === 1, {
    timeout: 60_000,
    timeoutMsg: `no call was held; the window showed: ${(await browser.$("body").getText()).replace(/\s+/g, " ")}`,
  });
}

/** The template cards of the composer's paper options, opened through "✧ 功能与工具". */
async function openTemplateCards(browser: Browser) {
  await (await shown(browser, "button*=功能与工具")).click();
  // The skills join the list once they are read; a press must not land while the options move.
  await shown(browser, "div.composer-popover-option*=文献检索");
  await (await shown(browser, "div.composer-popover-option*=论文写作")).click();
  const panel = await shown(browser, 'section[aria-label="论文写作选项"]');
  await panel.$("button.paper-template-card").waitForDisplayed({ timeout: 20_000 });
}

/** Whether every template card of the paper options is disabled (false when none is shown). */
function templateCardsDisabled(browser: Browser): Promise<boolean> {
  return browser.execute(() => {
    const cards = Array.from(document.querySelectorAll<HTMLButtonElement>("button.paper-template-card"));
    return cards.length > 0 && cards.every((card) => card.disabled);
  });
}

/** Waits until the selector is gone from the window. */
async function gone(browser: Browser, selector: string, timeout = 10_000) {
  await browser.waitUntil(async () => !(await browser.$(selector).isExisting()), {
    timeout,
    timeoutMsg: `${selector} stayed`,
  });
}

/** Waits until the composer holds the text and takes input again. */
async function questionBack(browser: Browser, text: string) {
  const input = await shown(browser, INPUT);
  await browser.waitUntil(async () => (await input.getValue()) === text && (await input.isEnabled()), {
    timeout: 20_000,
    timeoutMsg: `the composer never held ${text} enabled; it held ${await input.getValue()}`,
  });
}

describe("the composer's tags and questions that come back", () => {
  const app = useAppOnResetService();

  it("shows a template chosen from the home cards as a tag with its material field, and removes it", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, "button*=论文写作")).click();
    const panel = await shown(browser, 'section[aria-label="论文写作选项"]');
    const card = panel.$("button.paper-template-card");
    await card.waitForDisplayed({ timeout: 20_000 });
    const name = await card.$(".paper-template-name").getText();
    await card.click();
    await browser.waitUntil(async () => (await card.getText()).includes("已添加到输入框"), { timeout: 10_000 });

    const inputs = await shown(browser, ".paper-composer-inputs");
    const tag = await inputs.$(".selected-skill-tag").getText();
    expect(tag).toMatch(/^▤ /);
    expect(tag).toContain(name);
    expect(await browser.$(INPUT).getAttribute("placeholder")).toBe("描述论文主题、范围与写作要求…");
    await (await inputs.$("summary")).click();
    const material = await shown(browser, 'textarea[aria-label="参考材料"]');
    await material.setValue("已有摘要");
    await saveShot(browser, "composer-template-tag");

    await (await inputs.$('button[aria-label="移除论文模板"]')).click();
    await gone(browser, ".paper-composer-inputs");
    expect(await browser.$(INPUT).getAttribute("placeholder")).toBe("描述问题、研究目标或写作要求…");
  });

  it("shows a chapter chosen for 修改 as a tag and cancels it", async () => {
    const { browser } = app.current;
    await control("paper-script", { stepDelayMs: 150 });
    await openChattedConversation(browser, "章节修改的对话");
    await startPaperFromDialog(browser, "章节修改的论文");
    await headingShows(browser, /论文已生成/, 90_000);
    const chapters = browser.$("section.paper-outline-panel");
    if (!(await chapters.isDisplayed())) await (await shown(browser, "button=查看章节")).click();
    await chapters.$("button=修改本章").waitForEnabled({ timeout: 30_000 });
    let title = "";
    for (const article of await chapters.$$("article.paper-chapter")) {
      if (!(await article.$("button=修改本章").isExisting())) continue;
      title = (await article.$(".paper-chapter-title").getText()).replace("✓", "").trim();
      break;
    }
    expect(title).not.toBe("");
    const revise = chapters.$("button=修改本章");
    await revise.click();

    const tag = await shown(browser, "span.selected-skill-tag*=· 修改");
    expect(await tag.getText()).toContain(`${title} · 修改`);
    await saveShot(browser, "composer-chapter-tag");
    await (await tag.$('button[aria-label="取消章节选择"]')).click();
    await gone(browser, "span.selected-skill-tag*=· 修改");
  }, 180_000);

  it.each([
    {
      step: "the prepare waits, then the service refuses it",
      script: { rejectWith: { status: 402, message: "积分不足" } },
      hold: { method: "POST", path: PREPARE },
      banner: "请求未受理，输入已保留：积分不足",
    },
    {
      step: "the request is interpreted, then fails",
      script: { interpretingReads: 1, failWith: "无法理解这个问题" },
      hold: { method: "GET", path: READ_REQUEST },
      banner: "无法理解这个问题",
    },
  ])(
    "offers no template while $step, and the question comes back whole",
    async ({ script, hold, banner }) => {
      const { browser } = app.current;
      const question = "待定发送中的问题";
      await openChattedConversation(browser, "模板与待定发送");
      await openTemplateCards(browser);
      await control("request-script", script);
      await control("faults", { ...hold, hold: true });
      await typeIntoComposer(browser, question);
      await (await shown(browser, "button[aria-label=发送]")).click();

      await callHeld(browser);
      await textShown(browser, "正在理解你的需求…");
      expect(await templateCardsDisabled(browser)).toBe(true);
      // A press on a card while the send is pending changes nothing.
      await browser.execute(() => document.querySelector<HTMLButtonElement>("button.paper-template-card")?.click());
      expect(await browser.$(".paper-composer-inputs").isExisting()).toBe(false);
      await saveShot(browser, "composer-templates-while-pending");

      await control("release-held");
      await textShown(browser, banner, 30_000);
      await questionBack(browser, question);
      expect(await browser.$(".paper-composer-inputs").isExisting()).toBe(false);
      await browser.waitUntil(async () => !(await templateCardsDisabled(browser)), {
        timeout: 10_000,
        timeoutMsg: "the template cards stayed disabled after the send ended",
      });
    },
    120_000,
  );

  it.each([
    {
      step: "in the prepare's own answer",
      script: { failWith: "无法理解这个问题" },
      withTemplate: true,
      reach: async () => {},
    },
    {
      step: "while it is interpreted",
      script: { interpretingReads: 2, failWith: "无法理解这个问题" },
      withTemplate: false,
      reach: async (browser: Browser) => {
        await textShown(browser, "正在理解你的需求…");
        expect(await composerValue(browser)).toBe("");
      },
    },
    {
      step: "at the answer to its question",
      script: {
        interpretingReads: 1,
        question: "研究哪类人群？",
        options: ["成人", "儿童"],
        failWith: "无法理解这个问题",
      },
      withTemplate: true,
      reach: async (browser: Browser) => {
        const card = await shown(browser, 'section[aria-label="需求确认"]');
        await textShown(browser, "研究哪类人群？");
        await (await card.$("button*=儿童")).click();
        await (await card.$("button=发送")).click();
      },
    },
    {
      step: "while the user is in another conversation",
      script: { interpretingReads: 1, failWith: "无法理解这个问题" },
      withTemplate: false,
      reach: async (browser: Browser) => {
        // The service fails the request while the window shows another conversation.
        await callHeld(browser);
        await openConversation(browser, "另一段对话");
        await control("release-held");
        await browser.waitUntil(async () => (await serviceState()).held === 0, {
          timeout: 10_000,
          timeoutMsg: "the held read was never let go",
        });
        await openConversation(browser, "失败后回到输入框");
      },
      hold: { method: "GET", path: READ_REQUEST },
    },
  ])(
    "puts the question back into the composer when the accepted request fails $step",
    async ({ script, withTemplate, reach, hold }) => {
      const { browser } = app.current;
      const question = "一个会失败的问题";
      await runEnded(
        (await sendAsDemo({ content: "另一段对话", script: { kind: "assistant", eventDelayMs: 1 } })).runId,
      );
      await openChattedConversation(browser, "失败后回到输入框");
      let template: string | null = null;
      if (withTemplate) {
        await openTemplateCards(browser);
        const card = browser.$("button.paper-template-card");
        template = await card.$(".paper-template-name").getText();
        await card.click();
        await shown(browser, ".paper-composer-inputs");
      }
      await control("request-script", script);
      if (hold) await control("faults", { ...hold, hold: true });
      await ask(browser, question);
      await reach(browser);

      await textShown(browser, "无法理解这个问题", 30_000);
      await questionBack(browser, question);
      if (template !== null)
        expect(await (await shown(browser, ".paper-composer-inputs")).getText()).toContain(template);
      else expect(await browser.$(".paper-composer-inputs").isExisting()).toBe(false);
      // The question is in the composer only, not also left on the canvas as sent.
      expect(await browser.$("body").getText()).not.toContain("正在理解你的需求…");
      expect(await browser.$(".message-list").getText()).not.toContain(question);
      await saveShot(browser, "composer-request-failed");
      expect((await serviceState()).requests.map((request) => request.status)).toEqual(["failed"]);
    },
    120_000,
  );

  it("ends the interpreting step when the request is gone: the error shows, the question comes back, a new send works", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { interpretingReads: 50 });
    await ask(browser, "读不到的请求");
    await textShown(browser, "正在理解你的需求…");
    await control("faults", {
      method: "GET",
      path: "re:^/api/conversations/\\d+/requests/[^/]+$",
      status: 404,
      body: { detail: "请求不存在" },
    });
    await textShown(browser, "请求不存在");
    await questionBack(browser, "读不到的请求");
    await browser.waitUntil(async () => !(await browser.$("body").getText()).includes("正在理解你的需求…"), {
      timeout: 10_000,
      timeoutMsg: "the interpreting line stayed",
    });
    await saveShot(browser, "composer-request-gone");

    await control("request-script", { interpretingReads: 0 });
    const send = await shown(browser, "button[aria-label=发送]");
    await send.waitForEnabled({ timeout: 10_000 });
    await send.click();
    await browser.waitUntil(async () => (await serviceState()).runs.some((run) => run.status === "completed"), {
      timeout: 40_000,
      timeoutMsg: "the second send never ran",
    });
    expect(await composerValue(browser)).toBe("");
  }, 120_000);

  it("asks to turn finished research into a paper, asks for chapters, and keeps the choice on the reply", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { researchThenPaper: true, chapterSelection: true });
    await control("run-script", { mode: "stream", eventDelayMs: 20, deltas: 10 });
    await control("paper-script", { stepDelayMs: 150 });
    await ask(browser, "研究效应量并撰写论文");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "是否使用本次研究结果生成论文？", 60_000);
    await saveShot(browser, "composer-paper-confirmation");
    await (await card.$("button*=选择论文模板")).click();

    await chooseFirstTemplate(browser, "效应量研究");

    const chapters = await shown(browser, 'section[aria-label="章节范围"]');
    await textShown(browser, "这次先写哪些章节？");
    // The card is Tessary's row, and the conversation scrolls so that it is never below the fold.
    expect(await chapters.parentElement().parentElement().$(".tsw-message-author").getText()).toBe("Tessary");
    await browser.waitUntil(
      () =>
        browser.execute(() => {
          const card = document.querySelector('section[aria-label="章节范围"]')?.getBoundingClientRect();
          const canvas = document.querySelector(".tsw-conversation-canvas")?.getBoundingClientRect();
          return (
            card !== undefined && canvas !== undefined && card.bottom > canvas.top && card.bottom <= canvas.bottom + 1
          );
        }),
      { timeout: 10_000, timeoutMsg: "the chapter card stayed out of view" },
    );
    const boxes = await chapters.$$(".chapter-selection-options input[type=checkbox]");
    expect(boxes.length).toBeGreaterThan(1);
    await boxes[1]!.click();
    await saveShot(browser, "composer-chapter-selection");
    await (await chapters.$("button.chapter-selection-submit")).click();

    const summary = await shown(browser, '[data-side="assistant"] .chapter-selection-summary');
    await browser.waitUntil(async () => (await summary.getText()).startsWith("✓ 已选章节："), { timeout: 20_000 });
    // The summary stands on the research reply's own row, not on a row of its own.
    const onReply = await browser.execute(
      () =>
        document
          .querySelector(".chapter-selection-summary")
          ?.closest("[data-message-id]")
          ?.getAttribute("data-message-id") ?? null,
    );
    expect(onReply).not.toBeNull();
    await saveShot(browser, "composer-chapters-on-reply");
    const state = await serviceState();
    expect(state.requests.map((request) => request.status)).toEqual(["completed"]);
  }, 180_000);
});
