// Benchmark (not a test): opening a long conversation in the real program's window. The stand-in holds a
// conversation of 5,000 messages and one of 100; the bench opens the long one, then switches between the
// two in turns. For each opening: how long until its newest message shows, and the longest stall of the
// page's main thread (a 50 ms timer in the page), over the whole opening and after the newest message
// first showed.
import { it } from "vitest";

import { launchApp } from "../../e2e/harness/app";
import type { Browser } from "../../e2e/harness/browser";
import { control } from "../../e2e/harness/service";
import { shown, signInWithSchool, startSignedOut } from "../../e2e/harness/signIn";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const LONG_EXCHANGES = QUICK ? 250 : 2_500;
const SHORT_EXCHANGES = 50;
const TURNS = QUICK ? 1 : 3;
/** What the page shows in place of a conversation it could not read. */
const OPEN_FAILED = "这个对话暂时无法打开";
/** How long the page is watched after the newest message showed: late effects belong to the opening. */
const SETTLE_MS = 2_000;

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
  const app = await launchApp();
  try {
    const { browser } = app;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    const rows: string[] = [];
    const long = `${LONG.exchanges * 2} messages`;
    const short = `${SHORT.exchanges * 2} messages`;
    rows.push(row(`${long}, first opening`, await open(browser, LONG)));
    for (let turn = 1; turn <= TURNS; turn++) {
      rows.push(row(`${short}, turn ${turn}`, await open(browser, SHORT)));
      rows.push(row(`${long}, switched back, turn ${turn}`, await open(browser, LONG)));
    }
    console.log(
      [
        `opening a long conversation in the real program${QUICK ? " (quick: small sizes, one run)" : ""}; goal: no stall over 100 ms after the newest message shows`,
        ...rows,
      ].join("\n"),
    );
  } catch (error) {
    await app.screenshot("open-bench");
    throw error;
  } finally {
    await app.close();
  }
});
