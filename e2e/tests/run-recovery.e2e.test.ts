// A reply whose connection goes wrong while its run goes on at the service: a stream that goes silent
// is given up after its bound and the run followed by replay; a follow whose connection breaks and whose
// conversation then reads stale starts the reply again rather than adding it to what was shown.
import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, saveShot, sendAsDemo } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { ask, serviceState } from "../harness/requests";
import { control, receipts } from "../harness/service";
import { signInWithSchool, startSignedOut } from "../harness/signIn";

const REPLY = '.message-list [data-side="assistant"]';
const STATUS_SLOT = "footer.tsw-composer-wrap";

interface RunState {
  run_id: string;
  status: string;
  last_event_seq: number;
}

async function lastRun(): Promise<RunState> {
  return (await serviceState()).runs.at(-1) as unknown as RunState;
}

async function replyText(browser: Browser): Promise<string> {
  return browser.execute((s: string) => {
    const replies = document.querySelectorAll<HTMLElement>(s);
    return replies[replies.length - 1]?.innerText ?? "";
  }, REPLY);
}

function timesIn(text: string, piece: string): number {
  return text.split(piece).length - 1;
}

async function stopOffered(browser: Browser): Promise<boolean> {
  return browser.$(STATUS_SLOT).$("button=停止").isExisting();
}

describe("a reply whose connection goes wrong, in the real program", () => {
  const app = useAppOnResetService();

  it("gives up a stream that went silent and follows its run by replay to the end, the reply shown once", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    // After two pieces of text the body carries nothing more, yet stays open; the run goes on.
    await control("run-script", { kind: "assistant", deltas: 100, eventDelayMs: 3_000, silentAfterEvents: 5 });
    await ask(browser, "一个会沉默的回答");
    await browser.waitUntil(async () => (await replyText(browser)).includes("第2段"), { timeout: 40_000 });

    // The service writes on while the window hears nothing: the reply stands where the stream left it.
    await browser.waitUntil(async () => (await lastRun()).last_event_seq >= 15, { timeout: 40_000 });
    expect((await lastRun()).status).toBe("running");
    expect(await replyText(browser)).not.toContain("第3段");
    expect(await stopOffered(browser)).toBe(true);
    await saveShot(browser, "recovery-01-silent");

    // Past the bound the run is followed by replay: the reply catches up while the run still goes on.
    await browser.waitUntil(async () => (await replyText(browser)).includes("第50段"), {
      timeout: 90_000,
      timeoutMsg: "the silent stream was waited on and never followed by replay",
    });
    expect((await lastRun()).status).toBe("running");
    const caughtUp = await replyText(browser);
    expect(timesIn(caughtUp, "第1段 ")).toBe(1);
    expect(timesIn(caughtUp, "第2段 ")).toBe(1);
    expect(await stopOffered(browser)).toBe(true);
    expect(await browser.$("body").getText()).not.toContain("回复长时间没有新内容");
    await saveShot(browser, "recovery-02-replayed");

    await browser.waitUntil(async () => (await lastRun()).status === "completed", { timeout: 90_000 });
    await browser.waitUntil(async () => !(await stopOffered(browser)), { timeout: 20_000 });
    const finished = await replyText(browser);
    expect(finished).toContain("第100段");
    expect(timesIn(finished, "第1段 ")).toBe(1);
    // The conversation takes the next message.
    await control("run-script", { kind: "assistant", eventDelayMs: 0 });
    await ask(browser, "下一个问题");
    await browser.waitUntil(async () => (await serviceState()).runs.length === 2, { timeout: 20_000 });
  }, 240_000);

  it("starts a followed reply again after a connection break when the re-read is stale, never showing it twice", async () => {
    const { browser } = app.current;
    // A finished research whose result was handed over, then a reply that runs in the background.
    const research = await sendAsDemo({ content: "先做的研究", script: { kind: "research", eventDelayMs: 0 } });
    await browser.waitUntil(async () => (await lastRun()).status === "completed", { timeout: 30_000 });
    await sendAsDemo({
      conversationId: research.conversationId,
      content: "接着的回答",
      script: { mode: "background", kind: "assistant", deltas: 40, eventDelayMs: 1_000, stallAfterEvents: 8 },
    });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await openConversation(browser, "先做的研究");
    await browser.waitUntil(async () => (await replyText(browser)).includes("第5段"), { timeout: 30_000 });

    // The next read of the conversation answers as it stood before the research's result was handed over.
    const detail = await demoDetail(research.conversationId);
    const stale = structuredClone(detail) as { tasks: { delivery_status: string | null }[] };
    for (const task of stale.tasks) if (task.delivery_status === "released") task.delivery_status = "generating";
    // Every read while the follow recovers answers so (no second read can mend what the first did).
    const conversationPath = `/api/conversations/${research.conversationId}`;
    await control("faults", { method: "GET", path: conversationPath, status: 200, body: stale, count: 3 });
    const before = (await receipts()).length;
    // The replay's next read is cut before any answer, again and again: the network library sends a read
    // once more on another connection when one dies that way, and only when it gives up does the follow see
    // the break, read the conversation again and replay from the first event.
    await control("faults", { method: "GET", path: "re:^/api/runs/[^/]+/events\\?after=8$", status: 0, count: 10 });
    await control("resume-runs");

    await browser.waitUntil(
      async () => (await receipts()).slice(before).some((r) => r.method === "GET" && r.path === conversationPath),
      { timeout: 40_000, timeoutMsg: "the follow never read the conversation again after the break" },
    );
    expect((await lastRun()).status, "the conversation was read only at the run's end").toBe("running");
    await browser.waitUntil(async () => (await replyText(browser)).includes("第12段"), { timeout: 40_000 });
    expect((await lastRun()).status).toBe("running");
    const growing = await replyText(browser);
    expect(timesIn(growing, "第1段 "), growing).toBe(1);
    expect(timesIn(growing, "第5段 "), growing).toBe(1);
    await saveShot(browser, "recovery-03-after-break");
    await fetch(`${serviceOrigin}/__control/faults`, { method: "DELETE" });

    await browser.waitUntil(async () => (await lastRun()).status === "completed", { timeout: 60_000 });
    await browser.waitUntil(async () => !(await stopOffered(browser)), { timeout: 20_000 });
    const finished = await replyText(browser);
    expect(finished).toContain("第40段");
    expect(timesIn(finished, "第1段 ")).toBe(1);
  }, 180_000);
});

/** The conversation as the service answers it to the demo user now. */
async function demoDetail(conversationId: number): Promise<Record<string, unknown>> {
  const login = (await (
    await fetch(`${serviceOrigin}/api/auth/login`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ username: "demo", password: "demo-pass" }),
    })
  ).json()) as { access_token: string };
  const response = await fetch(`${serviceOrigin}/api/conversations/${conversationId}`, {
    headers: { authorization: `Bearer ${login.access_token}` },
  });
  return (await response.json()) as Record<string, unknown>;
}
