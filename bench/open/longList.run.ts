// Benchmark (not a test): a signed-in user with a long conversation list, in the real program's window. For
// lists of none (the baseline), 10,000 and 100,000 conversations: the longest stall of the page's main
// thread (a 50 ms timer in the page) while the list loads after the sign-in, while the list is scrolled to its
// end, and while a conversation of 6,000 messages opens from there; each beside the baseline's.
import { it } from "vitest";

import { launchApp } from "../../e2e/harness/app";
import type { Browser } from "../../e2e/harness/browser";
import { control } from "../../e2e/harness/service";
import { shown, signInWithSchool, startSignedOut } from "../../e2e/harness/signIn";

const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
// Quick: one list only, to show the bench still runs (a program started per list).
const LISTS = QUICK ? [2_000] : [0, 10_000, 100_000];
const EXCHANGES = QUICK ? 250 : 3_000;
const LONG_TITLE = "长对话基准";
/** How long the page is watched after what was waited for showed: late effects belong to the step. */
const SETTLE_MS = 2_000;
const LIST = 'nav[aria-label="对话列表"]';

interface Step {
  shownMs: number;
  stallMs: number;
}

/** Starts the page's watch of its main thread: the longest gap of a 50 ms timer from now on. */
async function watch(browser: Browser) {
  await browser.execute(() => {
    const state = { longest: 0, timer: 0 };
    let last = performance.now();
    state.timer = window.setInterval(() => {
      const now = performance.now();
      state.longest = Math.max(state.longest, now - last);
      last = now;
    }, 50);
    (window as unknown as { __listWatch: typeof state }).__listWatch = state;
  });
}

/** Waits until `done` holds in the page, then a while more, and answers the step's figures. */
async function step(browser: Browser, what: string, start: () => Promise<void>, done: () => Promise<boolean>) {
  await watch(browser);
  const startedAt = Date.now();
  await start();
  const deadline = startedAt + (QUICK ? 120_000 : 600_000);
  while (!(await done())) {
    if (Date.now() > deadline) throw new Error(`${what}: never done`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const shownMs = Date.now() - startedAt;
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const longest = await browser.execute(() => {
    const state = (window as unknown as { __listWatch: { longest: number; timer: number } }).__listWatch;
    window.clearInterval(state.timer);
    return state.longest;
  });
  return { shownMs, stallMs: Math.max(0, longest - 50) } satisfies Step;
}

/** The title of the last entry in the list's view, or null. */
function lastInView(browser: Browser): Promise<string | null> {
  return browser.execute((selector: string) => {
    const list = document.querySelector<HTMLElement>(selector);
    if (!list) return null;
    const view = list.getBoundingClientRect();
    const entries = [...list.querySelectorAll<HTMLElement>("li.tsw-sidebar-entry")].filter((entry) => {
      const box = entry.getBoundingClientRect();
      return box.top >= view.top - 1 && box.bottom <= view.bottom + 1;
    });
    return entries.at(-1)?.querySelector(".tsw-sidebar-entry-title")?.textContent ?? null;
  }, LIST);
}

async function measure(count: number): Promise<{ load: Step; scroll: Step | null; open: Step }> {
  await control("reset");
  // The long conversation is the oldest: with a list, it is the last entry.
  await control("seed-conversation", { title: LONG_TITLE, exchanges: EXCHANGES, reply: "回答" });
  if (count > 0) await control("seed-conversations", { title: "会话", count });
  const app = await launchApp();
  try {
    const { browser } = app;
    await startSignedOut(browser);
    const total = String(count + 1);
    const load = await step(
      browser,
      "the list's load",
      () => signInWithSchool(browser),
      async () => (await browser.$(".tsw-sidebar-count").getText().catch(() => "")) === total,
    );
    let scroll: Step | null = null;
    if (count > 0) {
      scroll = await step(
        browser,
        "scrolling the list to its end",
        () =>
          browser.execute((selector: string) => {
            const list = document.querySelector<HTMLElement>(selector)!;
            list.scrollTo({ top: list.scrollHeight, behavior: "instant" });
          }, LIST),
        async () => (await lastInView(browser)) === LONG_TITLE,
      );
    }
    const entry = (await shown(browser, LIST)).$(`button*=${LONG_TITLE}`);
    await entry.waitForDisplayed({ timeout: 60_000 });
    const newest = `问题 ${EXCHANGES}`;
    const open = await step(
      browser,
      "opening the long conversation",
      () => entry.click(),
      () =>
        browser.execute((question: string) => {
          const rows = document.getElementsByClassName("tsw-message-row");
          return rows[rows.length - 2]?.textContent?.includes(question) ?? false;
        }, newest),
    );
    return { load, scroll, open };
  } catch (error) {
    await app.screenshot(`long-list-bench-${count}`);
    throw error;
  } finally {
    await app.close();
  }
}

it("stays usable with a long conversation list", async () => {
  const rows: string[] = [];
  const ms = (value: number) => String(Math.round(value)).padStart(6);
  let baseline: Awaited<ReturnType<typeof measure>> | null = null;
  for (const count of LISTS) {
    const figures = await measure(count);
    if (count === 0) baseline = figures;
    const ratio = (value: number, base: number) => (base > 0 ? ` (${(value / base).toFixed(2)} ×)` : "");
    const line = (name: string, figure: Step, base: Step | null) =>
      `    ${name.padEnd(40)} shown after ${ms(figure.shownMs)} ms${base ? ratio(figure.shownMs, base.shownMs) : ""}` +
      `   longest stall ${ms(figure.stallMs)} ms${base ? ratio(figure.stallMs, base.stallMs) : ""}`;
    const base = count === 0 ? null : baseline;
    rows.push(`  ${count === 0 ? "no other conversation (baseline)" : `${count.toLocaleString("en")} conversations`}`);
    rows.push(line("the list, after the sign-in", figures.load, base?.load ?? null));
    if (figures.scroll) rows.push(line("its last entry, scrolled to the end", figures.scroll, null));
    rows.push(line(`${EXCHANGES * 2} messages opened from the list`, figures.open, base?.open ?? null));
  }
  console.log(
    [
      `a long conversation list in the real program${QUICK ? " (quick: small sizes)" : ""}; goal: no stall over 250 ms`,
      ...rows,
    ].join("\n"),
  );
});
