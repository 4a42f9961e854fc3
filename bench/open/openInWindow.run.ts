// Benchmark (not a test): opening a long conversation in the real program's window. The stand-in holds a
// conversation of 5,000 messages and one of 100; the bench opens the long one, then switches between the
// two in turns. For each opening: how long until its newest message shows, and the longest stall of the
// page's main thread (a 50 ms timer in the page), over the whole opening and after the newest message
// first showed.
import { it } from "vitest";

import type { Browser } from "../../e2e/harness/browser";
import { control } from "../../e2e/harness/service";
import { shown } from "../../e2e/harness/signIn";

import { inSignedInProgram } from "./signedInProgram";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const LONG_EXCHANGES = QUICK ? 250 : 2_500;
const SHORT_EXCHANGES = 50;
const TURNS = QUICK ? 1 : 3;
/** What the page shows in place of a conversation it could not read. */
const OPEN_FAILED = "这个对话暂时无法打开";
/** How long the page is watched after the newest message showed: late effects belong to the opening. */
const SETTLE_MS = 2_000;
/** BENCH_SCREENSHOTS=1: a picture of the window after the first opening and after switching back. */
const SCREENSHOTS = process.env.BENCH_SCREENSHOTS === "1";
/**
 * BENCH_WARM_FIRST=1: the short conversation is opened before the long one, so the long one's first
 * opening does not also pay the page's first draw of a reply (code and glyphs used for the first time).
 */
const WARM_FIRST = process.env.BENCH_WARM_FIRST === "1";

// About 1,500 characters of Markdown per reply, as a researched answer is.
const PARAGRAPH =
  "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。The difference holds after `adjustment`.\n\n- 数据来源：病例表\n- 方法：Welch's t-test\n\n| 组 | n | 均值 |\n|---|---|---|\n| A | 120 | 3.2 |\n| B | 118 | 2.7 |\n\n";
const REPLY = PARAGRAPH.repeat(Math.ceil(1_500 / PARAGRAPH.length));

interface Conversation {
  title: string;
  exchanges: number;
}

const LONG: Conversation = { title: "长对话基准", exchanges: LONG_EXCHANGES };
const SHORT: Conversation = { title: "短对话基准", exchanges: SHORT_EXCHANGES };

interface Figures {
  shownMs: number;
  stallMs: number;
  stallAfterShownMs: number;
  roundTripMs: number;
}

/** Starts the page's own watch: every gap of a 50 ms timer, and when the newest question first shows. */
async function watch(browser: Browser, newest: string) {
  await browser.execute((text: string) => {
    const state = { gaps: [] as { start: number; end: number }[], shownAt: 0, shownPerf: 0, timer: 0 };
    const rows = document.getElementsByClassName("tsw-message-row");
    let last = performance.now();
    state.timer = window.setInterval(() => {
      const now = performance.now();
      state.gaps.push({ start: last, end: now });
      last = now;
      if (!state.shownAt) {
        // The newest question is the last row but one (its reply follows).
        const row = rows[rows.length - 2];
        if (row?.textContent?.includes(text)) {
          state.shownAt = Date.now();
          state.shownPerf = now;
        }
      }
    }, 50);
    (window as unknown as { __openWatch: typeof state }).__openWatch = state;
  }, newest);
}

async function open(browser: Browser, conversation: Conversation): Promise<Figures> {
  const list = await shown(browser, 'nav[aria-label="对话列表"]');
  const entry = list.$(`button*=${conversation.title}`);
  await entry.waitForDisplayed({ timeout: 20_000 });
  await watch(browser, `问题 ${conversation.exchanges}`);
  const clickedAt = Date.now();
  await entry.click();
  let roundTripMs = 0;
  let shownAt = 0;
  const deadline = Date.now() + (QUICK ? 120_000 : 600_000);
  let lookedForFailure = 0;
  while (!shownAt) {
    if (Date.now() > deadline) throw new Error(`${conversation.title}: its newest message never showed`);
    // A conversation that failed to open says so: that ends the run instead of waiting for the deadline.
    // Looked for only past an opening's usual time, every two seconds: reading the text lays the page out.
    if (Date.now() - clickedAt > 10_000 && Date.now() - lookedForFailure > 2_000) {
      lookedForFailure = Date.now();
      const failure = await browser.execute((needle: string) => {
        const text = document.body.innerText;
        const at = text.indexOf(needle);
        return at < 0 ? null : text.slice(at, at + 200);
      }, OPEN_FAILED);
      if (failure) throw new Error(`${conversation.title} failed to open: ${failure}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
    const start = Date.now();
    shownAt = await browser.execute(
      () => (window as unknown as { __openWatch: { shownAt: number } }).__openWatch.shownAt,
    );
    roundTripMs = Math.max(roundTripMs, Date.now() - start);
  }
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const watched = await browser.execute(() => {
    const state = (
      window as unknown as {
        __openWatch: { gaps: { start: number; end: number }[]; shownPerf: number; timer: number };
      }
    ).__openWatch;
    window.clearInterval(state.timer);
    const longest = (gaps: { start: number; end: number }[]) =>
      gaps.reduce((most, gap) => Math.max(most, gap.end - gap.start), 0);
    return {
      maxGap: longest(state.gaps),
      maxGapAfterShown: longest(state.gaps.filter((gap) => gap.start >= state.shownPerf)),
    };
  });
  return {
    shownMs: shownAt - clickedAt,
    stallMs: Math.max(0, watched.maxGap - 50),
    stallAfterShownMs: Math.max(0, watched.maxGapAfterShown - 50),
    roundTripMs,
  };
}

/** What the window shows of the list: its newest row, and whether rows (not stand-ins) fill the view. */
interface Shown {
  /** Whether the last row drawn is the newest reply (the row before it the newest question), in view. */
  lastIsNewest: boolean;
  lastInView: boolean;
  atEnd: boolean;
  /** Points down the middle of the visible part: on a row, on a stand-in for rows, or between rows. */
  points: ("row" | "spacer" | "gap")[];
}

async function shownNow(browser: Browser, newest: string): Promise<Shown> {
  return browser.execute((question: string) => {
    const canvas = document.querySelector<HTMLElement>(".tsw-conversation-canvas")!;
    const view = canvas.getBoundingClientRect();
    const rows = canvas.querySelectorAll<HTMLElement>(".message-list article.tsw-message-row[data-message-id]");
    const last = rows[rows.length - 1]!;
    const box = last.getBoundingClientRect();
    const list = canvas.querySelector<HTMLElement>(".message-list")!.getBoundingClientRect();
    const points: ("row" | "spacer" | "gap")[] = [];
    for (let step = 1; step < 10; step++) {
      const hit = document.elementFromPoint(list.left + list.width / 2, view.top + (view.height * step) / 10);
      points.push(
        hit?.closest("article[data-message-id]") ? "row" : hit?.closest(".tsw-row-spacer") ? "spacer" : "gap",
      );
    }
    return {
      lastIsNewest: last.dataset.side === "assistant" && rows[rows.length - 2]!.textContent!.includes(question),
      lastInView: box.bottom > view.top && box.top < view.bottom,
      atEnd: canvas.scrollHeight - canvas.scrollTop - canvas.clientHeight < 24,
      points,
    };
  }, newest);
}

async function scrollCanvas(browser: Browser, to: "end" | number) {
  await browser.execute((place: "end" | number) => {
    const canvas = document.querySelector<HTMLElement>(".tsw-conversation-canvas")!;
    canvas.scrollTo({ top: place === "end" ? canvas.scrollHeight : place, behavior: "instant" });
  }, to);
  // The rows come into view a frame after the scroll, those ahead one a frame.
  await new Promise((resolve) => setTimeout(resolve, 1_500));
}

/**
 * After the long conversation opened, the window shows its newest message at the end; scrolled up by some
 * screens, rows fill the view (no stand-in shows); scrolled back, the newest message is at the end again.
 */
async function checkShown(browser: Browser, conversation: Conversation) {
  const newest = `问题 ${conversation.exchanges}`;
  const check = (what: string, shown: Shown) => {
    if (!shown.lastIsNewest || !shown.lastInView || !shown.atEnd)
      throw new Error(`${what}: the newest message is not shown at the end: ${JSON.stringify(shown)}`);
    if (shown.points.includes("spacer") || !shown.points.includes("row"))
      throw new Error(`${what}: the view is not filled with rows: ${JSON.stringify(shown)}`);
  };
  check("opened", await shownNow(browser, newest));
  const height = await browser.execute(() => document.querySelector(".tsw-conversation-canvas")!.scrollHeight);
  for (const place of [Math.round(height / 2), Math.round(height * 0.9)]) {
    await scrollCanvas(browser, place);
    const up = await shownNow(browser, newest);
    if (up.atEnd || up.points.includes("spacer") || !up.points.includes("row"))
      throw new Error(`scrolled up to ${place}: the view is not filled with rows: ${JSON.stringify(up)}`);
  }
  await scrollCanvas(browser, "end");
  check("scrolled back to the end", await shownNow(browser, newest));
}

function row(name: string, figures: Figures): string {
  const ms = (value: number) => String(Math.round(value)).padStart(6);
  return (
    `  ${name.padEnd(44)} newest message shown after ${ms(figures.shownMs)} ms` +
    `   longest stall ${ms(figures.stallMs)} ms (after it showed ${ms(figures.stallAfterShownMs)} ms)` +
    `   WebDriver round trip ${ms(figures.roundTripMs)} ms`
  );
}

it("opens a long conversation", async () => {
  await control("reset");
  await control("seed-conversation", { title: LONG.title, exchanges: LONG.exchanges, reply: REPLY });
  await control("seed-conversation", { title: SHORT.title, exchanges: SHORT.exchanges, reply: REPLY });
  await inSignedInProgram("open-bench", async (app) => {
    const { browser } = app;
    const rows: string[] = [];
    const long = `${LONG.exchanges * 2} messages`;
    const short = `${SHORT.exchanges * 2} messages`;
    if (WARM_FIRST) rows.push(row(`${short}, opened first`, await open(browser, SHORT)));
    rows.push(row(`${long}, first opening`, await open(browser, LONG)));
    if (SCREENSHOTS) await app.screenshot("open-bench-long-opened");
    await checkShown(browser, LONG);
    for (let turn = 1; turn <= TURNS; turn++) {
      rows.push(row(`${short}, turn ${turn}`, await open(browser, SHORT)));
      rows.push(row(`${long}, switched back, turn ${turn}`, await open(browser, LONG)));
      if (SCREENSHOTS && turn === 1) await app.screenshot("open-bench-long-switched-back");
    }
    console.log(
      [
        `opening a long conversation in the real program${QUICK ? " (quick: small sizes, one run)" : ""}; goal: no stall over 100 ms after the newest message shows`,
        ...rows,
      ].join("\n"),
    );
  });
});
