// A reply of one very long line, in the real program: it opens with its end drawn while the text before it
// stands in, then reads on as one text, and copies as the text it is.
import { execFileSync } from "node:child_process";
import { describe, expect, inject, it } from "vitest";

import type { Browser } from "../harness/browser";
import { openConversation, saveShot } from "../harness/chat";
import { useAppOnResetService } from "../harness/fixture";
import { paintedBoxes } from "../harness/screenPixels";
import { control } from "../harness/service";
import { signInWithSchool, startSignedOut } from "../harness/signIn";

const WORDS = "效应量约为 0.42，置信区间 0.18–0.66，p = 0.003。The difference holds after adjustment. ";
const END = "全文完";
const REPLY_SELECTOR = '.tsw-message-row[data-side="assistant"] .agent-markdown';

/** Notes, in the page, how many blocks stood in for the reply when its end was first drawn. */
async function watchOpening(browser: Browser) {
  await browser.execute(
    (selector: string, end: string) => {
      const seen = { endShown: false, standInsThen: 0 };
      const observer = new MutationObserver(() => {
        const reply = document.querySelector(selector);
        if (!reply?.textContent?.endsWith(end)) return;
        seen.endShown = true;
        seen.standInsThen = reply.querySelectorAll(".agent-markdown-stand-in").length;
        observer.disconnect();
      });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      (window as unknown as { __opening: typeof seen }).__opening = seen;
    },
    REPLY_SELECTOR,
    END,
  );
}

/** Where the reply's last characters are drawn, in the page's coordinates. */
async function endBox(browser: Browser) {
  return browser.execute((selector: string) => {
    const reply = document.querySelector(selector)!;
    const walker = document.createTreeWalker(reply, NodeFilter.SHOW_TEXT);
    let last: Text | null = null;
    while (walker.nextNode()) if ((walker.currentNode as Text).length > 0) last = walker.currentNode as Text;
    const range = document.createRange();
    range.setStart(last!, last!.length - 3);
    range.setEnd(last!, last!.length);
    const box = range.getBoundingClientRect();
    return { x: box.left, y: box.top, width: box.width, height: box.height };
  }, REPLY_SELECTOR);
}

describe("a reply of one long line, in the real program", () => {
  const app = useAppOnResetService();

  it.each<[string, { title: string; unit: string; repeat: number; shot: string }]>([
    ["one line", { title: "一行长文", unit: WORDS, repeat: 5_000, shot: "long-line-reply" }],
    [
      "short lines with no blank line between them",
      { title: "多行长文", unit: "第一行的文字。\n", repeat: 20_000, shot: "long-lines-reply" },
    ],
  ])(
    "a reply of %s opens with its end drawn, then reads on in pieces without gaps and copies as the text it is",
    async (_name, { title, unit, repeat, shot }) => {
      await control("seed-conversation", { title, exchanges: 1, reply: unit, repeat, tail: END });
      // The reply as the stand-in seeds it: its number, then the text.
      const reply = `1 ${unit.repeat(repeat)}${END}`;
      const { browser } = app.current;
      await startSignedOut(browser);
      await signInWithSchool(browser);
      await watchOpening(browser);
      await openConversation(browser, title);

      // While it opens: the end is drawn at once, the text before it standing in to be drawn by later tasks.
      await browser.waitUntil(
        () => browser.execute(() => (window as unknown as { __opening: { endShown: boolean } }).__opening.endShown),
        { timeout: 60_000, timeoutMsg: "the reply's end never showed" },
      );
      const opening = await browser.execute(
        () => (window as unknown as { __opening: { standInsThen: number } }).__opening.standInsThen,
      );
      expect(opening).toBeGreaterThan(0);
      await browser.waitUntil(
        () =>
          browser.execute(
            (selector: string) => !document.querySelector(`${selector} .agent-markdown-stand-in`),
            REPLY_SELECTOR,
          ),
        { timeout: 60_000, timeoutMsg: "blocks still stood in for the reply a minute after it opened" },
      );

      // Drawn in pieces, each right under the one before it, as wide as the reply: one run of text. A piece
      // cut after a line end ends with its last line, no empty one after it.
      const layout = await browser.execute((selector: string) => {
        const element = document.querySelector(selector)!;
        const pieces = [...element.querySelectorAll<HTMLElement>(".agent-markdown-flat-piece")];
        const boxes = pieces.map((piece) => piece.getBoundingClientRect());
        const width = element.getBoundingClientRect().width;
        const lineHeight = parseFloat(getComputedStyle(pieces[0]!).lineHeight);
        const faults: string[] = [];
        boxes.forEach((box, i) => {
          if (Math.abs(box.width - width) > 0.5) faults.push(`piece ${i} is ${box.width} px wide of ${width}`);
          const before = boxes[i - 1];
          if (before && Math.abs(box.top - before.bottom) > 0.5)
            faults.push(`piece ${i} starts ${box.top - before.bottom} px after the one before`);
          if (before && Math.abs(box.left - before.left) > 0.5)
            faults.push(`piece ${i} starts at x ${box.left}, not ${before.left}`);
        });
        // The space under each piece's last line of text: an empty line after a line end would show there.
        const under = pieces.map((piece, i) => {
          const text = piece.lastChild as Text;
          const last = text.data.replace(/\n$/, "").length;
          const range = document.createRange();
          range.setStart(text, last - 1);
          range.setEnd(text, last);
          return Math.round(boxes[i]!.bottom - range.getBoundingClientRect().bottom);
        });
        return { pieces: pieces.length, faults, under, lineHeight, text: element.textContent };
      }, REPLY_SELECTOR);
      expect(layout.pieces).toBeGreaterThan(reply.length / 4096);
      expect(layout.faults).toEqual([]);
      expect(layout.under.filter((space) => space > layout.lineHeight / 2)).toEqual([]);
      expect(layout.text).toBe(reply);
      const [end] = await paintedBoxes(browser, "long-line-end", [await endBox(browser)]);
      expect(end!.ink).toBeGreaterThan(5);
      await saveShot(browser, shot);

      // Selected whole and copied with the keyboard, the reply is its text exactly: no line break between pieces.
      const selected = await browser.execute((selector: string) => {
        const range = document.createRange();
        range.selectNodeContents(document.querySelector(selector)!);
        const selection = window.getSelection()!;
        selection.removeAllRanges();
        selection.addRange(range);
        return selection.toString();
      }, REPLY_SELECTOR);
      expect(selected.length).toBe(reply.length);
      expect(selected === reply).toBe(true);
      await browser.keys(["Control", "c"]);
      const env = { ...process.env, DISPLAY: inject("display") || process.env.DISPLAY };
      let copied = "";
      await browser.waitUntil(
        async () => {
          try {
            copied = execFileSync("xclip", ["-o", "-selection", "clipboard"], {
              env,
              encoding: "utf8",
              timeout: 10_000,
            });
          } catch {
            copied = "";
          }
          return copied.length > 0;
        },
        { timeout: 20_000, timeoutMsg: "nothing was copied" },
      );
      expect(copied.length).toBe(reply.length);
      expect(copied === reply).toBe(true);
    },
  );
});
