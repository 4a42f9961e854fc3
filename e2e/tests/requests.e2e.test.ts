import { describe, expect, it } from "vitest";

import { composerValue, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { api, ask, serviceState, textShown } from "../harness/requests";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const MESSAGES = "re:^/api/conversations/\\d+/messages$";

describe("clarification requests in the real program", () => {
  const app = useAppOnResetService();

  it("asks, answers a question, survives a failed send and runs the reply to the end", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("request-script", { interpretingReads: 1, question: "选择哪种分析？", options: ["A", "B"] });
    await control("run-script", { mode: "stream", eventDelayMs: 40, deltas: 30 });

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
    await browser.waitUntil(async () => await ready.$("[role=alert]").isExisting(), { timeout: 20_000 });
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
    await browser.waitUntil(async () => !(await browser.$(".composer-operation-issue").isExisting()), {
      timeout: 10_000,
    });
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
    await browser.waitUntil(
      async () => (await serviceState()).runs.length === 1 && (await serviceState()).runs[0]!.status === "completed",
      { timeout: 30_000 },
    );
    const state = await serviceState();
    expect(state.requests).toHaveLength(1);
    // The resend went through: the earlier submission's result no longer stands above the composer.
    await browser.waitUntil(async () => !(await browser.$(".composer-operation-issue").isExisting()), {
      timeout: 20_000,
      timeoutMsg: "the unconfirmed send's result stayed after the resend went through",
    });
  });

  it("gives a question whose message post is never answered back to the composer, and sends it again under its request", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await control("run-script", { kind: "assistant", eventDelayMs: 0 });
    await control("faults", { method: "POST", path: MESSAGES, hold: true });
    await ask(browser, "没有答复的消息");
    await browser.waitUntil(async () => (await serviceState()).held === 1, { timeout: 20_000 });
    await textShown(browser, "正在发送请求");

    // Past the program's bound the outcome is unknown: the question is back, and the conversation free.
    await textShown(browser, "提交结果尚未确认", 120_000);
    await textShown(browser, "发送状态尚未确认，输入已保留；再次发送将沿原请求恢复，不会重复创建任务。");
    expect(await composerValue(browser)).toBe("没有答复的消息");
    const send = await shown(browser, "button[aria-label=发送]");
    await send.waitForEnabled({ timeout: 10_000, timeoutMsg: "发送 stayed disabled after the unanswered post" });
    expect(await browser.$("footer.tsw-composer-wrap").$("button=停止").isExisting()).toBe(false);
    expect(await browser.$("body").getText()).not.toContain("正在发送请求");
    await saveShot(browser, "request-post-unanswered");

    await send.click();
    await browser.waitUntil(
      async () => (await serviceState()).runs.length === 1 && (await serviceState()).runs[0]!.status === "completed",
      { timeout: 30_000, timeoutMsg: "the question sent again never ran" },
    );
    expect((await serviceState()).requests).toHaveLength(1);
    await browser.waitUntil(async () => (await composerValue(browser)) === "", {
      timeout: 20_000,
      timeoutMsg: "the question stayed in the composer after it was sent again",
    });
    await browser.waitUntil(async () => !(await browser.$(".composer-operation-issue").isExisting()), {
      timeout: 20_000,
      timeoutMsg: "the unknown outcome stayed after the question went through",
    });
  }, 240_000);

  it("leaves a ready request found on opening for 继续执行, and 取消此请求 ends it and frees the composer", async () => {
    const { browser } = app.current;
    const login = await api("/api/auth/login", null, { username: "demo", password: "demo-pass" });
    const token = login.access_token as string;
    const conversation = await api("/api/conversations", token, { title: "未执行的请求", source: "clinical" });
    await api(`/api/conversations/${conversation.id}/requests`, token, {
      content: "留待确认的问题",
      attachments: [],
      skill_codes: [],
      request_key: "e2e-ready",
    });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const list = await shown(browser, 'nav[aria-label="对话列表"]');
    await (await list.$("button*=未执行的请求")).click();
    const card = await shown(browser, 'section[aria-label="需求确认"]');
    await textShown(browser, "留待确认的问题");
    await saveShot(browser, "request-ready-on-open");
    expect((await serviceState()).runs).toHaveLength(0);
    await (await card.$("button*=取消此请求")).click();
    await browser.waitUntil(
      async () => (await serviceState()).requests.some((r) => r.request_id === "e2e-ready" && r.status === "cancelled"),
      { timeout: 20_000 },
    );
    const input = await shown(browser, "textarea[data-onboarding-target=input]");
    await browser.waitUntil(async () => await input.isEnabled(), { timeout: 10_000 });
    expect((await serviceState()).runs).toHaveLength(0);
  });
});
