import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage, type Browser } from "../harness/app";
import { saveShot } from "../harness/chat";
import { useApp } from "../harness/fixture";
import { control } from "../harness/service";
import { serviceOrigin } from "../harness/paths";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

interface RequestState {
  request_id: string;
  status: string;
  revision: number;
  task_id: string | null;
  reads: number;
}

async function serviceState(): Promise<{ requests: RequestState[]; runs: { run_id: string; status: string }[] }> {
  return (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as never;
}

async function ask(browser: Browser, text: string) {
  const input = await shown(browser, "textarea[data-onboarding-target=input]");
  await input.setValue(text);
  await (await shown(browser, "button[aria-label=发送]")).click();
}

async function textShown(browser: Browser, text: string, timeout = 20_000) {
  await browser.waitUntil(async () => (await browser.$("body").getText()).includes(text), { timeout, timeoutMsg: `never showed ${text}` });
}

describe("clarification requests in the real program", () => {
  const app = useApp();
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });

  it("asks, answers a question, survives a failed send and runs the reply to the end", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { interpretingReads: 1, question: "选择哪种分析？", options: ["A", "B"] });
    await control("run-script", { mode: "stream", eventDelayMs: 40, deltaCount: 30 });

    await ask(browser, "比较两组的差异");
    await textShown(browser, "正在理解你的需求…");
    await saveShot(browser, "request-interpreting");
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "选择哪种分析？");
    await (await card.$("button*=B")).click();
    await saveShot(browser, "request-question");

    await control("faults", { method: "POST", path: "re:^/api/conversations/\\d+/messages$", status: 503 });
    await (await card.$("button=发送")).click();
    const ready = await shown(browser, 'section[aria-label="需求确认"]');
    await browser.waitUntil(async () => (await ready.$("[role=alert]").isExisting()), { timeout: 20_000 });
    await saveShot(browser, "request-send-failed");
    await (await ready.$("button*=继续执行")).click();

    await shown(browser, "button=停止");
    await saveShot(browser, "request-streaming");
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 30_000 });
    await saveShot(browser, "request-completed");
    const state = await serviceState();
    expect(state.requests.map((r) => r.status)).toEqual(["completed"]);
    expect(state.runs).toHaveLength(1);
    expect(state.runs[0]!.status).toBe("completed");
  });

  it("keeps a refused question in the composer with the rejection, and 关闭 clears it", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { rejectWith: { status: 402, message: "积分不足" } });
    await ask(browser, "被拒绝的问题");
    await textShown(browser, "请求未受理，输入已保留：积分不足");
    expect(await browser.$("textarea[data-onboarding-target=input]").getValue()).toBe("被拒绝的问题");
    await saveShot(browser, "request-rejected");
    await (await browser.$(".composer-operation-issue").$("button=关闭")).click();
    await browser.waitUntil(async () => !(await browser.$(".composer-operation-issue").isExisting()), { timeout: 10_000 });
  });

  it("keeps an unconfirmed send and resumes it with the same key", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("faults", { method: "POST", path: "re:^/api/conversations/\\d+/requests$", status: 503 });
    await control("faults", { method: "GET", path: "re:^/api/conversations/\\d+/requests/[^/]+$", status: 503 });
    await ask(browser, "未确认的问题");
    await textShown(browser, "提交结果尚未确认");
    await textShown(browser, "发送状态尚未确认，输入已保留；再次发送将沿原请求恢复，不会重复创建任务。");
    expect(await browser.$("textarea[data-onboarding-target=input]").getValue()).toBe("未确认的问题");
    await saveShot(browser, "request-unconfirmed");
    await (await shown(browser, "button[aria-label=发送]")).click();
    await browser.waitUntil(async () => (await serviceState()).runs.length === 1 && (await serviceState()).runs[0]!.status === "completed", { timeout: 30_000 });
    const state = await serviceState();
    expect(state.requests).toHaveLength(1);
  });
});
