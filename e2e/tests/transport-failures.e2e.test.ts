// The network fails under the program: the service down at start and while sending, a connection dropped
// before its answer, a stream cut in the middle or gone silent. Each time the window says in Chinese what
// happened and what to do, shows no address and none of the network library's English, keeps what the user
// typed, and works again once the service is back.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { beforeEach, describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { composerValue, saveShot, typeIntoComposer } from "../harness/chat";
import { storeDemoSignIn } from "../harness/credential";
import { useApp } from "../harness/fixture";
import { repoRoot, serviceOrigin } from "../harness/paths";
import { portIsOpen, waitFor } from "../harness/processes";
import { serviceState, textShown } from "../harness/requests";
import { control, receipts, type Receipt } from "../harness/service";
import { shown } from "../harness/signIn";

const UNREACHABLE = "无法连接服务，请检查网络后重试。";
const DROPPED = "与服务的连接中断，请检查网络后重试。";

// What the shell's and the network library's failure texts are made of; none of it may reach the window.
const ENGINE_WORDS = [
  "127.0.0.1",
  "http://",
  "error sending request",
  "error reading the response body",
  "connect to server",
  "connection closed",
  "transfer closed",
  "not sent twice",
  "injected fault",
];

/** How long the program waits on a stream that carries nothing, read from its source so the two agree. */
const STREAM_SILENCE_MS = silenceBound();
const STREAM_SILENCE_TEXT = "回复长时间没有新内容";

function silenceBound(): number {
  const source = readFileSync(join(repoRoot, "web/src/runs/transport/runStreamClient.ts"), "utf8");
  const found = /export const STREAM_SILENCE_MS = ([\d_]+);/.exec(source);
  if (!found) throw new Error("the program's stream silence bound was not found");
  return Number(found[1]!.replaceAll("_", ""));
}

interface RunState {
  run_id: string;
  status: string;
  last_event_seq: number;
}

async function lastRun(): Promise<RunState | undefined> {
  return (await serviceState()).runs.at(-1) as unknown as RunState | undefined;
}

/** The replay reads of the run's events the stand-in received. */
async function replayCalls(runId: string): Promise<Receipt[]> {
  return (await receipts()).filter((r) => r.method === "GET" && r.path === `/api/runs/${runId}/events`);
}

async function stopOffered(browser: Browser): Promise<boolean> {
  return browser.$("footer.tsw-composer-wrap").$("button=停止").isExisting();
}

async function stopShown(browser: Browser) {
  await browser.waitUntil(() => stopOffered(browser), {
    timeout: 30_000,
    timeoutMsg: "the run was never shown as running",
  });
}

async function sleepUntil(time: number) {
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, time - Date.now())));
}

async function windowText(browser: Browser): Promise<string> {
  return browser.$("body").getText();
}

async function expectNoEngineText(browser: Browser) {
  const text = await windowText(browser);
  for (const word of ENGINE_WORDS) expect(text, `the window shows "${word}": ${text}`).not.toContain(word);
}

/** Takes the service away for `ms`: connections are refused, open ones cut. */
async function serviceDown(ms: number) {
  await control("offline", { ms });
  await waitFor("the service to go away", async () => !(await portIsOpen(18000)), 5_000);
}

async function serviceBack() {
  await waitFor("the service to come back", () => portIsOpen(18000), 120_000);
}

/** The demo user, school confirmed, signed in as the program keeps it (the service must be up). */
async function storeSignedIn() {
  await storeDemoSignIn();
  const token = await fetch(`${serviceOrigin}/api/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "demo", password: "demo-pass" }),
  }).then(async (r) => ((await r.json()) as { access_token: string }).access_token);
  await fetch(`${serviceOrigin}/api/auth/me`, {
    method: "PATCH",
    headers: { "content-type": "application/json", authorization: `Bearer ${token}` },
    body: JSON.stringify({ school_id: null }),
  });
}

/** Starts the page again over the stored sign-in. */
async function restartSignedIn(browser: Browser) {
  await storeSignedIn();
  await browser.url("tessary://localhost/");
}

async function frameShown(browser: Browser) {
  await shown(browser, 'nav[aria-label="对话列表"]');
  await shown(browser, "textarea");
}

async function send(browser: Browser) {
  const button = await shown(browser, "button[aria-label=发送]");
  await button.waitForEnabled({ timeout: 10_000 });
  await button.click();
}

/** The last reply of the stand-in's short assistant run. */
async function replyShown(browser: Browser) {
  await textShown(browser, "这里是本地服务的模拟回复", 60_000);
}

describe("transport failures", () => {
  const app = useApp();
  beforeEach(async () => {
    await serviceBack();
    await control("reset");
  });

  it("says the service cannot be reached at start, and starts once it is back", async () => {
    const { browser } = app.current;
    await storeSignedIn();
    await serviceDown(20_000);
    // The sign-in was stored before the service went away; the page restores it and cannot.
    await browser.url("tessary://localhost/");
    await shown(browser, "h1=无法连接服务", 60_000);
    await textShown(browser, UNREACHABLE);
    expect(await windowText(browser)).not.toContain("初始化失败");
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-start-unreachable");

    await serviceBack();
    await browser.$("button=重试").click();
    await frameShown(browser);
    await expectNoEngineText(browser);
  });

  it("keeps the message when the service is down while sending, and sends it once it is back", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    await typeIntoComposer(browser, "离线时发送的问题");
    await serviceDown(15_000);
    await send(browser);
    await textShown(browser, UNREACHABLE);
    // While it says so: the input is still there, nothing speaks of a paper, nothing technical shows.
    expect(await composerValue(browser)).toBe("离线时发送的问题");
    expect(await windowText(browser)).not.toContain("论文进度连接中断");
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-send-offline");

    await serviceBack();
    await send(browser);
    await replyShown(browser);
    await expectNoEngineText(browser);
  });

  it("says the connection broke when the post is dropped before its answer, keeping the request", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    await control("faults", { method: "POST", path: "re:^/api/conversations/\\d+/messages$", status: 0 });
    await typeIntoComposer(browser, "连接中断的问题");
    await send(browser);
    // The prepared request stays with the question, ready to go on.
    await textShown(browser, DROPPED);
    expect(await windowText(browser)).toContain("连接中断的问题");
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-post-dropped");

    await browser.$("button*=继续执行").click();
    await replyShown(browser);
    await expectNoEngineText(browser);
  });

  it("says in Chinese what to do when the service refuses a send in English only, keeping the question", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    await control("faults", {
      method: "POST",
      path: "re:^/api/conversations/\\d+/requests$",
      status: 400,
      body: { detail: "Bad Request" },
      count: 1,
    });
    await typeIntoComposer(browser, "被拒绝的问题");
    await send(browser);
    await textShown(browser, "服务未能接受这次请求，请检查填写的内容后重试");
    // The service's words are the detail of the sentence, never the message itself.
    const text = await windowText(browser);
    expect(text).not.toMatch(/(^|\n)Bad Request/);
    expect(await composerValue(browser)).toBe("被拒绝的问题");
    await saveShot(browser, "transport-send-refused-in-english");

    await send(browser);
    await replyShown(browser);
  });

  it("follows a reply whose stream is cut in the middle to its end, without a technical word", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    await control("run-script", { kind: "assistant", breakAfterEvents: 3 });
    await typeIntoComposer(browser, "流中断的问题");
    await send(browser);
    await replyShown(browser);
    await expectNoEngineText(browser);
    expect(await windowText(browser)).toContain("流中断的问题");
  });

  it("gives up a stream that went silent after its bound and follows the run by replay, saying nothing technical meanwhile", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    // Three events reach the window, then the body carries nothing while its connection stays open. The run
    // waits at the service after its fourth event, so only a replay can bring the rest.
    await control("run-script", { kind: "assistant", silentAfterEvents: 3, stallAfterEvents: 4 });
    await typeIntoComposer(browser, "静默流的问题");
    await send(browser);
    const sentAt = Date.now();
    await stopShown(browser);
    await waitFor("the run to wait at the service", async () => ((await lastRun())?.last_event_seq ?? 0) >= 4);
    const run = (await lastRun())!;
    expect(run.status).toBe("running");

    // Until the bound the stream is waited on: the run is shown as running, and nothing is said.
    await sleepUntil(sentAt + STREAM_SILENCE_MS - 8_000);
    expect(await replayCalls(run.run_id)).toEqual([]);
    expect(await stopOffered(browser)).toBe(true);
    const waiting = await windowText(browser);
    expect(waiting).toContain("静默流的问题");
    expect(waiting).not.toContain("这里是本地服务的模拟回复");
    expect(waiting).not.toContain(STREAM_SILENCE_TEXT);
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-silent-stream-waiting");

    // Past the bound the run is followed by replay while it still runs, and the window says nothing of it.
    await waitFor(
      "a replay of the silent run",
      async () => (await replayCalls(run.run_id)).length > 0,
      STREAM_SILENCE_MS + 30_000 - (Date.now() - sentAt),
    );
    expect(Date.now() - sentAt).toBeGreaterThanOrEqual(STREAM_SILENCE_MS);
    // The fourth event, which the stream never carried, comes by replay.
    await textShown(browser, "你好！关于");
    expect(await stopOffered(browser)).toBe(true);
    expect(await windowText(browser)).not.toContain(STREAM_SILENCE_TEXT);
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-silent-stream-replayed");

    // The rest of the run comes by replay alone: the stream stays silent to its end.
    await control("resume-runs");
    await replyShown(browser);
    await browser.waitUntil(async () => !(await stopOffered(browser)), { timeout: 20_000 });
    const ended = await windowText(browser);
    expect(ended.split("这里是本地服务的模拟回复").length - 1).toBe(1);
    expect(ended).not.toContain(STREAM_SILENCE_TEXT);
    await expectNoEngineText(browser);
    expect((await replayCalls(run.run_id)).length).toBeGreaterThan(1);
  }, 180_000);

  it("gives up a stream that trickles a byte at a time without forming an event, and shows the run as the service has it", async () => {
    const { browser } = app.current;
    await restartSignedIn(browser);
    await frameShown(browser);
    // Three events, then a byte every 10 s: each byte comes well within the bound, yet no frame is ever
    // whole again. The run goes on to its end in the service.
    await control("run-script", { kind: "assistant", trickleAfterEvents: 3, trickleMs: 10_000 });
    await typeIntoComposer(browser, "涓流的问题");
    await send(browser);
    const sentAt = Date.now();
    await stopShown(browser);
    await waitFor("the run to end at the service", async () => (await lastRun())?.status === "completed");

    // Until the bound the stream is waited on: the run is shown as running, and nothing is said.
    await sleepUntil(sentAt + STREAM_SILENCE_MS - 8_000);
    expect(await stopOffered(browser)).toBe(true);
    const waiting = await windowText(browser);
    expect(waiting).not.toContain("这里是本地服务的模拟回复");
    expect(waiting).not.toContain(STREAM_SILENCE_TEXT);
    await saveShot(browser, "transport-trickle-waiting");

    // Past it the run is read from the service, which has finished it: the reply shows whole, the
    // conversation is free, and nothing technical is said.
    await textShown(browser, "这里是本地服务的模拟回复", STREAM_SILENCE_MS + 30_000 - (Date.now() - sentAt));
    expect(Date.now() - sentAt).toBeGreaterThanOrEqual(STREAM_SILENCE_MS);
    await browser.waitUntil(async () => !(await stopOffered(browser)), {
      timeout: 20_000,
      timeoutMsg: "the trickling stream was waited on after its bound",
    });
    const ended = await windowText(browser);
    expect(ended.split("这里是本地服务的模拟回复").length - 1).toBe(1);
    expect(ended).not.toContain(STREAM_SILENCE_TEXT);
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-trickle-read");
  }, 180_000);

  it("shows a conversation list that could not be read as such, with 重试, never as empty", async () => {
    const { browser } = app.current;
    await control("faults", { method: "GET", path: "/api/conversations", status: 503, count: 1000 });
    await restartSignedIn(browser);
    await shown(browser, 'nav[aria-label="对话列表"]');
    await textShown(browser, "对话列表未能加载");
    expect(await windowText(browser)).not.toContain("还没有对话");
    // A list that could not be read has no number of conversations.
    expect(await browser.$(".tsw-sidebar-count").isExisting()).toBe(false);
    await expectNoEngineText(browser);
    await saveShot(browser, "transport-list-failed");

    await fetch(`${serviceOrigin}/__control/faults`, { method: "DELETE" });
    await control("seed-conversation", { title: "已有的对话", exchanges: 1 });
    await browser.$('nav[aria-label="对话列表"] .sidebar-list-failed button').click();
    await shown(browser, 'nav[aria-label="对话列表"] .tsw-sidebar-entry');
    expect(await windowText(browser)).not.toContain("对话列表未能加载");
    expect(await browser.$(".tsw-sidebar-count").getText()).toBe("1");
  });

  it("shows the required update and its way on when the restore itself is refused", async () => {
    const { browser } = app.current;
    await storeDemoSignIn();
    await control("update-policy", { required: true, minimum_version: "99.0.0", reason: "安全更新，请升级后继续使用" });
    await browser.url("tessary://localhost/");
    await textShown(browser, "需要更新至 99.0.0 或更高版本", 60_000);
    await textShown(browser, "安全更新，请升级后继续使用");
    await browser.$("button=前往更新").click();
    await shown(browser, "h2=应用更新");
    await shown(browser, "button=检查更新");
    await saveShot(browser, "transport-required-update-start");
  });
});
