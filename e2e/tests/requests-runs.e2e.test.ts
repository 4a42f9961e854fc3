// Runs started from clarification requests, in the real program: stopping and regenerating, broken
// streams, a lost prepare answer, a failed poll read, and results held back for points.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { ask, researchReportShown, serviceState, textShown } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const ISSUE = ".composer-operation-issue";

async function deliveryChecks(): Promise<number> {
  return (await receipts()).filter((r) => r.method === "POST" && /\/tasks\/[^/]+\/delivery$/.test(r.path)).length;
}

/** Waits until the stand-in's runs have the given statuses, in order. */
async function runsEnded(statuses: string[], timeout = 60_000) {
  await browserless(async () => {
    const runs = (await serviceState()).runs.map((run) => run.status);
    return JSON.stringify(runs) === JSON.stringify(statuses);
  }, timeout);
}

async function browserless(condition: () => Promise<boolean>, timeout: number) {
  const deadline = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`condition not met; service: ${JSON.stringify(await serviceState())}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

/** Lets several poll periods of the page pass, measured by a run of the stand-in's own. */
async function whileTheStandInRunsSomethingElse() {
  const { runId } = await sendAsDemo({ content: "计时用的回复", script: { eventDelayMs: 700 } });
  await runEnded(runId);
}

async function assistantRows(browser: Browser) {
  return browser.$$('.message-list [data-side="assistant"]');
}

describe("runs of clarification requests in the real program", () => {
  const app = useAppOnResetService();

  it("holds a research result for points and shows it after a top-up, by the timer and at once on focus", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);

    await control("wallet", { balance: 1 });
    await control("run-script", { kind: "research", eventDelayMs: 20 });
    await ask(browser, "研究两组数据的差异");
    await textShown(browser, "结果已生成，余额不足，充值后可查看。", 60_000);
    const card = await shown(browser, "section.agent-result-delivery");
    // The card checks at once; the service refuses while the balance is short, and the card says so.
    await browser.waitUntil(async () => await card.$("[role=alert]").isExisting(), { timeout: 20_000 });
    expect(await card.$("button=去充值").isExisting()).toBe(true);
    await saveShot(browser, "delivery-held");

    await control("wallet", { balance: 100 });
    await researchReportShown(browser, 15_000);
    expect(await browser.$("section.agent-result-delivery").isExisting()).toBe(false);
    await saveShot(browser, "delivery-released");

    // A second held result in the same conversation: the window's focus checks without waiting for the timer.
    await control("wallet", { balance: 1 });
    await control("run-script", { kind: "research", eventDelayMs: 20 });
    await ask(browser, "再研究一次这组数据");
    const second = await shown(browser, "section.agent-result-delivery", 60_000);
    await browser.waitUntil(async () => await second.$("[role=alert]").isExisting(), { timeout: 20_000 });
    const refused = Date.now();
    const checksBefore = await deliveryChecks();
    await control("wallet", { balance: 100 });
    await browser.execute(() => window.dispatchEvent(new Event("focus")));
    await browser.waitUntil(async () => !(await browser.$("section.agent-result-delivery").isExisting()), {
      timeout: 20_000,
    });
    // One check handed it over, well before the next timer tick (10 s after the refused one).
    expect(Date.now() - refused).toBeLessThan(8_000);
    expect(await deliveryChecks()).toBe(checksBefore + 1);
    expect((await assistantRows(browser)).length).toBe(2);
  });

  it("stops a stalled run, then 重新生成 runs a new request for the stopped task to the end", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "assistant", stallAfterEvents: 4, eventDelayMs: 40 });
    // The stop request is held a moment, so its in-between state can be seen.
    await control("faults", { method: "POST", path: "re:^/api/runs/[^/]+/cancel$", delayMs: 4_000 });
    await ask(browser, "一个会停住的回复");
    const stop = await shown(browser, "button=停止", 30_000);
    await saveShot(browser, "stop-stalled");
    await stop.click();
    await shown(browser, "button=正在停止…", 10_000);
    await saveShot(browser, "stop-stopping");
    await runsEnded(["cancelled"]);
    await textShown(browser, "生成已停止");
    const regenerate = await shown(browser, "button.agent-regenerate");
    await saveShot(browser, "stop-stopped");
    await regenerate.click();

    await runsEnded(["cancelled", "completed"]);
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 30_000 });
    await textShown(browser, "这里是本地服务的模拟回复");
    await saveShot(browser, "stop-regenerated");
    const { requests } = await serviceState();
    // A stopped run's request ends cancelled, as the service ends it.
    expect(requests.map((r) => r.status)).toEqual(["cancelled", "completed"]);
    expect(requests[1]!.retry_of_task_id).toBe(requests[0]!.task_id);
    expect(await browser.$(ISSUE).isExisting()).toBe(false);
  });

  it("completes the reply whole after a broken stream and after a malformed frame, with no error left", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const first = "第一段完整的回复：甲乙丙丁戊己庚辛壬癸，到此为止。";
    await control("run-script", { kind: "assistant", breakAfterEvents: 3, eventDelayMs: 40, answer: first });
    await ask(browser, "断开的连接");
    await runsEnded(["completed"]);
    await textShown(browser, first);

    const second = "第二段完整的回复：子丑寅卯辰巳午未申酉戌亥，到此为止。";
    await control("run-script", { kind: "assistant", invalidUtf8: true, eventDelayMs: 40, answer: second });
    await ask(browser, "坏掉的字节");
    await runsEnded(["completed", "completed"]);
    await textShown(browser, second);
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 30_000 });
    expect(await browser.$(ISSUE).isExisting()).toBe(false);
    expect(await browser.$('.message-list [role="alert"]').isExisting()).toBe(false);
    const rows = await assistantRows(browser);
    expect(await rows[0]!.getText()).toContain(first);
    expect(await rows[1]!.getText()).toContain(second);
  });

  it("starts the run when the prepare's answer is lost after the service took it", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("faults", { method: "POST", path: "re:^/api/conversations/\\d+/requests$", status: 0, after: true });
    await ask(browser, "答复丢失的问题");
    await runsEnded(["completed"]);
    await textShown(browser, "这里是本地服务的模拟回复");
    const { requests } = await serviceState();
    expect(requests.map((r) => r.status)).toEqual(["completed"]);
    expect(await browser.$(ISSUE).isExisting()).toBe(false);
  });

  it("shows a failed poll read, then the question, with the error gone", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { interpretingReads: 1, question: "选择哪种分析？", options: ["A", "B"] });
    await control("faults", { method: "GET", path: "re:^/api/conversations/\\d+/requests/[^/]+$", status: 503 });
    await ask(browser, "读取失败一次");
    await textShown(browser, "injected fault 503");
    await saveShot(browser, "poll-read-failed");
    await shown(browser, 'section[aria-label="需求确认"]', 20_000);
    await textShown(browser, "选择哪种分析？");
    expect(await browser.$(ISSUE).isExisting()).toBe(false);
  });

  it("stops reading an interpreting request after a conversation switch and after sign-out", async () => {
    const { browser } = app.current;
    const other = await sendAsDemo({ content: "另一个对话", script: { eventDelayMs: 0 } });
    await runEnded(other.runId);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { interpretingReads: 10_000 });
    await ask(browser, "一直在理解的问题");
    await textShown(browser, "正在理解你的需求…");
    const interpreting = async () => (await serviceState()).requests.find((r) => r.status === "interpreting")!;
    await browserless(async () => (await interpreting())?.reads >= 2, 20_000);

    await openConversation(browser, "另一个对话");
    const atSwitch = (await interpreting()).reads;
    await whileTheStandInRunsSomethingElse();
    // At most the one read already out when the switch came.
    expect((await interpreting()).reads).toBeLessThanOrEqual(atSwitch + 1);

    // Back to it: the reads go on; after sign-out they stop again.
    await openConversation(browser, "新对话");
    const resumed = (await interpreting()).reads;
    await browserless(async () => (await interpreting()).reads > resumed + 1, 20_000);
    await browser.$(".account-trigger").click();
    await (await shown(browser, 'button[role="menuitem"]=退出登录')).click();
    await shown(browser, "h1=登录本地工作台");
    const atSignOut = (await interpreting()).reads;
    await whileTheStandInRunsSomethingElse();
    expect((await interpreting()).reads).toBeLessThanOrEqual(atSignOut + 1);
  });
});
