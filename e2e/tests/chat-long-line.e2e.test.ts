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
    [
      "Chinese sentences with no space or line end",
      {
        title: "中文长段",
        unit: "研究表明，该方法在多个数据集上均取得了显著的效果提升，且在不同的参数设置下保持稳定。",
        repeat: 2_500,
        shot: "long-chinese-paragraph-reply",
      },
    ],
  ])(
    "a reply of %s opens with its end drawn, then reads on as one text, broken only at a sentence's end, and copies as the text it is",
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

      // Drawn in paragraphs, each right under the one before it, as wide as the reply: one run of text. A
      // paragraph cut after a line end ends with its last line, no empty one after it.
      const layout = await browser.execute((selector: string) => {
        const element = document.querySelector(selector)!;
        const paragraphs = [...element.querySelectorAll<HTMLElement>(".agent-markdown-flat-piece")];
        const boxes = paragraphs.map((paragraph) => paragraph.getBoundingClientRect());
        const width = element.getBoundingClientRect().width;
        const lineHeight = parseFloat(getComputedStyle(paragraphs[0]!).lineHeight);
        const faults: string[] = [];
        boxes.forEach((box, i) => {
          if (Math.abs(box.width - width) > 0.5) faults.push(`paragraph ${i} is ${box.width} px wide of ${width}`);
          const before = boxes[i - 1];
          if (before && Math.abs(box.top - before.bottom) > 0.5)
            faults.push(`paragraph ${i} starts ${box.top - before.bottom} px after the one before`);
          if (before && Math.abs(box.left - before.left) > 0.5)
            faults.push(`paragraph ${i} starts at x ${box.left}, not ${before.left}`);
        });
        // The space under each paragraph's last line of text: an empty line after a line end would show there.
        const under = paragraphs.map((paragraph, i) => {
          const text = paragraph.lastChild as Text;
          const last = text.data.replace(/\n$/, "").length;
          const range = document.createRange();
          range.setStart(text, last - 1);
          range.setEnd(text, last);
          return Math.round(boxes[i]!.bottom - range.getBoundingClientRect().bottom);
        });
        // Within a paragraph the pieces read on as one text: the lines break where they would in one text node.
        const broken = paragraphs.flatMap((paragraph, i) => {
          const whole = paragraph.cloneNode(false) as HTMLElement;
          whole.textContent = paragraph.textContent;
          paragraph.after(whole);
          const height = whole.getBoundingClientRect().height;
          whole.remove();
          return Math.abs(height - boxes[i]!.height) > 0.5
            ? [`paragraph ${i}: ${boxes[i]!.height} px, as one text ${height}`]
            : [];
        });
        // Lines that hold the end of one piece and the start of the next, away from their paragraph's last line.
        let joined = 0;
        let firstJoined: [number, number] | null = null;
        for (const [p, paragraph] of paragraphs.entries()) {
          const box = paragraph.getBoundingClientRect();
          const nodes = [...paragraph.childNodes] as Text[];
          for (let n = 0; n + 1 < nodes.length; n++) {
            const range = document.createRange();
            range.setStart(nodes[n]!, Math.max(0, nodes[n]!.length - 1));
            range.setEnd(nodes[n + 1]!, Math.min(1, nodes[n + 1]!.length));
            const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
            const line = rects[0];
            if (
              line &&
              line.bottom < box.bottom - lineHeight &&
              rects.every((rect) => Math.abs(rect.top - line.top) < 1)
            ) {
              joined += 1;
              firstJoined ??= [p, n];
            }
          }
        }
        return {
          paragraphs: paragraphs.length,
          pieces: paragraphs.reduce((count, paragraph) => count + paragraph.childNodes.length, 0),
          ends: paragraphs.slice(0, -1).map((paragraph) => paragraph.textContent!.slice(-3)),
          faults,
          under,
          broken,
          joined,
          firstJoined,
          lineHeight,
          text: element.textContent,
        };
      }, REPLY_SELECTOR);
      expect(layout.pieces).toBeGreaterThan(reply.length / 1024);
      // Few breaks: a paragraph holds many pieces, and ends where a sentence or a line does.
      expect(layout.paragraphs).toBeLessThan(reply.length / 8192);
      expect(layout.ends.filter((end) => !/(?:[。！？；.!?;]["”’」』）)\]]*\s?|\n)$/.test(end))).toEqual([]);
      expect(layout.faults).toEqual([]);
      expect(layout.broken).toEqual([]);
      expect(layout.under.filter((space) => space > layout.lineHeight / 2)).toEqual([]);
      expect(layout.text).toBe(reply);
      const [end] = await paintedBoxes(browser, "long-line-end", [await endBox(browser)]);
      expect(end!.ink).toBeGreaterThan(5);
      if (!unit.includes("\n")) {
        // Pieces end within lines; on screen, such a line is painted from its start to its end.
        expect(layout.joined).toBeGreaterThan(0);
        const line = await browser.execute(
          (selector: string, p: number, n: number) => {
            const reply = document.querySelector(selector)!;
            const canvas = reply.closest<HTMLElement>(".tsw-conversation-canvas")!;
            const paragraph = reply.querySelectorAll<HTMLElement>(".agent-markdown-flat-piece")[p]!;
            const [first, second] = [paragraph.childNodes[n], paragraph.childNodes[n + 1]] as Text[];
            const range = document.createRange();
            range.setStart(first!, first!.length - 1);
            range.setEnd(second!, 1);
            const top = range.getClientRects()[0]!.top;
            canvas.scrollBy({
              top: top - canvas.getBoundingClientRect().top - canvas.clientHeight / 2,
              behavior: "instant",
            });
            const rect = range.getClientRects()[0]!;
            const box = paragraph.getBoundingClientRect();
            return { x: box.left, y: rect.top, width: box.width, height: rect.height };
          },
          REPLY_SELECTOR,
          layout.firstJoined![0],
          layout.firstJoined![1],
        );
        const halves = await paintedBoxes(browser, "long-line-joined", [
          { ...line, width: line.width / 2 },
          { ...line, x: line.x + line.width / 2, width: line.width / 2 },
        ]);
        expect(halves.map((half) => half.ink > 20)).toEqual([true, true]);
      }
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
