// Requests that ask the user something after a run, in the real program: finished research becomes a
// paper (with a template chosen in the composer the chapters are prepared by themselves, "章节写作准备",
// and a failed preparation offers "重试准备章节"; without one the user is asked first), and a
// regeneration whose new request asks a question shows it once, on the reply it regenerates.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { ask, researchReportShown, serviceState, textShown } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { watchHits, watchPage } from "../harness/watch";

const PREPARING = 'section[aria-label="章节写作准备"]';
const CREATE_PAPER = "re:^/api/conversations/\\d+/requests/[^/]+/create-paper$";

interface HeldState {
  held: number;
  requests: { status: string; task_id: string | null; retry_of_task_id?: string | null }[];
  runs: { status: string }[];
  papers: { conversation_id: number }[];
}

async function standIn(): Promise<HeldState> {
  return (await serviceState()) as unknown as HeldState;
}

/** Waits until the stand-in holds a call of the page's: what the window shows next is shown during it. */
async function callHeld(browser: Browser) {
  await browser.waitUntil(async () => (await standIn()).held === 1, {
    timeout: 60_000,
    timeoutMsg: `no call was held; the window showed: ${(await browser.$("body").getText()).replace(/\s+/g, " ")}`,
  });
}

/** The first template card of the home screen's paper options, added to the composer. */
async function templateFromHome(browser: Browser): Promise<string> {
  await (await shown(browser, "button*=论文写作")).click();
  const panel = await shown(browser, 'section[aria-label="论文写作选项"]');
  const card = panel.$("button.paper-template-card");
  await card.waitForDisplayed({ timeout: 20_000 });
  const name = await card.$(".paper-template-name").getText();
  await card.click();
  await shown(browser, ".paper-composer-inputs");
  return name;
}

describe("requests that ask after a run, in the real program", () => {
  const app = useAppOnResetService();

  it("prepares the chapters by itself with the composer's template, offers 重试准备章节 on failure, and the retry writes the paper", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { researchThenPaper: true });
    await control("run-script", { kind: "research", eventDelayMs: 20 });
    await control("paper-script", { stepDelayMs: 150 });
    // The first preparation waits for the test, then the service refuses it.
    await control("faults", {
      method: "POST",
      path: CREATE_PAPER,
      hold: true,
      status: 500,
      body: { detail: "章节写作服务暂时不可用" },
    });
    const template = await templateFromHome(browser);
    await ask(browser, "研究睡眠时长与血压的关系并写成论文");

    // The research runs to its end, then the preparation starts by itself: nobody is asked.
    await researchReportShown(browser, 60_000);
    await callHeld(browser);
    const preparing = await shown(browser, PREPARING);
    expect(await preparing.getAttribute("aria-busy")).toBe("true");
    const busyText = await preparing.getText();
    expect(busyText).toContain("研究已完成");
    expect(busyText).toContain("正在准备章节写作…");
    expect(busyText).toContain("写作 Agent 将根据已有研究撰写章节，完成后可逐章查看和修改。");
    expect(await preparing.$(".spinner").isExisting()).toBe(true);
    expect(await preparing.$("button").isExisting()).toBe(false);
    expect(await browser.$("body").getText()).not.toContain("是否使用本次研究结果生成论文？");
    expect((await standIn()).requests.map((r) => r.status)).toEqual(["paper_confirmation"]);
    await saveShot(browser, "paper-prep-01-preparing");

    // Refused: the research is kept and the card offers the retry.
    await control("release-held");
    const retry = preparing.$("button=重试准备章节");
    await retry.waitForDisplayed({ timeout: 30_000 });
    expect(await preparing.getAttribute("aria-busy")).toBe("false");
    expect(await preparing.$("[role=alert]").getText()).toBe("章节写作服务暂时不可用");
    expect(await preparing.getText()).toContain("研究结果已保留，可重试准备章节。");
    expect(await preparing.$(".spinner").isExisting()).toBe(false);
    const state = await standIn();
    expect([state.requests.map((r) => r.status), state.papers.length]).toEqual([["paper_confirmation"], 0]);
    await saveShot(browser, "paper-prep-02-failed");

    // The retry shows the preparation again while it runs, then writes the paper with the composer's template.
    await control("faults", { method: "POST", path: CREATE_PAPER, hold: true });
    await retry.click();
    await callHeld(browser);
    await textShown(browser, "正在准备章节写作…");
    expect(await (await shown(browser, PREPARING)).getAttribute("aria-busy")).toBe("true");
    expect(await browser.$(`${PREPARING} button`).isExisting()).toBe(false);
    await control("release-held");

    await browser.waitUntil(async () => !(await browser.$(PREPARING).isExisting()), {
      timeout: 30_000,
      timeoutMsg: "the preparation card stayed after the paper was created",
    });
    await browser.waitUntil(async () => (await standIn()).papers.length === 1, { timeout: 30_000 });
    expect((await standIn()).requests.map((r) => r.status)).toEqual(["completed"]);
    // The paper panel opens on the new paper; the composer is back and empty.
    const paper = await shown(browser, "section.paper-outline-panel", 30_000);
    expect(await paper.getText()).toContain(template);
    expect(await composerValue(browser)).toBe("");
    await saveShot(browser, "paper-prep-03-created");
  }, 180_000);

  it("asks 是否使用本次研究结果生成论文？ without a template, and 暂不生成论文 leaves the research as it is", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { researchThenPaper: true });
    await control("run-script", { kind: "research", eventDelayMs: 20 });
    await ask(browser, "研究咖啡摄入与睡眠质量");
    await researchReportShown(browser, 60_000);
    const card = await shown(browser, 'section[aria-label="需求确认"]', 30_000);
    await textShown(browser, "是否使用本次研究结果生成论文？");
    const options: string[] = await browser.execute(() =>
      Array.from(document.querySelectorAll(".request-decision-options button"), (b) => b.textContent ?? ""),
    );
    expect(options).toEqual([expect.stringContaining("选择论文模板"), expect.stringContaining("暂不生成论文")]);
    // Nothing is created until the user answers.
    expect((await standIn()).papers.length).toBe(0);
    await (await card.$("button*=暂不生成论文")).click();
    await browser.waitUntil(async () => !(await browser.$('section[aria-label="需求确认"]').isExisting()), {
      timeout: 20_000,
      timeoutMsg: "the question stayed after 暂不生成论文",
    });
    const state = await standIn();
    expect([state.requests.map((r) => r.status), state.papers.length]).toEqual([["cancelled"], 0]);
    await researchReportShown(browser);
    const input = await shown(browser, "textarea[data-onboarding-target=input]");
    expect(await input.isEnabled()).toBe(true);
    expect(await browser.$(".composer-operation-issue").isExisting()).toBe(false);
    await saveShot(browser, "paper-prep-04-declined");
  }, 120_000);

  it("shows the question of a regeneration once, on the reply it regenerates, and the answered run goes on", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const question = "一个失败后重新生成的回复";
    await control("run-script", { kind: "assistant", outcome: "failed", eventDelayMs: 20 });
    await ask(browser, question);
    const regenerate = await shown(browser, "button.agent-regenerate", 30_000);
    const failedRow = await browser.execute(
      () =>
        document
          .querySelector("button.agent-regenerate")
          ?.closest("[data-message-id]")
          ?.getAttribute("data-message-id") ?? "",
    );
    expect(failedRow).not.toBe("");

    // The new request asks first; its run is held part-way once answered, so it is seen while it runs.
    await control("request-script", {
      interpretingReads: 1,
      question: "这次重新生成应侧重哪一方面？",
      options: ["方法学", "临床意义"],
    });
    await control("run-script", { kind: "assistant", stallAfterEvents: 3, eventDelayMs: 50 });
    await watchPage(browser, ["questionTwice", "decisionTwice"], { question });
    await regenerate.waitForClickable({ timeout: 20_000 });
    await regenerate.click();

    const row = browser.$(`[data-message-id="${failedRow}"]`);
    const card = row.$('section.request-decision-card[aria-label="需求确认"]');
    await card.waitForDisplayed({ timeout: 30_000 });
    await browser.waitUntil(async () => (await card.getText()).includes("这次重新生成应侧重哪一方面？"), {
      timeout: 20_000,
    });
    // The card stands in the regenerated reply's place: no second card, no echo of the question, no new row.
    expect(await browser.$$("section.request-decision-card").length).toBe(1);
    expect(await browser.$$('.message-list [data-side="user"]').length).toBe(1);
    expect(await row.$("button.agent-regenerate").isExisting()).toBe(false);
    expect((await standIn()).requests.map((r) => r.status)).toEqual(["failed", "waiting"]);
    await saveShot(browser, "regen-question-01-asked");

    const option = card.$("button*=临床意义");
    await option.click();
    await browser.waitUntil(async () => (await option.getAttribute("aria-pressed")) === "true", { timeout: 10_000 });
    await (await card.$("button=发送")).click();

    // The answered request runs: the card goes, the run streams into the same conversation, the question once.
    await browser.waitUntil(async () => (await standIn()).runs.length === 2, {
      timeout: 30_000,
      timeoutMsg: `the answer started no run; service: ${JSON.stringify(await serviceState())}`,
    });
    await browser.$("footer.tsw-composer-wrap").$("button=停止").waitForDisplayed({ timeout: 30_000 });
    expect(await browser.$("section.request-decision-card").isExisting()).toBe(false);
    expect((await standIn()).runs.at(-1)!.status).toBe("running");
    await saveShot(browser, "regen-question-02-running");

    await control("resume-runs");
    await browser.waitUntil(async () => (await standIn()).runs.at(-1)!.status === "completed", { timeout: 60_000 });
    await textShown(browser, "这里是本地服务的模拟回复");
    await browser.waitUntil(async () => !(await browser.$("footer.tsw-composer-wrap").$("button=停止").isExisting()), {
      timeout: 20_000,
    });
    expect(await watchHits(browser)).toEqual({});
    expect(await browser.$$('.message-list [data-side="user"]').length).toBe(1);
    const { requests } = await standIn();
    expect(requests.map((r) => r.status)).toEqual(["failed", "completed"]);
    expect(requests[1]!.retry_of_task_id).toBe(requests[0]!.task_id);
    await saveShot(browser, "regen-question-03-done");
  }, 180_000);
});
