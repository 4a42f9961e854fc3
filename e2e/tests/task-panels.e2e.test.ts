// The task panel above the composer for an image task and for a task that works through a plan, while
// the run goes and after it ends.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { runEnded, saveShot, typeIntoComposer } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { headingShows, PANEL } from "../harness/papers";
import { serviceState } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

async function send(browser: Browser) {
  const button = await shown(browser, "button[aria-label=发送]");
  await button.waitForEnabled({ timeout: 10_000 });
  await button.click();
}

/** The run the stand-in started last, once there is one. */
async function startedRun(): Promise<string> {
  let runId: string | undefined;
  const deadline = Date.now() + 30_000;
  while (runId === undefined && Date.now() < deadline) {
    runId = (await serviceState()).runs.at(-1)?.run_id;
    if (runId === undefined) await new Promise((resolve) => setTimeout(resolve, 200));
  }
  if (runId === undefined) throw new Error("no run started");
  return runId;
}

/**
 * The task panel's steps as "label state" lines, with the panel opened. Only the body's own list: the closed
 * 执行记录 holds the plan once more when the run's records are read, and the driver reads closed text too.
 */
async function panelSteps(browser: Browser): Promise<string[]> {
  const toggle = browser.$(`${PANEL} .task-panel-toggle`);
  if ((await toggle.getAttribute("aria-expanded")) === "false") await toggle.click();
  return browser
    .$(PANEL)
    .$$(".task-panel-body > .task-panel-steps .task-panel-step-title")
    .map(async (step) => (await step.getText()).replace(/\s+/g, " "));
}

describe("task panels of runs", () => {
  const app = useAppOnResetService();

  it("shows an image task while it is drawn and once it is done", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, ".composer-skill-trigger")).click();
    await (await shown(browser, '[role="option"]*=科研插画')).click();
    await typeIntoComposer(browser, "画一张肠脑轴机制示意图");
    await control("run-script", { mode: "stream", eventDelayMs: 400 });
    await send(browser);
    await headingShows(browser, /^正在生成图片 /, 30_000);
    await saveShot(browser, "task-panel-image-running");
    await runEnded(await startedRun());
    await headingShows(browser, /图片已生成/, 30_000);
    expect(await panelSteps(browser)).toEqual([]);
    await saveShot(browser, "task-panel-image-done");
  }, 120_000);

  it("shows a task's plan steps as they are worked through and all done at the end", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await typeIntoComposer(browser, "研究益生菌对焦虑评分的影响");
    // The run holds after the plan's second revision (its first step done, the others not), so a slow
    // machine still sees the plan while it is worked through; then it goes on to its end.
    await control("run-script", { mode: "stream", kind: "research", eventDelayMs: 300, stallAfterEvents: 8 });
    await send(browser);
    await headingShows(browser, /正在处理任务/, 60_000);
    const running = await panelSteps(browser);
    expect(running.length).toBeGreaterThan(1);
    expect(running.every((step) => step.endsWith("已完成"))).toBe(false);
    await saveShot(browser, "task-panel-operations-running");
    await control("resume-runs");
    await runEnded(await startedRun());
    await headingShows(browser, /任务已完成/, 30_000);
    // The research plan's own steps, each done.
    expect(await panelSteps(browser)).toEqual([
      "明确研究问题与数据 已完成",
      "运行统计分析 已完成",
      "整理结论与局限 已完成",
    ]);
    await saveShot(browser, "task-panel-operations-done");
  }, 120_000);
});
