// What the chat shows while an agent works, checked during the work: a streaming reply shows its
// progress, a background reply keeps growing after the user switches away and back, a run can be
// stopped from wherever the user comes back, a paper being written is never
// called finished, a regeneration shows its question once, and a restart never shows the home screen
// under a conversation.
import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { headingShows, panelHeading, startPaperFromDialog } from "../harness/papers";
import { ask, researchReportShown, serviceState, textShown } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";
import { watchHits, watchPage } from "../harness/watch";

const REPLY = '.message-list [data-side="assistant"]';
const PROCESS_TOGGLE = 'section[aria-label="任务过程"] > button.agent-activity-toggle';
const STATUS_SLOT = "footer.tsw-composer-wrap";

async function runStatuses(): Promise<string[]> {
  return (await serviceState()).runs.map((run) => run.status);
}

/** Fails unless the stand-in's newest run is still running: what was just seen was seen during the work. */
async function stillRunning() {
  expect((await runStatuses()).at(-1)).toBe("running");
}

async function count(browser: Browser, selector: string): Promise<number> {
  return browser.execute((s: string) => document.querySelectorAll(s).length, selector);
}

/** The status slot's "停止" button, once shown. */
// The slot's panel grows while a run's first events arrive, moving its "停止": a click aimed while it
// moves lands beside it, so the button is handed out once it has kept its place for a moment.
async function stopInSlot(browser: Browser, timeout: number) {
  const stop = browser.$(STATUS_SLOT).$("button=停止");
  await stop.waitForDisplayed({ timeout });
  let last = "";
  await browser.waitUntil(
    async () => {
      const place = JSON.stringify(await stop.getLocation());
      const steady = place === last;
      last = place;
      return steady;
    },
    { timeout, interval: 300, timeoutMsg: "停止 in the status slot kept moving" },
  );
  return stop;
}

async function stopOffered(browser: Browser): Promise<boolean> {
  return browser.$(STATUS_SLOT).$("button=停止").isExisting();
}

async function statusSlotText(browser: Browser): Promise<string> {
  return browser.execute((s: string) => {
    const footer = document.querySelector(s);
    if (!footer) return "";
    return Array.from(footer.children)
      .filter((child) => !child.matches(".tsw-composer, .tsw-composer-chips, .tsw-upload-summary"))
      .map((child) => (child as HTMLElement).innerText)
      .join(" ");
  }, STATUS_SLOT);
}

describe("the chat while an agent works, in the real program", () => {
  const app = useAppOnResetService();

  it("shows a streaming research reply's work as it arrives: open, counting, progress and tools", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "research", eventDelayMs: 700 });
    // From the send to the run's end the reply that counts its time always has its 停止.
    await watchPage(browser, ["runningWithoutStop"]);
    await ask(browser, "研究两组随访数据的差异");

    const toggle = await shown(browser, `${REPLY} ${PROCESS_TOGGLE}`, 30_000);
    await browser.waitUntil(async () => (await toggle.getAttribute("aria-expanded")) === "true", {
      timeout: 15_000,
      timeoutMsg: "the streaming reply's process never opened",
    });
    await browser.waitUntil(async () => /^已运行 \d+秒/.test(await toggle.getText()), {
      timeout: 15_000,
      timeoutMsg: "the streaming reply never counted its running time",
    });
    const firstLabel = await toggle.getText();
    await browser.waitUntil(async () => (await toggle.getText()) !== firstLabel, { timeout: 5_000 });
    await stillRunning();

    // Each progress entry and tool shows in the reply as it arrives.
    const entries = `${REPLY} .agent-progress-list > li`;
    await browser.waitUntil(async () => (await count(browser, entries)) >= 1, { timeout: 15_000 });
    const seenEntries = await count(browser, entries);
    await browser.waitUntil(async () => (await count(browser, `${REPLY} .agent-tools-summary`)) >= 1, {
      timeout: 15_000,
      timeoutMsg: "the streaming reply never showed its tools",
    });
    expect(await (await browser.$(`${REPLY} .agent-tools-summary`)).getText()).toMatch(/项执行中|项已返回/);
    await browser.waitUntil(async () => (await count(browser, entries)) > seenEntries, { timeout: 20_000 });
    await stillRunning();

    // The status slot names a research run.
    const slot = await statusSlotText(browser);
    expect(slot).toMatch(/研究进行中|正在处理任务/);
    expect(slot).not.toContain("任务进行中");
    expect(slot).toContain("停止");
    await saveShot(browser, "live-01-streaming-research");

    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "completed", { timeout: 60_000 });
    await browser.waitUntil(async () => (await toggle.getAttribute("aria-expanded")) === "false", {
      timeout: 20_000,
      timeoutMsg: "the process stayed open after the run ended",
    });
    expect(await watchHits(browser)).toEqual({});
    await saveShot(browser, "live-02-research-finished");
  }, 180_000);

  it("names a streaming research run in the status slot from its first event, before any progress", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    // Held right after "run.started": what names the run can only come from the run's start.
    await control("run-script", { kind: "research", stallAfterEvents: 1, eventDelayMs: 100 });
    await watchPage(browser, ["researchCalledTask", "runningWithoutStop"]);
    await ask(browser, "一项刚开始的研究");
    await stopInSlot(browser, 30_000);
    await browser.waitUntil(async () => (await statusSlotText(browser)).includes("研究进行中"), {
      timeout: 20_000,
      timeoutMsg: "the slot never named the held run a research",
    });
    expect(await count(browser, `${REPLY} .agent-progress-list > li`)).toBe(0);
    await stillRunning();
    await saveShot(browser, "live-00-research-named");

    await control("resume-runs");
    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "completed", { timeout: 60_000 });
    await browser.waitUntil(async () => !(await stopOffered(browser)), { timeout: 20_000 });
    expect(await watchHits(browser)).toEqual({});
  }, 180_000);

  it("offers 停止 after switching away and back while a run streams, and a stop shows calmly", async () => {
    const { browser } = app.current;
    const other = await sendAsDemo({ content: "另一个对话", script: { eventDelayMs: 0 } });
    await runEnded(other.runId);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "research", stallAfterEvents: 8, eventDelayMs: 300 });
    await ask(browser, "一个会停住的研究");
    await stopInSlot(browser, 30_000);

    await openConversation(browser, "另一个对话");
    await openConversation(browser, "新对话");
    const stop = await stopInSlot(browser, 15_000);
    const slot = await statusSlotText(browser);
    // Not the interpreting indicator (the run's own status text may say "正在理解研究问题").
    expect(slot).not.toMatch(/正在理解需求|正在理解你的需求/);
    await stillRunning();
    await saveShot(browser, "live-03-back-with-stop");

    await watchPage(browser, ["submitting", "lastResultIssue"]);
    await stop.click();
    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "cancelled", { timeout: 20_000 });
    await textShown(browser, "生成已停止");
    await browser.waitUntil(async () => !(await stopOffered(browser)), {
      timeout: 15_000,
    });
    // The stopped card is in view, the finished panel shows no live step, and nothing reads as a failure.
    const card = await browser.$(".message-list").$("strong=生成已停止");
    await card.waitForDisplayed({ timeout: 10_000 });
    await browser.waitUntil(
      async () =>
        browser.execute(
          (element: HTMLElement) => {
            const canvas = element.closest(".tsw-conversation-canvas")!;
            const box = element.getBoundingClientRect();
            const view = canvas.getBoundingClientRect();
            return box.top >= view.top && box.bottom <= view.bottom;
          },
          card as unknown as HTMLElement,
        ),
      { timeout: 10_000, timeoutMsg: "the stopped card is not in view" },
    );
    expect(await statusSlotText(browser)).not.toMatch(/正在整理最终回复|正在执行|正在分析/);
    const { requests } = await serviceState();
    expect(requests.at(-1)!.status).toBe("cancelled");
    expect(await watchHits(browser)).toEqual({});
    await saveShot(browser, "live-04-stopped");
  }, 180_000);

  it("keeps a background reply growing after switching away and back while its run goes on", async () => {
    const { browser } = app.current;
    const other = await sendAsDemo({ content: "别处的对话", script: { eventDelayMs: 0 } });
    await runEnded(other.runId);
    // Held after five of its pieces, so the reply is mid-way however long the way to it takes.
    await sendAsDemo({
      content: "后台回答：分段写出",
      script: { kind: "assistant", deltas: 60, eventDelayMs: 1_000, stallAfterEvents: 8 },
    });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "后台回答");
    const replyText = () =>
      browser.execute((s: string) => document.querySelector<HTMLElement>(s)?.innerText ?? "", REPLY);
    await browser.waitUntil(async () => (await replyText()).includes("第5段"), { timeout: 20_000 });

    await openConversation(browser, "别处的对话");
    await openConversation(browser, "后台回答");
    await browser.waitUntil(async () => (await replyText()).includes("第5段"), { timeout: 20_000 });
    expect(await replyText()).not.toContain("第6段");
    await control("resume-runs");
    // The followed reply goes on growing in the window while the service still writes it.
    await browser.waitUntil(async () => (await replyText()).includes("第8段"), { timeout: 20_000 });
    await stillRunning();
    await saveShot(browser, "live-05-back-and-growing");
  }, 120_000);

  it("shows the question once while 重新生成 runs, and no flash of the finished panel or of 正在提交任务", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const question = "先停下再重新生成的研究";
    await control("run-script", { kind: "research", stallAfterEvents: 5, eventDelayMs: 100 });
    await ask(browser, question);
    const stop = await stopInSlot(browser, 30_000);
    await stop.click();
    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "cancelled", { timeout: 20_000 });
    // The reply's own button: the question's title in the sidebar also holds "重新生成".
    const regenerate = await shown(browser, "button.agent-regenerate", 20_000);

    // The new run is held part-way, so what it shows meanwhile is seen while it runs, however busy the machine.
    await control("run-script", { kind: "research", stallAfterEvents: 8, eventDelayMs: 100 });
    await watchPage(browser, ["questionTwice", "finishedWithStop"], { question });
    await regenerate.waitForClickable({ timeout: 20_000 });
    await regenerate.click();
    await browser
      .waitUntil(async () => (await runStatuses()).length === 2, { timeout: 20_000 })
      .catch(async () => {
        const body = (await browser.$("body").getText()).replace(/\s+/g, " ");
        throw new Error(
          `重新生成 started no run; the window showed: ${body}; service: ${JSON.stringify(await serviceState())}`,
        );
      });
    await stopInSlot(browser, 20_000);
    await browser.waitUntil(async () => (await count(browser, `${REPLY} .agent-progress-list > li`)) >= 1, {
      timeout: 20_000,
    });
    await stillRunning();
    expect(await watchHits(browser)).toEqual({});
    await saveShot(browser, "live-05-regenerating");

    // From the followed run to its end: the question once, no finished panel with 停止, no 正在提交任务.
    await watchPage(browser, ["questionTwice", "finishedWithStop", "submitting", "runningWithoutStop"], { question });
    await control("resume-runs");
    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "completed", { timeout: 60_000 });
    await researchReportShown(browser);
    await browser.waitUntil(async () => !(await stopOffered(browser)), {
      timeout: 20_000,
    });
    // Let the end of the run settle in the page before reading what the watch caught.
    await browser.pause(1_500);
    expect(await watchHits(browser)).toEqual({});
    const questions = await browser.$$('.message-list [data-side="user"]');
    expect(questions.length).toBe(1);
    await saveShot(browser, "live-06-regenerated");
  }, 180_000);

  it("gives the status slot to a paper being written: its stage shows and 任务已完成 never does", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "research", eventDelayMs: 5 });
    await ask(browser, "研究肠道菌群与抑郁的关联");
    await browser.waitUntil(async () => (await runStatuses()).at(-1) === "completed", { timeout: 60_000 });
    await headingShows(browser, /任务已完成/, 30_000);

    await control("paper-script", { stepDelayMs: 600 });
    await startPaperFromDialog(browser, "肠道菌群与抑郁的队列研究");
    await headingShows(browser, /提纲中|整理材料|写作中|校对中|导出中/, 30_000);
    // From the job's first stage to its end the slot is the paper's.
    await watchPage(browser, ["finishedInStatus"]);
    await saveShot(browser, "live-07-paper-writing");
    const seen = new Set<string>();
    await browser.waitUntil(
      async () => {
        const heading = await panelHeading(browser);
        seen.add(heading);
        return /论文已生成/.test(heading);
      },
      { timeout: 120_000, interval: 200 },
    );
    const hits = await watchHits(browser);
    // "论文已生成" ends the job; until then nothing in the slot called it finished.
    expect(hits.finishedInStatus ?? "").not.toMatch(/任务已完成/);
    expect([...seen].some((heading) => /任务已完成/.test(heading))).toBe(false);
    await saveShot(browser, "live-08-paper-done");
  }, 240_000);

  it("shows a restored conversation loading at restart, never the home screen under its title", async () => {
    let browser = app.current.browser;
    const sent = await sendAsDemo({ content: "重启后恢复的对话", script: { eventDelayMs: 0 } });
    await runEnded(sent.runId);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "重启后恢复的对话");
    const input = await shown(browser, "textarea[data-onboarding-target=input]");
    await input.click();
    await browser.keys(Array.from("未发送的草稿"));
    await browser.waitUntil(async () => (await input.getValue()) === "未发送的草稿");
    await browser.pause(500);

    // The conversation's read is held a while at the next start, so its loading state can be seen (long enough
    // for a loaded machine's WebDriver round trips after the title shows).
    await control("faults", {
      method: "GET",
      path: `/api/conversations/${sent.conversationId}`,
      delayMs: 15_000,
      count: 3,
    });
    const { dataHome } = app.current;
    // Ended as a logout ends it: the driver's own close may cut off the page's last storage writes.
    await app.current.quit();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await watchPage(browser, ["welcomeUnderConversation"]);
    await shown(browser, "h1.tsw-header-title=重启后恢复的对话", 30_000);
    await saveShot(browser, "live-09-restart-loading");
    await browser.pause(1_000);
    expect(await watchHits(browser)).toEqual({});
    await shown(browser, "p.tsw-conversation-loading", 10_000);
    await textShown(browser, "这里是本地服务的模拟回复", 60_000);
    expect(await (await shown(browser, "textarea[data-onboarding-target=input]")).getValue()).toBe("未发送的草稿");
    expect(await watchHits(browser)).toEqual({});
    await saveShot(browser, "live-10-restart-restored");
  }, 180_000);
});
