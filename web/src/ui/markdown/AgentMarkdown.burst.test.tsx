import { act, render } from "@testing-library/react";
import fc from "fast-check";
import { afterEach, describe, expect, it, vi } from "vitest";

import { drawnMarkup, wholeRender } from "../../test/markdownMarkup";

import { AgentMarkdown, FLAT_PIECE_CLASS, COLLAPSIBLE_CLASS } from "./AgentMarkdown";
import { FLAT_PIECE_CHARS } from "./markdownBlocks";

/** Blocks of the kinds a reply is made of, numbered so that no two read alike. */
const BLOCKS = [
  (n: number) => `## 第 ${n} 节`,
  (n: number) => `效应量约为 **0.${n}**，p = 0.003。`,
  (n: number) => `- 数据来源 ${n}\n- 方法 ${n}`,
  (n: number) => `> 引用 ${n}`,
  (n: number) => `| 组 | n |\n|---|---|\n| A | ${n} |`,
];
const blocks = (from: number, count: number) =>
  Array.from({ length: count }, (_, i) => `${BLOCKS[(from + i) % BLOCKS.length]!(from + i)}\n\n`).join("");

const STAND_IN = ".agent-markdown-stand-in";

/**
 * Watches every change of the drawn reply: the stretches of the text shown so far (all of the text handed
 * over but what stand-ins hold back), and each stand-in that covers text shown before.
 */
function watchStandIns(container: HTMLElement, content: () => string) {
  const shown: [number, number][] = [];
  const covered: string[] = [];
  let standIns = 0;
  const check = () => {
    const held = [...container.querySelectorAll<HTMLElement>(STAND_IN)].map(
      (element) => [Number(element.dataset.from), Number(element.dataset.to)] as const,
    );
    standIns = Math.max(standIns, held.length);
    for (const [from, to] of held) {
      for (const [start, end] of shown) {
        if (start < to && from < end) covered.push(`${from}–${to} over ${start}–${end}`);
      }
    }
    // What lies between stand-ins is shown, but for the blank lines between blocks.
    const text = content();
    const show = (from: number, to: number) => {
      while (from < to && /\s/.test(text[from]!)) from += 1;
      while (to > from && /\s/.test(text[to - 1]!)) to -= 1;
      if (from < to) shown.push([from, to]);
    };
    let at = 0;
    for (const [from, to] of [...held].sort((a, b) => a[0] - b[0])) {
      show(at, from);
      at = Math.max(at, to);
    }
    show(at, text.length);
  };
  const observer = new MutationObserver(check);
  observer.observe(container, { subtree: true, childList: true, characterData: true });
  return {
    covered,
    /** The most stand-ins seen at once. */
    standIns: () => standIns,
    stop: () => observer.disconnect(),
  };
}

const nextTask = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

/** Lets the page's frames and tasks run until no stand-in is left. */
async function drawnOut(container: HTMLElement) {
  for (let step = 0; step < 200 && container.querySelector(STAND_IN); step += 1) await nextTask();
}

afterEach(() => vi.restoreAllMocks());

describe("AgentMarkdown drawing a reply that arrives at once", () => {
  it("draws the end of a burst at once and what comes before it over later tasks, ending as a whole parse", async () => {
    const text = blocks(0, 300);
    const { container, rerender, unmount } = render(<AgentMarkdown content={blocks(0, 3)} />);
    act(() => rerender(<AgentMarkdown content={text} />));
    // The last blocks are drawn, the ones before them stand in for now.
    expect(container.textContent).toContain("第 295 节");
    expect(container.textContent).toContain("引用 298");
    expect(container.querySelectorAll(STAND_IN).length).toBeGreaterThan(0);
    expect(container.textContent).not.toContain("第 100 节");
    await drawnOut(container);
    expect(drawnMarkup(container)).toBe(wholeRender(text));
    unmount();
  });

  it("draws a long reply opened whole from its end too, and a reply of some pages at once", async () => {
    // A reply of megabytes in blocks, opened once its parse is kept, would be laid out in one frame. Time
    // stands still, so each parse ends within its frame's budget, as a kept parse has.
    vi.spyOn(performance, "now").mockReturnValue(0);
    const long = blocks(0, 3000);
    const { container, unmount } = render(<AgentMarkdown content={long} />);
    expect(container.textContent).toContain("第 2995 节");
    expect(container.querySelectorAll(STAND_IN).length).toBeGreaterThan(0);
    expect(container.textContent).not.toContain("第 100 节");
    await drawnOut(container);
    expect(drawnMarkup(container)).toBe(wholeRender(long));
    unmount();
    const pages = blocks(0, 1200);
    expect(pages.length).toBeGreaterThan(16 * 1024);
    const short = render(<AgentMarkdown content={pages} />);
    expect(short.container.querySelector(STAND_IN)).toBeNull();
    short.unmount();
  });

  it("draws a short reply and small deltas at once", () => {
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    let text = "";
    for (let n = 0; n < 200; n += 7) {
      text += blocks(n, 7);
      act(() => rerender(<AgentMarkdown content={text} />));
      expect(container.querySelector(STAND_IN)).toBeNull();
    }
    expect(drawnMarkup(container)).toBe(wholeRender(text));
    unmount();
  });

  // Replies cut into deltas of any size, frames between them or not, with a parse fast enough for each
  // delta or one that falls behind (the rest shown as plain text until it catches up), and a reply
  // replaced by another that starts alike.
  const stream = fc.record({
    count: fc.integer({ min: 100, max: 420 }),
    cuts: fc.uniqueArray(fc.double({ min: 0, max: 1, noNaN: true }), { minLength: 1, maxLength: 6 }),
    frames: fc.array(fc.integer({ min: 0, max: 3 }), { minLength: 6, maxLength: 6 }),
    slowParse: fc.boolean(),
    replacedAt: fc.option(fc.integer({ min: 1, max: 300 }), { nil: null }),
  });

  it("never puts text it drew back behind a stand-in, and ends as a whole parse", async () => {
    await fc.assert(
      fc.asyncProperty(stream, async ({ count, cuts, frames, slowParse, replacedAt }) => {
        const first = blocks(0, count);
        const texts = [first];
        // Another reply that starts as the first did, then goes on otherwise.
        if (replacedAt !== null)
          texts.push(`${blocks(0, Math.min(replacedAt, count))}另一段回复\n\n${blocks(500, 150)}`);
        if (slowParse) {
          let clock = 0;
          vi.spyOn(performance, "now").mockImplementation(() => (clock += 15));
        }
        let content = "";
        const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
        const watch = watchStandIns(container, () => content);
        try {
          for (const text of texts) {
            const ends = [...cuts.map((cut) => Math.max(1, Math.floor(cut * text.length))), text.length];
            for (const [i, end] of [...new Set(ends)].sort((a, b) => a - b).entries()) {
              content = text.slice(0, end);
              act(() => rerender(<AgentMarkdown content={content} />));
              for (let frame = 0; frame < (frames[i] ?? 0); frame += 1) await nextTask();
            }
          }
          await drawnOut(container);
          expect(watch.covered).toEqual([]);
          expect(drawnMarkup(container)).toBe(wholeRender(content));
        } finally {
          watch.stop();
          unmount();
          vi.restoreAllMocks();
        }
      }),
      { numRuns: 12 },
    );
  }, 180_000);
});

describe("AgentMarkdown drawing a plain text longer than a block", () => {
  it.each<[string, string, boolean]>([
    ["ideographs with no space", "研究表明，该方法保持稳定。", true],
    ["words with single spaces", "The difference holds after adjustment; ", true],
    ["two spaces in a row", "a  b。", false],
    ["a tab", "a\tb。", false],
    ["line ends", "a。\nb。", false],
  ])("%s: its chunks let their white space collapse: %s", (_name, unit, collapses) => {
    const text = `开头${unit.repeat(Math.ceil(70_000 / unit.length))}全文完`;
    const { container, unmount } = render(<AgentMarkdown content={text} />);
    try {
      const chunks = [...container.querySelectorAll(`.${FLAT_PIECE_CLASS}`)];
      expect(chunks.length).toBeGreaterThan(0);
      // A chunk that starts or ends with a space keeps its spaces too: collapsed, they would not copy.
      const collapsible = (chunk: Element) => !/^ | $/.test(chunk.textContent!) && collapses;
      expect(chunks.map((chunk) => chunk.classList.contains(COLLAPSIBLE_CLASS))).toEqual(chunks.map(collapsible));
    } finally {
      unmount();
    }
  });

  const line = `开头：${"效应量约为 0.42，置信区间 0.18–0.66，p = 0.003。The difference holds after adjustment. ".repeat(5000)}全文完`;

  it.each<[string, string, string]>([
    ["a reply on one line", "", ""],
    ["a line between Markdown blocks", "# 结果\n\n- 数据来源\n- 方法\n\n", "\n\n```js\nconst a = 1;\n```\n\n**之后**"],
  ])(
    "%s: its end drawn at once, its pieces before it over later tasks, reading on as one text",
    async (_name, before, after) => {
      const text = before + line + after;
      const { container, unmount } = render(<AgentMarkdown content={text} />);
      const watch = watchStandIns(container, () => text);
      try {
        // Megabytes laid out in one frame are what stalls the window: the pieces away from the end stand in.
        expect(container.querySelectorAll(STAND_IN).length).toBeGreaterThan(0);
        expect(container.textContent).toContain("全文完");
        expect(container.textContent).not.toContain("开头");
        await drawnOut(container);
        expect(watch.covered).toEqual([]);
        // Paragraphs of chunks, each in texts of its own within its paragraph, so that they flow as one.
        const paragraphs = [...container.querySelectorAll(`p.agent-markdown-flat.${FLAT_PIECE_CLASS}`)];
        const pieces = paragraphs.flatMap((paragraph) => [...paragraph.childNodes]);
        expect(pieces.every((piece) => piece.nodeType === Node.TEXT_NODE)).toBe(true);
        expect(pieces.length).toBeGreaterThanOrEqual(line.length / FLAT_PIECE_CHARS);
        expect(paragraphs.length).toBeLessThan(pieces.length / 16);
        // One paragraph follows the other with nothing between them: their text is the line, exactly.
        expect(paragraphs.map((paragraph) => paragraph.textContent).join("")).toBe(line);
        for (const [i, paragraph] of paragraphs.entries())
          if (i > 0) expect(paragraph.previousSibling).toBe(paragraphs[i - 1]);
        // The blocks around it are drawn as a parse of them alone draws them.
        const unboxed = document.createElement("div");
        unboxed.innerHTML = drawnMarkup(container);
        const reply = unboxed.firstElementChild!;
        const outside = [...reply.children].filter((child) => !child.matches(`.${FLAT_PIECE_CLASS}`));
        expect(outside.map((child) => child.outerHTML).join("\n")).toBe(
          [before, after]
            .filter((part) => part !== "")
            .map((part) => wholeRender(part.trim()).replace(/^<div class="agent-markdown">|<\/div>$/g, ""))
            .join("\n"),
        );
      } finally {
        watch.stop();
        unmount();
      }
    },
    60_000,
  );
});
