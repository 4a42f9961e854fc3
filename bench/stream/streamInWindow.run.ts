// Benchmark (not a test): replies streaming into the real program's window. For each stream: the
// longest stall of the page's main thread (a 50 ms timer in the page; and the longest WebDriver round
// trip, which waits for that thread too) and how long after the stand-in sent the last delta the
// window shows it. Markdown is printed beside a plain-text reply of the same size, run alike.
import { it } from "vitest";

import { launchApp } from "../../e2e/harness/app";
import type { Browser } from "../../e2e/harness/browser";
import { ask } from "../../e2e/harness/requests";
import { control } from "../../e2e/harness/service";
import { serviceOrigin } from "../../e2e/harness/paths";
import { shown, signInWithSchool, startSignedOut } from "../../e2e/harness/signIn";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const SIZE = QUICK ? 2_000 : 34_000;
const MANY_DELTAS = QUICK ? 500 : 100_000;
const PACED_DELTAS = QUICK ? 200 : 20_000;

const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after `adjustment`.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n| 组 | n | 均值 |\n|---|---|---|\n| A | 120 | 3.2 |\n| B | 118 | 2.7 |\n\n";
const PLAIN =
  "效应量约为 0.42，置信区间 0.18 到 0.66，p 值为 0.003。The difference holds after adjustment for age and sex. 数据来源为病例表，方法为 Welch 检验。\n\n";

function repeated(piece: string, length: number): string {
  let text = "";
  while (text.length < length) text += piece;
  return text.slice(0, length);
}

interface Stream {
  name: string;
  script: Record<string, unknown>;
  /** Text the last delta carries, looked for in the last block of the reply. */
  marker: string;
}

function answer(name: string, body: string, eventDelayMs = 0): Stream {
  const marker = `结束标记 ${name.length}-${body.length}`;
  return { name, script: { kind: "assistant", eventDelayMs, answer: `${body}\n\n${marker}` }, marker };
}

const STREAMS: Stream[] = [
  answer(`Markdown, ${SIZE / 1000} KB at once`, repeated(PARAGRAPH, SIZE)),
  answer(`plain text, ${SIZE / 1000} KB at once`, repeated(PLAIN, SIZE)),
  ...(QUICK
    ? []
    : [
        // The stand-in waits 0.3 × eventDelayMs before each delta: 67 ms makes about 50 deltas a second.
        answer("Markdown, 8 KB at 50 deltas a second", repeated(PARAGRAPH, 8_000), 67),
        answer("plain text, 8 KB at 50 deltas a second", repeated(PLAIN, 8_000), 67),
        answer("40 KB of '* '", "* ".repeat(20_000)),
        answer("a list of 5,000 items", "- a\n".repeat(5_000)),
        answer("quotes nested 10,000 deep", `${"> ".repeat(10_000)}深`),
        answer("1 MB of paragraphs", repeated(PARAGRAPH, 1_000_000)),
        // Its deltas alone (about 110,000) weigh on the page: the same size in plain text.
        answer("1 MB of plain text", repeated(PLAIN, 1_000_000)),
      ]),
  // One paragraph with no line end growing by about 800 deltas a second (the stand-in's pace of 0.3 ms
  // runs on 1 ms timers), so each frame adds a little to a long text.
  {
    name: `${PACED_DELTAS.toLocaleString("en")} generated deltas, paced`,
    script: { kind: "assistant", eventDelayMs: 1, deltas: PACED_DELTAS },
    marker: `delta ${PACED_DELTAS}；`,
  },
  {
    name: `${MANY_DELTAS.toLocaleString("en")} generated deltas at once`,
    script: { kind: "assistant", eventDelayMs: 0, deltas: MANY_DELTAS },
    marker: `delta ${MANY_DELTAS}；`,
  },
];

interface Figures {
  stallMs: number;
  roundTripMs: number;
  lastShownMs: number;
}

/** Starts the page's own watch: a 50 ms timer's longest gap, and when the marker first shows. */
async function watch(browser: Browser, marker: string) {
  await browser.execute((text: string) => {
    const state = { maxGap: 0, shownAt: 0, timer: 0 };
    let last = performance.now();
    state.timer = window.setInterval(() => {
      const now = performance.now();
      state.maxGap = Math.max(state.maxGap, now - last);
      last = now;
    }, 50);
    const look = () => {
      if (state.shownAt) return;
      const replies = document.querySelectorAll('.tsw-message-row[data-side="assistant"] .agent-markdown');
      const reply = replies[replies.length - 1];
      const tail = reply?.lastElementChild ?? reply;
      if (tail?.textContent?.includes(text)) {
        state.shownAt = Date.now();
        observer.disconnect();
      }
    };
    const observer = new MutationObserver(look);
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    (window as unknown as { __streamWatch: typeof state }).__streamWatch = state;
  }, marker);
}

async function lastRunFinishedAt(): Promise<number | null> {
  const state = (await (await fetch(`${serviceOrigin}/__control/state`)).json()) as {
    runs: { finished_at: string | null }[];
  };
  const finished = state.runs.at(-1)?.finished_at;
  return finished ? Date.parse(finished) : null;
}

/** Waits until the page answers a round trip at once: a long reply may keep it drawing after its run ended. */
async function settled(browser: Browser, after: string): Promise<void> {
  const deadline = Date.now() + 300_000;
  for (;;) {
    const start = Date.now();
    await browser.execute(() => 0);
    if (Date.now() - start < 100) return;
    if (Date.now() > deadline) throw new Error(`the page was still busy five minutes after ${after}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

async function measure(browser: Browser, stream: Stream): Promise<Figures> {
  await settled(browser, "the previous stream");
  await (await shown(browser, "button*=新建对话")).click();
  await settled(browser, "opening a new conversation");
  await control("run-script", stream.script);
  await watch(browser, stream.marker);
  await ask(browser, `基准 ${stream.name}`);
  let roundTripMs = 0;
  const deadline = Date.now() + (QUICK ? 120_000 : 900_000);
  for (;;) {
    const start = Date.now();
    const shownAt = await browser.execute(
      () => (window as unknown as { __streamWatch: { shownAt: number } }).__streamWatch.shownAt,
    );
    roundTripMs = Math.max(roundTripMs, Date.now() - start);
    if (shownAt) break;
    if (Date.now() > deadline) throw new Error(`${stream.name}: the last delta never showed`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const watched = await browser.execute(() => {
    const state = (window as unknown as { __streamWatch: { maxGap: number; shownAt: number; timer: number } })
      .__streamWatch;
    window.clearInterval(state.timer);
    return { maxGap: state.maxGap, shownAt: state.shownAt };
  });
  let finishedAt = await lastRunFinishedAt();
  for (let i = 0; finishedAt === null && i < 100; i += 1) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    finishedAt = await lastRunFinishedAt();
  }
  // The run ends right after its last delta; the window may show it before the end is noted.
  const lastShownMs = Math.max(0, watched.shownAt - (finishedAt ?? watched.shownAt));
  // Let the page settle (the run's end re-reads the conversation) before the next stream.
  await browser.waitUntil(async () => !(await browser.$("button=停止").isExisting()), { timeout: 120_000 });
  return { stallMs: Math.max(0, watched.maxGap - 50), roundTripMs, lastShownMs };
}

it("streams replies into the window", async () => {
  const app = await launchApp();
  try {
    const { browser } = app;
    await browser.setTimeout({ script: 900_000 });
    await startSignedOut(browser);
    await signInWithSchool(browser);
    console.log(
      `a reply streaming into the real program${QUICK ? " (quick: small sizes, one run)" : ""}; goals: stall <= 100 ms, last delta <= 250 ms`,
    );
    // One row or a few, while looking into one case: their names hold this text.
    const only = process.env.BENCH_STREAMS;
    for (const stream of STREAMS.filter((each) => !only || each.name.includes(only))) {
      const figures = await measure(browser, stream);
      // Each row as soon as it is known, so a later stream that fails does not take it along.
      console.log(
        `  ${stream.name.padEnd(40)} longest stall ${String(Math.round(figures.stallMs)).padStart(6)} ms` +
          `   WebDriver round trip ${String(figures.roundTripMs).padStart(6)} ms` +
          `   last delta shown ${String(Math.round(figures.lastShownMs)).padStart(6)} ms after it was sent`,
      );
    }
  } catch (error) {
    await app.screenshot("stream-bench");
    throw error;
  } finally {
    await app.close();
  }
});
