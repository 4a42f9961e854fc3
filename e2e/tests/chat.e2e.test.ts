import { describe, expect, it } from "vitest";

import { clickInCanvas, openConversation, patchMessage, runEnded, saveShot, sendAsDemo } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const LINKS =
  "## 结论\n\n详见[来源](https://example.org/a)与[报告](report.md)，以及[点我](javascript:alert(1))。\n\n<b>原样</b>";

describe("chat replies in the real program", () => {
  const app = useAppOnResetService();

  it("shows a finished research reply with its process, notice, actions and safe links", async () => {
    const { runId } = await sendAsDemo({
      content: "研究问题一：两组差异",
      script: { kind: "research", eventDelayMs: 5, answer: LINKS },
    });
    await runEnded(runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "研究问题一");

    const toggle = await shown(browser, 'section[aria-label="任务过程"] button');
    expect(await toggle.getText()).toMatch(/^用时 \d+秒/);
    expect(await toggle.getAttribute("aria-expanded")).toBe("false");
    expect(await (await shown(browser, '.agent-error-card[data-tone="warning"]')).getText()).toContain("结果需复核");
    expect(await browser.$("h2=结论").isExisting()).toBe(true);
    expect(await browser.$(".agent-markdown b").isExisting()).toBe(false);
    expect(await browser.$(".agent-markdown").getText()).toContain("<b>原样</b>");

    await toggle.click();
    await shown(browser, "p=本次任务已完成。");
    expect(await (await shown(browser, ".agent-tools-summary")).getText()).toBe("3 项已返回");
    await (await shown(browser, "summary=查看本次研究计划与结果")).click();
    const steps = await browser.$$(".agent-research-plan li").map((step) => step.getText());
    expect(steps.length).toBe(3);
    for (const step of steps) expect(step).toContain("已完成");
    await saveShot(browser, "research-reply-open");

    // Relative and script links are plain text; a web address goes to the default browser.
    expect(await browser.$("a=报告").isExisting()).toBe(false);
    expect(await browser.$("span=报告").isExisting()).toBe(true);
    expect(await browser.$("a=点我").isExisting()).toBe(false);
    await browser.execute(() => {
      (window as unknown as { __stay: number }).__stay = 42;
    });
    await clickInCanvas(browser, "a=来源");
    await browser.waitUntil(() => app.current.defaultBrowser.openedUrls().includes("https://example.org/a"), {
      timeout: 15_000,
    });
    expect(await browser.getUrl()).toMatch(/^tessary:\/\/localhost\//);
    expect(await browser.execute(() => (window as unknown as { __stay?: number }).__stay)).toBe(42);

    await clickInCanvas(browser, "button=做敏感性分析");
    expect(await browser.$("textarea[data-onboarding-target=input]").getValue()).toBe(
      "请在排除缺失值后重复分析，作为敏感性分析。",
    );
    // The suggestion only fills the composer: nothing is sent until the user sends it.
    expect(await browser.$("button[aria-label=发送]").isEnabled()).toBe(true);
    await saveShot(browser, "research-reply-action");
  });

  it("follows a slow background run opened mid-way and stops it", async () => {
    // Held after its first progress entry, so it is still running however long the way to it takes.
    await sendAsDemo({
      content: "慢速研究：随访数据",
      script: { kind: "research", eventDelayMs: 2_000, stallAfterEvents: 4 },
    });
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "慢速研究");

    // A followed run's task panel stands in the composer's status slot, with its stop action.
    const panel = await shown(browser, ".tsw-composer-wrap > section.task-panel");
    // "任务排队中" until the run's first event (a program that opens fast gets there first), "研究进行中"
    // until the run records its plan steps, then "正在处理任务" over those steps.
    expect(await panel.getText()).toMatch(/任务排队中|研究进行中|正在处理任务/);
    await browser.waitUntil(async () => /研究进行中|正在处理任务/.test(await panel.getText()), { timeout: 15_000 });
    const label = await shown(browser, 'section[aria-label="任务过程"] button');
    await browser.waitUntil(async () => /^已运行 \d+秒/.test(await label.getText()), { timeout: 15_000 });
    const first = await label.getText();
    await browser.waitUntil(async () => (await label.getText()) !== first, { timeout: 5_000 });
    await browser.waitUntil(async () => ((await browser.$$(".agent-progress-list > li").length) as number) >= 1, {
      timeout: 15_000,
    });
    const entries = (await browser.$$(".agent-progress-list > li").length) as number;
    // Let go, the next entry shows as it arrives; the run has about 20 s left from there.
    await control("resume-runs");
    await browser.waitUntil(async () => ((await browser.$$(".agent-progress-list > li").length) as number) > entries, {
      timeout: 30_000,
    });
    await saveShot(browser, "slow-run-live");

    await (await panel.$("button=停止")).click();
    await shown(browser, "strong=生成已停止", 20_000);
    await browser.waitUntil(async () => !(await panel.$("button=停止").isExisting()), { timeout: 10_000 });
    await saveShot(browser, "slow-run-stopped");
  });

  it("shows timeout failures with the default reason and with the service's text", async () => {
    const plain = await sendAsDemo({
      content: "超时一",
      script: { kind: "assistant", eventDelayMs: 1, outcome: "failed", terminalReason: "agent_timeout" },
    });
    const told = await sendAsDemo({
      content: "超时二",
      script: {
        kind: "assistant",
        eventDelayMs: 1,
        outcome: "failed",
        terminalReason: "agent_timeout",
        errorMessage: "等待超过 30 分钟，已结束。",
      },
    });
    await runEnded(plain.runId);
    await runEnded(told.runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);

    await openConversation(browser, "超时一");
    let card = await shown(browser, ".agent-error-card[role=alert]");
    expect(await card.getText()).toContain("任务处理超时");
    expect(await card.getText()).toContain("本次任务超过最大等待时间，已按失败收口。");

    await openConversation(browser, "超时二");
    await browser.waitUntil(
      async () => (await browser.$(".agent-error-card[role=alert]").getText()).includes("等待超过 30 分钟，已结束。"),
      { timeout: 10_000 },
    );
    card = browser.$(".agent-error-card[role=alert]");
    expect(await card.getText()).toContain("任务处理超时");
    // The reply's text only repeats the failure, so it is not shown again.
    expect(await browser.$$(".agent-markdown").length).toBe(0);
    await saveShot(browser, "timeout-failure");
  });

  it("lists a clinical conversation's files and folds a question's fifth attachment", async () => {
    const attachments = [1, 2, 3, 4, 5].map((n) => ({
      filename: `病例-${n}.csv`,
      mimeType: "text/csv",
      text: `id,value\n${n},1`,
    }));
    const { runId } = await sendAsDemo({
      source: "clinical",
      content: "临床数据分析",
      attachments,
      script: { kind: "research", eventDelayMs: 1 },
    });
    await runEnded(runId);
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "临床数据分析");

    const trigger = await shown(browser, "button[aria-label='会话文件，共 6 个']");
    const toggle = await shown(browser, "button=展开其余 1 个附件");
    expect((await browser.$$(".tsw-question-attachment").length) as number).toBe(4);
    await toggle.click();
    expect((await browser.$$(".tsw-question-attachment").length) as number).toBe(5);
    expect(await browser.$("button=收起附件").isExisting()).toBe(true);

    await trigger.click();
    const shelf = await shown(browser, "div[role=dialog][aria-label=当前会话文件]");
    expect(await shelf.getText()).toContain("保留 30 天");
    expect(await shelf.$("section[aria-label='第 1 次生成的文件']").isExisting()).toBe(true);
    await saveShot(browser, "clinical-files");
  });

  it("keeps the rest working when records break their rules", async () => {
    const { conversationId, runId } = await sendAsDemo({
      content: "坏记录",
      script: { kind: "research", eventDelayMs: 1 },
    });
    await runEnded(runId);
    const detail = (await (await fetch(`http://127.0.0.1:18000/__control/state`)).json()) as {
      conversations: { id: number }[];
    };
    expect(detail.conversations.some((c) => c.id === conversationId)).toBe(true);
    // The reply is the second message of the conversation: the stand-in numbers messages in order.
    const messages = await messageIds(conversationId);
    await patchMessage({
      conversationId,
      messageId: messages[1]!,
      set: { structured_result: { version: "v9" }, artifacts: [{ id: "x" }] },
    });
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "坏记录");

    const card = await shown(browser, ".agent-error-card[role=alert]");
    expect(await card.getText()).toContain("回复协议无法解析");
    expect(await card.getText()).toContain("UNSUPPORTED_STRUCTURED_RESULT_VERSION");
    expect(await browser.$("p=坏记录").isExisting()).toBe(true);
    await (await shown(browser, "button[aria-label='会话文件，共 0 个']")).click();
    expect(await (await shown(browser, ".tsw-file-error")).getText()).toBe("会话文件协议无法解析（INVALID_ARTIFACT）");
    await saveShot(browser, "bad-records");
  });
});

async function messageIds(conversationId: number): Promise<number[]> {
  const login = (await (
    await fetch("http://127.0.0.1:18000/api/auth/login", {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ username: "demo", password: "demo-pass" }),
    })
  ).json()) as { access_token: string };
  const detail = (await (
    await fetch(`http://127.0.0.1:18000/api/conversations/${conversationId}`, {
      headers: { authorization: `Bearer ${login.access_token}` },
    })
  ).json()) as { messages: { id: number }[] };
  return detail.messages.map((message) => message.id);
}
