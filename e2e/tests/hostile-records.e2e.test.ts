// Hostile answers of the service, each a record the page must refuse without losing the window: the
// window is never blank, a Chinese message says what failed, and the rest of the program goes on working.
import { describe, expect, it } from "vitest";

import { launchApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { openConversation, runEnded, saveShot, sendAsDemo, typeIntoComposer } from "../harness/chat";
import { fixture, seedFiles, startPreview } from "../harness/conversationFiles";
import { useAppOnResetService } from "../harness/fixture";
import { ask, serviceState, textShown } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const HTML_PAGE = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";

/** Every later read of the path answers `body` (a JSON value, or a text sent as HTML). */
async function answerAlways(path: string, body: unknown) {
  const html = typeof body === "string";
  await control("faults", {
    method: "GET",
    path,
    status: 200,
    body,
    count: 1000,
    ...(html && { headers: { "content-type": "text/html; charset=utf-8" } }),
  });
}

async function conversationWithReply(title: string): Promise<number> {
  const sent = await sendAsDemo({ content: title, script: { kind: "assistant", eventDelayMs: 1 } });
  await runEnded(sent.runId);
  return sent.conversationId;
}

async function conversationRecord(id: number): Promise<Record<string, unknown>> {
  const login = await fetch("http://127.0.0.1:18000/api/auth/login", {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "demo", password: "demo-pass" }),
  }).then((r) => r.json() as Promise<{ access_token: string }>);
  return fetch(`http://127.0.0.1:18000/api/conversations/${id}`, {
    headers: { authorization: `Bearer ${login.access_token}` },
  }).then((r) => r.json() as Promise<Record<string, unknown>>);
}

/** The window shows something: the body has laid-out text and is not one empty root. */
async function expectWindowNotBlank(browser: Browser) {
  const text = await browser.execute(() => document.body.innerText.trim());
  expect(text.length).toBeGreaterThan(20);
}

async function signOut(browser: Browser) {
  await (await shown(browser, ".account-trigger")).click();
  const item = browser.$('div[role="menu"]').$("button*=退出登录");
  await item.waitForDisplayed();
  await item.click();
  await shown(browser, "h1=登录本地工作台");
}

async function openSection(browser: Browser, label: string) {
  const button = (await shown(browser, 'nav[aria-label="设置分类"]')).$(`button*=${label}`);
  await button.waitForDisplayed();
  await button.click();
}

describe("hostile records from the service", () => {
  const app = useAppOnResetService();

  it("keeps a conversation list with a title that is an object, and the user can sign out", async () => {
    const { browser } = app.current;
    const good = await conversationWithReply("完好的对话");
    const bad = await conversationWithReply("坏标题的对话");
    const list = [
      { id: bad, title: { text: "x" }, updated_at: "2026-01-02T00:00:00Z" },
      { id: good, title: "完好的对话", updated_at: "2026-01-01T00:00:00Z" },
    ];
    await answerAlways("/api/conversations", list);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "完好的对话");
    await textShown(browser, "完好的对话");
    await expectWindowNotBlank(browser);
    await signOut(browser);
  });

  it.each([
    ["a message whose content is an object", (r: Record<string, unknown>) => msg(r, { content: { text: 1 } })],
    ["a message whose attachments are an object", (r: Record<string, unknown>) => msg(r, { attachments: { a: 1 } })],
    ["a message whose attachments are a text", (r: Record<string, unknown>) => msg(r, { attachments: "a.pdf" })],
    ["a message whose id is a text", (r: Record<string, unknown>) => msg(r, { id: "7" })],
    ["a message with an unknown role", (r: Record<string, unknown>) => msg(r, { role: "system" })],
    ["a message with a garbage date", (r: Record<string, unknown>) => msg(r, { created_at: "昨天左右" })],
    ["a message whose presentation is an object", (r: Record<string, unknown>) => msg(r, { presentation: { a: 1 } })],
    ["a message whose skills are a text", (r: Record<string, unknown>) => msg(r, { selected_skills: "s" })],
    ["a run without an id", (r: Record<string, unknown>) => ({ ...r, runs: [{ run_id: "" }] })],
    ["an HTML page", () => HTML_PAGE],
  ])("shows %s as that conversation's error with 重试, and other conversations still open", async (_name, spoil) => {
    const { browser } = app.current;
    await conversationWithReply("完好的对话");
    const bad = await conversationWithReply("损坏的对话");
    await answerAlways(`/api/conversations/${bad}`, spoil(await conversationRecord(bad)));
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, 'nav[aria-label="对话列表"]')).$("button*=损坏的对话").click();

    const card = await shown(browser, 'section[aria-label="对话加载失败"]', 30_000);
    const text = await card.getText();
    expect(text).toContain("这个对话暂时无法打开");
    expect(text).toMatch(/加载对话详情失败：服务返回的(记录格式不正确|内容无法识别)/);
    expect(text).not.toMatch(/must be|JSON Parse|Unrecognized token/);
    await (await card.$("button=重试")).click();
    await shown(browser, 'section[aria-label="对话加载失败"]', 30_000);
    await expectWindowNotBlank(browser);

    await openConversation(browser, "完好的对话");
    await shown(browser, '.tsw-message-row[data-side="assistant"]');
    expect(await browser.$('section[aria-label="对话加载失败"]').isExisting()).toBe(false);
  });

  it.each([".", ".."])(
    "ends the follow of a run whose id is %j in Chinese, and the conversation takes the next question",
    async (runId) => {
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      // The run itself goes on in the service; only its id cannot go into a path.
      await control("run-script", { mode: "background", kind: "assistant", runId, eventDelayMs: 50 });
      await ask(browser, "编号不能用的任务");
      await textShown(browser, "后台运行状态同步失败", 30_000);
      const footer = browser.$("footer.tsw-composer-wrap");
      await browser.waitUntil(async () => !(await footer.$("button=停止").isExisting()), {
        timeout: 10_000,
        timeoutMsg: "停止 stayed after the follow had ended",
      });
      expect(await browser.$("body").getText()).not.toContain("正在发送请求");
      await expectWindowNotBlank(browser);
      await saveShot(browser, `hostile-run-id-${runId.length}`);

      await browser.waitUntil(async () => (await serviceState()).runs[0]?.status === "completed", {
        timeout: 30_000,
      });
      await control("run-script", { kind: "assistant", eventDelayMs: 0 });
      await ask(browser, "下一个问题");
      await browser.waitUntil(async () => (await serviceState()).runs.length === 2, {
        timeout: 30_000,
        timeoutMsg: "the conversation never took the next question",
      });
    },
    120_000,
  );

  it("never asks for another path than the file address the service gave, dot segments and all", async () => {
    const { browser } = app.current;
    const id = await conversationWithReply("文件地址可疑的对话");
    await seedFiles(id, [fixture("可疑地址.txt", "text/plain", Buffer.from("内容\n"))]);
    const record = await conversationRecord(id);
    const messages = record.messages as Record<string, unknown>[];
    const reply = messages[messages.length - 1]!;
    const [file] = reply.artifacts as Record<string, unknown>[];
    reply.artifacts = [{ ...file, preview_url: "/../../../x", download_url: "/%2e%2e/x" }];
    await answerAlways(`/api/conversations/${id}`, record);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "文件地址可疑的对话");
    await startPreview(browser, "可疑地址.txt");
    await textShown(browser, "服务给出的文件地址无效", 30_000);
    await saveShot(browser, "hostile-file-address");
    const paths = (await receipts()).map((receipt) => receipt.path);
    expect(paths.filter((path) => !path.startsWith("/api/"))).toEqual([]);
    await expectWindowNotBlank(browser);
  });

  it("never reopens at start a conversation whose last read failed", async () => {
    let browser = app.current.browser;
    await conversationWithReply("另一个对话");
    const bad = await conversationWithReply("草稿所在的对话");
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "草稿所在的对话");
    await typeIntoComposer(browser, "未发送的草稿");
    await openConversation(browser, "另一个对话");
    await answerAlways(`/api/conversations/${bad}`, msg(await conversationRecord(bad), { content: [1] }));
    await openConversation(browser, "草稿所在的对话");
    await shown(browser, 'section[aria-label="对话加载失败"]', 30_000);

    const { dataHome } = app.current;
    await app.current.close();
    app.current = await launchApp({ dataHome });
    browser = app.current.browser;
    await shown(browser, 'nav[aria-label="对话列表"]');
    await textShown(browser, "今天想探索什么？");
    expect(await browser.$('section[aria-label="对话加载失败"]').isExisting()).toBe(false);
  });

  it("says in Chinese that the conversation list could not be read when the service answers a page", async () => {
    const { browser } = app.current;
    await answerAlways("/api/conversations", HTML_PAGE);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await textShown(browser, "服务返回的内容无法识别");
    const body = await browser.$("body").getText();
    expect(body).not.toMatch(/JSON Parse|Unrecognized token/);
    await expectWindowNotBlank(browser);
    await signOut(browser);
  });

  it.each([
    ["the wallet answered as a page", "/api/wallet", HTML_PAGE, "积分与使用"],
    ["usage records that are no list", "/api/usage", { items: "x" }, "积分与使用"],
    ["recharge orders that are no list", "/api/wallet/recharge-orders", "<html>oops</html>", "充值与订单"],
    ["withdraw requests that are no list", "/api/wallet/withdraw-requests", { items: 5 }, "积分提现"],
  ])("shows %s as a message in its section; other sections still work", async (_name, path, body, section) => {
    const { browser } = app.current;
    // From the start: the wallet and usage are read once, at sign-in; the other sections on entering.
    await answerAlways(path, body);
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, ".account-trigger")).click();
    const settings = browser.$('div[role="menu"]').$("button=设置");
    await settings.waitForDisplayed();
    await settings.click();
    await openSection(browser, section);
    await browser.waitUntil(async () => /失败|无法识别|格式/.test(await browser.$(".settings-content").getText()), {
      timeout: 20_000,
      timeoutMsg: `no message in ${section}: ${await browser.$(".settings-content").getText()}`,
    });
    const text = await browser.$(".settings-content").getText();
    expect(text).not.toMatch(/JSON Parse|Unrecognized token|Infinity|must be/);
    await openSection(browser, "支持");
    await browser.waitUntil(async () => (await browser.$(".settings-content").getText()).includes("留言"), {
      timeout: 20_000,
    });
    await expectWindowNotBlank(browser);
  });

  it("does not show a balance of 1e308 as Infinity", async () => {
    const { browser } = app.current;
    await control("wallet", { balance: 1e308 });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await (await shown(browser, ".account-trigger")).click();
    const balance = await (await shown(browser, ".account-menu-balance")).getText();
    expect(balance).not.toMatch(/Infinity|NaN/);
  });
});

function msg(record: Record<string, unknown>, change: Record<string, unknown>) {
  const messages = record.messages as Record<string, unknown>[];
  return { ...record, messages: [{ ...messages[0]!, ...change }, ...messages.slice(1)] };
}
