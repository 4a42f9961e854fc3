// A sidebar of ten thousand conversations, in the real program: it draws what is in view, scrolls to its end,
// opens an entry there and keeps the focused entry through scrolling away from it.
import { describe, expect, it } from "vitest";
import { Key } from "webdriverio";

import type { Browser } from "../harness/browser";
import { saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { paintedBoxes } from "../harness/screenPixels";
import { control } from "../harness/service";
import { shown, signInWithSchool, startSignedOut } from "../harness/signIn";

const COUNT = 10_000;
const LIST = 'nav[aria-label="对话列表"]';

/** What the list shows: the entries drawn, and those whose title is in view, top to bottom. */
async function listShows(browser: Browser) {
  return browser.execute((selector: string) => {
    const list = document.querySelector<HTMLElement>(selector)!;
    const view = list.getBoundingClientRect();
    const entries = [...list.querySelectorAll<HTMLElement>("li.tsw-sidebar-entry")];
    const inView = entries.filter((entry) => {
      const box = entry.getBoundingClientRect();
      return box.top >= view.top - 1 && box.bottom <= view.bottom + 1;
    });
    // Points down the middle of the list: on entries (or the space between two), never on what stands for
    // entries not drawn.
    const points: string[] = [];
    for (let step = 1; step < 10; step++) {
      const hit = document.elementFromPoint(view.left + view.width / 2, view.top + (view.height * step) / 10);
      points.push(
        hit?.closest("li.tsw-sidebar-entry") ? "entry" : hit?.closest(".tsw-sidebar-spacer") ? "spacer" : "between",
      );
    }
    const title = (entry: HTMLElement) => entry.querySelector(".tsw-sidebar-entry-title")?.textContent ?? "";
    const last = inView.at(-1);
    const filled = !points.includes("spacer") && points.filter((point) => point === "entry").length >= 7;
    return {
      drawn: entries.length,
      filled,
      inView: inView.map(title),
      points,
      atEnd: list.scrollHeight - list.scrollTop - list.clientHeight < 2,
      lastBox:
        last && (({ left, top, width, height }) => ({ x: left, y: top, width, height }))(last.getBoundingClientRect()),
      positions: inView.map((entry) => [entry.getAttribute("aria-posinset"), entry.getAttribute("aria-setsize")]),
    };
  }, LIST);
}

async function scrollList(browser: Browser, to: "top" | "end") {
  await browser.execute(
    (selector: string, place: "top" | "end") => {
      const list = document.querySelector<HTMLElement>(selector)!;
      list.scrollTo({ top: place === "top" ? 0 : list.scrollHeight, behavior: "instant" });
    },
    LIST,
    to,
  );
}

describe("a sidebar of ten thousand conversations, in the real program", () => {
  const app = useAppOnResetService();

  it("draws the entries in view, scrolls to the last one and opens it, and keeps the focused one", async () => {
    await control("seed-conversations", { title: "会话", count: COUNT });
    const { browser } = app.current;
    await startSignedOut(browser);
    await signInWithSchool(browser);
    await shown(browser, `${LIST} .tsw-sidebar-entry`);
    expect(await browser.$(".tsw-sidebar-count").getText()).toBe(String(COUNT));

    // The newest entries fill the list's view; the others are not drawn.
    const opened = await listShows(browser);
    expect(opened.inView.slice(0, 3)).toEqual([`会话 ${COUNT}`, `会话 ${COUNT - 1}`, `会话 ${COUNT - 2}`]);
    expect(opened.filled, opened.points.join()).toBe(true);
    expect(opened.drawn).toBeLessThan(100);
    expect(opened.positions[0]).toEqual(["1", String(COUNT)]);

    // Scrolled to its end, the list shows its last entries, drawn and painted.
    await scrollList(browser, "end");
    await browser.waitUntil(async () => (await listShows(browser)).inView.at(-1) === "会话 1", {
      timeout: 30_000,
      timeoutMsg: "the last entry never showed at the end of the list",
    });
    const end = await listShows(browser);
    expect(end.atEnd).toBe(true);
    expect(end.inView.slice(-3)).toEqual(["会话 3", "会话 2", "会话 1"]);
    expect(end.filled, end.points.join()).toBe(true);
    expect(end.drawn).toBeLessThan(100);
    expect(end.positions.at(-1)).toEqual([String(COUNT), String(COUNT)]);
    const [painted] = await paintedBoxes(browser, "sidebar-long-list-end", [end.lastBox!]);
    expect(painted!.ink).toBeGreaterThan(20);

    // Opened from there, it is the active entry, still in view.
    const last = await browser.$(
      '//nav[@aria-label="对话列表"]//button[span[@class="tsw-sidebar-entry-title" and text()="会话 1"]]',
    );
    await last.click();
    await shown(browser, "h1=会话 1");
    const activeTitle = () =>
      browser.execute(
        (selector: string) =>
          document.querySelector(`${selector} li[data-active="true"] .tsw-sidebar-entry-title`)?.textContent,
        LIST,
      );
    await browser.waitUntil(async () => (await activeTitle()) === "会话 1", {
      timeout: 10_000,
      timeoutMsg: "the last entry is not marked active",
    });
    expect((await listShows(browser)).inView.at(-1)).toBe("会话 1");
    await saveShot(browser, "sidebar-long-list-end");

    // Scrolled back to the top, the list shows its first entries again.
    await scrollList(browser, "top");
    await browser.waitUntil(async () => (await listShows(browser)).inView[0] === `会话 ${COUNT}`, {
      timeout: 30_000,
      timeoutMsg: "the first entry never showed again at the top of the list",
    });
    const top = await listShows(browser);
    expect(top.filled, top.points.join()).toBe(true);

    // Tab walks down the entries (an entry's select button, then its two actions) past those drawn ahead of
    // the view: each is drawn before the focus reaches it, and brought into view.
    await browser.execute((selector: string) => {
      document.querySelector<HTMLButtonElement>(`${selector} button.tsw-sidebar-select`)!.focus();
    }, LIST);
    const walked = 30;
    for (let step = 0; step < 3 * walked; step++) await browser.keys(Key.Tab);
    const focusedTitle = () =>
      browser.execute(
        () => document.activeElement?.closest("li")?.querySelector(".tsw-sidebar-entry-title")?.textContent,
      );
    expect(await focusedTitle()).toBe(`会话 ${COUNT - walked}`);
    expect(await browser.execute(() => document.activeElement?.className)).toBe("tsw-sidebar-select");
    expect((await listShows(browser)).inView).toContain(`会话 ${COUNT - walked}`);

    // Scrolled away to the end, the focused entry keeps the focus.
    await scrollList(browser, "end");
    await browser.waitUntil(async () => (await listShows(browser)).inView.at(-1) === "会话 1", {
      timeout: 30_000,
      timeoutMsg: "the last entry never showed again at the end of the list",
    });
    expect(await focusedTitle()).toBe(`会话 ${COUNT - walked}`);
  });
});
