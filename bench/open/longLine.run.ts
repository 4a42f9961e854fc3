// Benchmark (not a test): opening a conversation whose one reply is 5 MB on a single line, beside one whose
// reply is 5 MB in paragraphs, in the real program's window. For each opening: the longest stall of the
// page's main thread (a 50 ms timer in the page) until the reply's last words show and for two seconds after.
import { it } from "vitest";

import type { Browser } from "../../e2e/harness/browser";
import { control } from "../../e2e/harness/service";
import { shown } from "../../e2e/harness/signIn";

import { inSignedInProgram } from "./signedInProgram";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const SIZE = QUICK ? 1_000_000 : 5_000_000;
const TURNS = QUICK ? 1 : 3;
const SETTLE_MS = 2_000;
const END = "全文完";

const WORDS = "效应量约为 0.42，置信区间 0.18–0.66，p = 0.003。The difference holds after adjustment. ";
const PARAGRAPH = WORDS.repeat(8) + "\n\n";

/** A finished exchange whose reply is `unit` repeated to SIZE characters, then END; built by the stand-in. */
async function seed(title: string, unit: string) {
  await control("seed-conversation", {
    title,
    exchanges: 1,
    reply: unit,
    repeat: Math.ceil(SIZE / unit.length),
    tail: END,
  });
}

/** Opens the conversation and answers the longest stall, in ms, until its reply's end shows and a while after. */
async function open(browser: Browser, title: string): Promise<{ shownMs: number; stallMs: number }> {
  const entry = (await shown(browser, 'nav[aria-label="对话列表"]')).$(`button*=${title}`);
  await entry.waitForDisplayed({ timeout: 20_000 });
  await browser.execute((end: string) => {
    const state = { longest: 0, seen: false, shownAt: 0, timer: 0 };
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
      if (!state.seen) {
        const rows = document.querySelectorAll('.tsw-message-row[data-side="assistant"]');
        const content = rows[rows.length - 1]?.lastElementChild;
        // Shown once its last characters are laid out (this read waits for that layout, so its time
        // counts as a stall) and the frame that holds them has been drawn: the frame after it has begun.
        if (content?.textContent?.endsWith(end) && laidOut(content, end.length)) {
          state.seen = true;
          requestAnimationFrame(() => requestAnimationFrame(() => (state.shownAt = Date.now())));
        }
      }
    }, 50);
    (window as unknown as { __longWatch: typeof state }).__longWatch = state;
  }, END);
  const clickedAt = Date.now();
  await entry.click();
  const deadline = Date.now() + 300_000;
  let shownAt = 0;
  while (!shownAt) {
    if (Date.now() > deadline) throw new Error(`${title}: the reply's end never showed`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    shownAt = await browser.execute(
      () => (window as unknown as { __longWatch: { shownAt: number } }).__longWatch.shownAt,
    );
  }
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const longest = await browser.execute(() => {
    const state = (window as unknown as { __longWatch: { longest: number; timer: number } }).__longWatch;
    window.clearInterval(state.timer);
    return state.longest;
  });
  return { shownMs: shownAt - clickedAt, stallMs: Math.max(0, longest - 50) };
}

it("opens a reply of one long line", async () => {
  await control("reset");
  await seed("一行长文", WORDS);
  await seed("分段长文", PARAGRAPH);
  await inSignedInProgram("long-line-bench", async ({ browser }) => {
    const rows: string[] = [];
    const mb = `${(SIZE / 1e6).toFixed(0)} MB`;
    for (let turn = 1; turn <= TURNS; turn++) {
      for (const [title, name] of [
        ["一行长文", `${mb} on one line`],
        ["分段长文", `${mb} in paragraphs`],
      ] as const) {
        const figures = await open(browser, title);
        rows.push(
          `  ${`${name}, turn ${turn}`.padEnd(32)} reply's end shown after ${String(figures.shownMs).padStart(6)} ms` +
            `   longest stall ${String(Math.round(figures.stallMs)).padStart(6)} ms`,
        );
      }
    }
    console.log(
      [`opening a reply of one long line in the real program${QUICK ? " (quick: 1 MB, one turn)" : ""}`, ...rows].join(
        "\n",
      ),
    );
  });
});
