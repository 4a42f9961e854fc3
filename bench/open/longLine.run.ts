// Benchmark (not a test): opening a conversation whose one reply is a long plain text of one paragraph, beside
// one whose reply is the same text in paragraphs, in the real program's window: 5 MB of words on a single
// line, one letter under a million combining marks (one character cluster), and 1 MB of Chinese sentences
// with no space or line end. For each opening: the longest stall of the page's main thread (a 50 ms timer in
// the page) until the reply is drawn whole (its last words show and no part of it stands in for text still
// to be drawn) and for two seconds after, and its ratio to the paragraphs'.
import { it } from "vitest";

import type { Browser } from "../../e2e/harness/browser";
import { control } from "../../e2e/harness/service";
import { shown } from "../../e2e/harness/signIn";

import { inSignedInProgram } from "./signedInProgram";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const TURNS = QUICK ? 1 : 3;
const SETTLE_MS = 2_000;
const END = "全文完";
const STAND_IN = ".agent-markdown-stand-in";

const WORDS = "效应量约为 0.42，置信区间 0.18–0.66，p = 0.003。The difference holds after adjustment. ";
const SENTENCE = "研究表明，该方法在多个数据集上均取得了显著的效果提升，且在不同的参数设置下保持稳定。";
const MARK = "\u0301";

interface Reply {
  /** What the seeded reply is built of: `head`, then `unit` to the size, then the end. */
  head?: string;
  unit: string;
  size: number;
}

interface Case {
  name: string;
  /** The text as one paragraph, and the same text in paragraphs. */
  one: Reply;
  paragraphs: Reply;
}

const CASES: Case[] = [
  {
    name: `${QUICK ? 1 : 5} MB of words on one line`,
    one: { unit: WORDS, size: QUICK ? 1_000_000 : 5_000_000 },
    paragraphs: { unit: WORDS.repeat(8) + "\n\n", size: QUICK ? 1_000_000 : 5_000_000 },
  },
  {
    name: "a letter under a million marks",
    one: { head: "a", unit: MARK, size: 1_000_000 },
    paragraphs: { unit: `a${MARK.repeat(99)}\n\n`, size: 1_000_000 },
  },
  {
    name: `${QUICK ? "256 KB" : "1 MB"} of Chinese in one paragraph`,
    one: { unit: SENTENCE, size: QUICK ? 256_000 : 1_000_000 },
    paragraphs: { unit: SENTENCE.repeat(20) + "\n\n", size: QUICK ? 256_000 : 1_000_000 },
  },
];

/** A finished exchange whose reply is built by the stand-in, ending with END. */
async function seed(title: string, { head, unit, size }: Reply) {
  await control("seed-conversation", {
    title,
    exchanges: 1,
    reply: unit,
    repeat: Math.ceil(size / unit.length),
    ...(head !== undefined && { head }),
    tail: END,
  });
}

interface Opening {
  /** From the click until the reply's end shows, and until the reply is drawn whole. */
  shownMs: number;
  wholeMs: number;
  /** The longest stall until it is drawn whole and a while after. */
  stallMs: number;
}

/** A short conversation opened before each measured one, so that each is opened anew. */
const SHORT = { title: "短对话", reply: "短回复。" };

/** Opens the conversation and answers how long it takes to draw and the longest stall meanwhile, in ms. */
async function open(browser: Browser, title: string): Promise<Opening> {
  const list = await shown(browser, 'nav[aria-label="对话列表"]');
  await list.$(`button*=${SHORT.title}`).click();
  await browser.waitUntil(
    () =>
      browser.execute((reply: string) => {
        const rows = document.querySelectorAll('.tsw-message-row[data-side="assistant"]');
        return rows.length === 1 && rows[0]!.lastElementChild?.textContent?.endsWith(reply) === true;
      }, SHORT.reply),
    { timeout: 60_000, timeoutMsg: "the short conversation never showed" },
  );
  const entry = list.$(`button*=${title}`);
  await entry.waitForDisplayed({ timeout: 20_000 });
  await browser.execute((end: string, standIn: string) => {
    const state = { longest: 0, seen: false, shownAt: 0, wholeAt: 0, timer: 0 };
    const laidOut = (content: Element, chars: number) => {
      const walker = document.createTreeWalker(content, NodeFilter.SHOW_TEXT);
      let lastText: Text | null = null;
      while (walker.nextNode()) if ((walker.currentNode as Text).length > 0) lastText = walker.currentNode as Text;
      if (!lastText || lastText.length < chars) return false;
      const range = document.createRange();
      range.setStart(lastText, lastText.length - chars);
      range.setEnd(lastText, lastText.length);
      return range.getClientRects().length > 0;
    };
    let last = performance.now();
    state.timer = window.setInterval(() => {
      const now = performance.now();
      state.longest = Math.max(state.longest, now - last);
      last = now;
      const rows = document.querySelectorAll('.tsw-message-row[data-side="assistant"]');
      const content = rows[rows.length - 1]?.lastElementChild;
      if (!state.seen) {
        // Shown once its last characters are laid out (this read waits for that layout, so its time
        // counts as a stall) and the frame that holds them has been drawn: the frame after it has begun.
        if (content?.textContent?.endsWith(end) && laidOut(content, end.length)) {
          state.seen = true;
          requestAnimationFrame(() => requestAnimationFrame(() => (state.shownAt = Date.now())));
        }
      } else if (state.shownAt && !state.wholeAt && !content?.querySelector(standIn)) state.wholeAt = Date.now();
    }, 50);
    (window as unknown as { __longWatch: typeof state }).__longWatch = state;
  }, END, STAND_IN);
  const clickedAt = Date.now();
  await entry.click();
  const deadline = Date.now() + 300_000;
  let times = { shownAt: 0, wholeAt: 0 };
  while (!times.wholeAt) {
    if (Date.now() > deadline) throw new Error(`${title}: the reply was never drawn whole`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    times = await browser.execute(() => {
      const { shownAt, wholeAt } = (window as unknown as { __longWatch: { shownAt: number; wholeAt: number } })
        .__longWatch;
      return { shownAt, wholeAt };
    });
  }
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const longest = await browser.execute(() => {
    const state = (window as unknown as { __longWatch: { longest: number; timer: number } }).__longWatch;
    window.clearInterval(state.timer);
    return state.longest;
  });
  return { shownMs: times.shownAt - clickedAt, wholeMs: times.wholeAt - clickedAt, stallMs: Math.max(0, longest - 50) };
}

it("opens a reply of one long paragraph", async () => {
  await control("reset");
  await control("seed-conversation", { title: SHORT.title, exchanges: 1, reply: SHORT.reply, repeat: 1, tail: "" });
  for (const [i, entry] of CASES.entries()) {
    await seed(`一段长文 ${i}`, entry.one);
    await seed(`分段长文 ${i}`, entry.paragraphs);
  }
  await inSignedInProgram("long-line-bench", async ({ browser }) => {
    const rows: string[] = [];
    const ms = (value: number) => String(Math.round(value)).padStart(6);
    for (const [i, entry] of CASES.entries()) {
      rows.push(`  ${entry.name}`);
      for (let turn = 1; turn <= TURNS; turn++) {
        // In turns which goes first: the first opening of a text also pays for glyphs drawn the first time.
        const order = turn % 2 === 1 ? ["一段长文", "分段长文"] : ["分段长文", "一段长文"];
        const [first, second] = [await open(browser, `${order[0]} ${i}`), await open(browser, `${order[1]} ${i}`)];
        const [one, paragraphs] = turn % 2 === 1 ? [first, second] : [second, first];
        const ratio = paragraphs.stallMs > 0 ? (one.stallMs / paragraphs.stallMs).toFixed(2) : "n/a";
        rows.push(
          `    turn ${turn}: one paragraph: end shown after ${ms(one.shownMs)} ms, whole after ${ms(one.wholeMs)} ms,` +
            ` longest stall ${ms(one.stallMs)} ms; in paragraphs: ${ms(paragraphs.shownMs)} / ${ms(paragraphs.wholeMs)} ms,` +
            ` stall ${ms(paragraphs.stallMs)} ms; stall ratio ${ratio}`,
        );
      }
    }
    console.log(
      [
        `opening a reply of one long paragraph in the real program${QUICK ? " (quick: smaller sizes, one turn)" : ""}; goal: no stall over 250 ms`,
        ...rows,
      ].join("\n"),
    );
  });
});
