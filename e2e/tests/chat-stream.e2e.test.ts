import { describe, expect, it } from "vitest";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { api, ask, serviceState } from "../harness/requests";
import { paintedBoxes, paintedElements } from "../harness/screenPixels";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const SECTION =
  "## 分析结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66）。\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n";
// A fence opened with "```js" is not closed by a "```python" line: what follows stays code.
const FENCED = "```js\nconst a = 1;\n```python\n# 不是标题\n```\n\n# 代码之后的标题\n\n";
const MARKER = "回复到此结束";

/** The text of the last reply as the window shows it. */
async function lastReplyText(browser: Browser): Promise<string> {
  return browser.execute(() => {
    const replies = document.querySelectorAll('.tsw-message-row[data-side="assistant"] .agent-markdown');
    return replies[replies.length - 1]?.textContent ?? "";
  });
}

/**
 * Records in the page every length the last reply is drawn with, on each change of the page: what the
 * window showed does not depend on how often a WebDriver round trip gets through. A length is negative
 * while part of the reply shows as plain text until its parse catches up (its marks still in it). Also
 * counts the changes where the reply's last block was one standing in to be drawn later.
 */
async function recordReplyLengths(browser: Browser): Promise<void> {
  await browser.execute(() => {
    const lengths: number[] = [];
    const standIns = { atEnd: 0 };
    const record = () => {
      const replies = document.querySelectorAll('.tsw-message-row[data-side="assistant"] .agent-markdown');
      const reply = replies[replies.length - 1];
      const length = reply?.textContent?.length ?? 0;
      const signed = reply?.querySelector(".agent-markdown-flat") ? -length : length;
      if (lengths.at(-1) !== signed) lengths.push(signed);
      if (reply?.lastElementChild?.matches(".agent-markdown-stand-in")) standIns.atEnd += 1;
    };
    new MutationObserver(record).observe(document.documentElement, {
      subtree: true,
      childList: true,
      characterData: true,
    });
    record();
    (window as unknown as { __replyLengths: number[] }).__replyLengths = lengths;
    (window as unknown as { __standIns: typeof standIns }).__standIns = standIns;
  });
}

/** How many changes left the reply's last block standing in. */
async function endsStoodIn(browser: Browser): Promise<number> {
  return browser.execute(() => (window as unknown as { __standIns: { atEnd: number } }).__standIns.atEnd);
}

/** How much shorter each drawing was than the one before, where that one showed no text as plain. */
function dropsOf(signed: number[]): number[] {
  return signed.slice(1).map((length, index) => (signed[index]! < 0 ? 0 : signed[index]! - Math.abs(length)));
}

async function recordedLengths(browser: Browser): Promise<number[]> {
  return browser.execute(() => [...(window as unknown as { __replyLengths: number[] }).__replyLengths]);
}

/**
 * Samples the reply while it streams, each sample one WebDriver round trip (which waits for the page's
 * main thread), until the marker shows. Answers the lengths the window drew and the longest round trip.
 */
async function followReply(browser: Browser, marker: string) {
  let longestRoundTrip = 0;
  const deadline = Date.now() + 120_000;
  for (;;) {
    const start = Date.now();
    const text = await lastReplyText(browser);
    longestRoundTrip = Math.max(longestRoundTrip, Date.now() - start);
    if (text.includes(marker)) {
      const signed = await recordedLengths(browser);
      const lengths = signed.map((length) => Math.abs(length));
      return { lengths, drops: dropsOf(signed), longestRoundTrip };
    }
    if (Date.now() > deadline) throw new Error(`the reply never showed ${marker}; it showed: ${text.slice(-200)}`);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
}

describe("a reply streaming into the window", () => {
  const app = useAppOnResetService();

  it("grows piece by piece while the window keeps answering, and splits code fences as Markdown does", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const answer = `${SECTION.repeat(10)}${FENCED}${SECTION.repeat(10)}${MARKER}`;
    // Paced so that a busy machine's batching of the stream cannot hand the reply over in a few lumps: the page
    // draws a streamed reply once a frame, and a loaded machine's frame can take a second.
    await control("run-script", { kind: "assistant", eventDelayMs: 150, answer });
    await recordReplyLengths(browser);
    await ask(browser, "一段较长的流式回复");

    const { lengths, drops, longestRoundTrip } = await followReply(browser, MARKER);
    // Shown while it streamed, not only at its end.
    expect(lengths.filter((length) => length > 0).length).toBeGreaterThan(5);
    // It only grew, but for the marks a closing delimiter turns into formatting ("**", a fence's "```js"),
    // and those of text shown plain while its parse went on over later frames.
    expect(Math.max(0, ...drops)).toBeLessThanOrEqual(8);
    expect(lengths.at(-1)).toBe(Math.max(...lengths));
    // Liveness only (figures belong to the benchmark): the window never stopped answering.
    expect(longestRoundTrip).toBeLessThan(15_000);

    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 60_000 });
    const code = await shown(browser, ".agent-markdown pre code");
    expect(await code.getText()).toContain("```python");
    expect(await code.getText()).toContain("# 不是标题");
    expect(await browser.$("h1=不是标题").isExisting()).toBe(false);
    expect(await browser.$("h1=代码之后的标题").isExisting()).toBe(true);
    expect(await browser.$$("h2=分析结果").length).toBe(20);
    await saveShot(browser, "stream-fenced-reply");
  });

  it("shows a list past what a reader can use as plain text, and Markdown again after it", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const answer = `## 清单\n\n${"- 条目\n".repeat(5000)}\n**之后的正文**\n\n${MARKER}`;
    await control("run-script", { kind: "assistant", eventDelayMs: 0, answer });
    await recordReplyLengths(browser);
    await ask(browser, "一份很长的清单");

    const { longestRoundTrip } = await followReply(browser, MARKER);
    expect(longestRoundTrip).toBeLessThan(15_000);
    const flat = await shown(browser, ".agent-markdown .agent-markdown-flat");
    expect((await flat.getText()).split("\n").length).toBe(5000);
    expect(await browser.$$(".agent-markdown li").length).toBe(0);
    expect(await browser.$("h2=清单").isExisting()).toBe(true);
    expect(await browser.$("strong=之后的正文").isExisting()).toBe(true);
    await saveShot(browser, "stream-long-list-flat");
  });

  it("shows a long paragraph as it grows past the size shown as Markdown, its last line painted", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const deltas = 8000;
    const generated = Array.from({ length: deltas }, (_, i) => `第${i + 1}段 delta ${i + 1}；`).join("");
    // The run waits at the stand-in while the test looks: once short of the size shown as Markdown (about
    // 16,000 characters), once past it (about 100,000), then goes on to its end.
    const holds = [1000, 6000];
    await control("run-script", { kind: "assistant", eventDelayMs: 1, deltas, stallAfterEvents: holds });
    await ask(browser, "一段很长的段落");

    /** The last reply's text and where its last line starts. */
    const lastLine = () =>
      browser.execute(() => {
        const replies = document.querySelectorAll('.tsw-message-row[data-side="assistant"] .agent-markdown');
        const reply = replies[replies.length - 1];
        // Past the size bound the paragraph is plain text, drawn in pieces: the last piece holds its end.
        const paragraph = reply?.querySelector("p:last-child");
        const last = paragraph?.lastChild;
        if (!reply || last?.nodeType !== Node.TEXT_NODE) return null;
        const range = document.createRange();
        range.setStart(last, Math.max(0, last.textContent!.length - 200));
        range.setEnd(last, last.textContent!.length);
        // The start of the last line: text is there however far the line has grown by the time it is read.
        const box = [...range.getClientRects()].at(-1);
        if (!box) return null;
        const width = Math.min(box.width, 80);
        return { text: reply.textContent!, box: { x: box.left, y: box.top, width, height: box.height } };
      });
    const token = (await api("/api/auth/login", null, { username: "demo", password: "demo-pass" }))
      .access_token as string;
    const lastRun = async () =>
      (await serviceState()).runs.at(-1) as unknown as { conversation_id: number; last_event_seq: number } | undefined;
    /** What the stand-in has written of the reply so far. */
    const written = async () => {
      const record = await api(`/api/conversations/${(await lastRun())!.conversation_id}`, token);
      const messages = record.messages as { role: string; content: string }[];
      return messages.filter((message) => message.role === "assistant").at(-1)?.content ?? "";
    };

    // While it streams: what shows is the start of the reply, and its last line is on screen and painted.
    const seen: number[] = [];
    for (const events of holds) {
      await browser.waitUntil(async () => (await lastRun())?.last_event_seq === events, {
        timeout: 120_000,
        timeoutMsg: `the run never reached event ${events}`,
      });
      const text = await written();
      await browser.waitUntil(async () => (await lastLine())?.text === text, {
        timeout: 60_000,
        timeoutMsg: `the window never showed the ${text.length} characters written by event ${events}`,
      });
      const line = (await lastLine())!;
      expect(line.box.width).toBeGreaterThan(0);
      expect(generated.startsWith(line.text), line.text.slice(-40)).toBe(true);
      const [painted] = await paintedBoxes(browser, "stream-long-paragraph", [line.box]);
      expect(painted!.ink).toBeGreaterThan(5);
      seen.push(line.text.length);
      await control("resume-runs");
    }
    // Seen both as Markdown and as the plain text shown past the size bound.
    expect(seen.some((length) => length < 64 * 1024)).toBe(true);
    expect(seen.some((length) => length > 64 * 1024)).toBe(true);
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 60_000 });
    const end = await lastLine();
    expect(end?.text).toBe(generated);
    const [painted] = await paintedBoxes(browser, "stream-long-paragraph-end", [end!.box]);
    expect(painted!.ink).toBeGreaterThan(5);
  });

  it("shows a long reply sent at once whole, the canvas kept at its end and the end painted", async () => {
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const answer = `${SECTION.repeat(600)}${MARKER}`;
    await control("run-script", { kind: "assistant", eventDelayMs: 0, answer });
    await recordReplyLengths(browser);
    await ask(browser, "一段一次发来的长回复");

    const { drops, longestRoundTrip } = await followReply(browser, MARKER);
    expect(longestRoundTrip).toBeLessThan(15_000);
    // It only grew (but for the marks a closing delimiter turns into formatting, and those of text shown
    // plain while its parse went on): no text shown went back behind a block standing in for it. Its
    // end was drawn as it came, whatever stood in before it for a while.
    expect(Math.max(0, ...drops)).toBeLessThanOrEqual(8);
    expect(await endsStoodIn(browser)).toBe(0);
    await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 60_000 });
    // And ended whole, the blocks that stood in drawn, each drawing of it as long as the one before.
    await browser.waitUntil(async () => !(await browser.$(".agent-markdown-stand-in").isExisting()), {
      timeout: 60_000,
      timeoutMsg: "blocks still stood in a minute after the run ended",
    });
    expect(Math.max(0, ...dropsOf(await recordedLengths(browser)))).toBeLessThanOrEqual(8);
    expect(await browser.$$("h2=分析结果").length).toBe(600);
    expect(await browser.$$(".agent-markdown li").length).toBe(1200);
    // The canvas stayed at the end: the reply's last block is on screen and painted.
    const [end] = await paintedElements(browser, "stream-long-reply-end", [
      '.tsw-message-row[data-side="assistant"]:last-of-type .agent-markdown > :last-child',
    ]);
    expect(end!.ink).toBeGreaterThan(20);
  });
});
