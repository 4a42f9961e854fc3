import { act, render, screen } from "@testing-library/react";
import fc from "fast-check";
import { describe, expect, it, onTestFinished, vi } from "vitest";

import { drawnMarkup, wholeRender } from "../../test/markdownMarkup";

import { AgentMarkdown } from "./AgentMarkdown";
import { MARKDOWN_BOUNDS, TEXT_PIECE_CHARS } from "./markdownBlocks";

// Lines a reply is made of, chosen so that their mixes cross every kind of block boundary.
const LINES = [
  "# 标题",
  "Title",
  "===",
  "段落文字 with **bold** and `code`",
  "continued line",
  "- item",
  "  - nested item",
  "* other bullet",
  "+ plus item",
  "1. first",
  "2) second",
  "10. tenth",
  "   indented continuation",
  "lazy line",
  "## closed ##",
  "###### six #",
  "> quoted",
  "> > twice quoted",
  "```js",
  "```python",
  "```",
  "````",
  "~~~",
  "    indented code",
  "| a | b |",
  "|---|---|",
  "| 1 | 2 |",
  "| a \\| b | `c|d` |",
  "| x | y | z |",
  "[链接](https://example.org/x)",
  "[相对](notes.md)",
  "<!--",
  "-->",
  "<div>",
  "---",
  "***",
  "[ref]: https://example.org/ref",
  "see [word][ref]",
  "text[^1]",
  "[^1]: the note",
  "- [ ] task",
  "~~struck~~ _em_",
  "~one~ a~b~c 3~5天，7~9天",
  "https://example.org/auto",
  "",
  "",
];

const reply = fc.array(fc.constantFrom(...LINES), { minLength: 1, maxLength: 30 }).map((lines) => lines.join("\n"));

/** A text cut into pieces at random places. */
const streamed = reply.chain((text) =>
  fc
    .uniqueArray(fc.integer({ min: 1, max: Math.max(1, text.length - 1) }), { maxLength: 8 })
    .map((cuts) => ({ text, cuts: [...cuts].sort((a, b) => a - b) })),
);

/** Streams `text` cut at `cuts` into one row and checks each prefix against a parse of the whole prefix. */
function expectPrefixesDrawnWhole({ text, cuts }: { text: string; cuts: number[] }) {
  const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
  try {
    for (const cut of [...cuts, text.length]) {
      const prefix = text.slice(0, cut);
      act(() => rerender(<AgentMarkdown content={prefix} />));
      expect(drawnMarkup(container), JSON.stringify(prefix)).toBe(wholeRender(prefix));
    }
  } finally {
    unmount();
  }
}

describe("AgentMarkdown while a reply streams", () => {
  it("draws every prefix as a parse of the whole text would", () => {
    fc.assert(fc.property(streamed, expectPrefixesDrawnWhole), { numRuns: 80 });
  }, 180_000);

  it("draws a reply of many blocks, streamed a block at a time, as a parse of the whole text would", () => {
    // Blocks that each close on their own, so that the reply holds far more blocks than one draw run.
    const kinds = ["# 标题", "段落 **bold**", "- item", "> quoted", "| a | b |\n|---|---|\n| 1 | 2 |", "<div>", "---"];
    const lines = Array.from({ length: 100 }, (_, i) => [kinds[i % kinds.length]!, ""]).flat();
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    for (let end = 1; end <= lines.length; end += 2) {
      const prefix = lines.slice(0, end).join("\n");
      act(() => rerender(<AgentMarkdown content={prefix} />));
      if (end % 30 === 1 || end + 2 > lines.length) expect(drawnMarkup(container)).toBe(wholeRender(prefix));
    }
    unmount();
  }, 60_000);

  it.each<[string, string[]]>([
    [
      "a heading and a paragraph closed by later blocks",
      ["# 标题\n\n段落", "文字\n\n- 项", "目\n\n> 引", "用\n\n后文"],
    ],
    ["a paragraph that a list follows at once", ["段落", "\n- a\n", "- b\n\n", "# 标题\n\n", "后文"]],
    ["a table's rows, then a paragraph", ["| a | b |\n|---|---|\n| 1", " | 2 |\n", "| 3 | 4 |\n\n段", "落\n\n# 标题"]],
    ["more blocks than one run of pieces", Array.from({ length: 40 }, (_, i) => `段落 ${i}\n\n- 项目 ${i}\n\n`)],
  ])("keeps the elements of blocks a delta did not change: %s", (_name, deltas) => {
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    let text = "";
    let before: Element[] = [];
    for (const delta of deltas) {
      text += delta;
      act(() => rerender(<AgentMarkdown content={text} />));
      const now = [...container.querySelector(".agent-markdown")!.children];
      // Only the last block may have been drawn anew (a paragraph that turns into a table, say).
      before.slice(0, -1).forEach((element, i) => expect(now[i], `${i} in ${JSON.stringify(text)}`).toBe(element));
      before = now;
    }
    expect(drawnMarkup(container)).toBe(wholeRender(text));
    unmount();
  });

  it.each<[string, string]>([
    [
      "web addresses, spelled out and through character references",
      "see https://example.org/a and www.example.org.\n\nmail a@b.co, a\\@b.co or mailto:x@y.org; WWW.EXAMPLE.ORG\n\nno address: p = 0.003 (CI 0.18–0.66).\n\nmail a&#64;b.co\n\nsee https&#58;//example.org/x\n\nwww&#46;example.org",
    ],
    [
      "headings, emphasis, a list and a table",
      "## 结果\n\n效应量约为 **0.42**（95% CI 0.18–0.66），p = 0.003。_The_ ~~difference~~ holds.\n\n- 数据来源：病例表\n- 方法：`Welch`\n\n| 组 | n |\n|---|---|\n| A | 120 |\n| B | 118 |\n\nafter",
    ],
    [
      "footnotes and definitions",
      "text[^1] and [word][ref]\n\n[^1]: the note\n\n[ref]: https://example.org/ref\n\nmore",
    ],
    ["fences with info strings", "```js\nlet a;\n```python\n\n# not a heading\n```\n# heading\n\n~~~\n```\n~~~\ntail"],
    ["quotes and nested lists", "> quoted\n> - a\n>   - b\n\n1. one\n\n   more\n2) two\n\n    indented code\n\nend"],
    [
      "Chinese paragraphs, an unclosed strong mark, an address and trailing spaces",
      "效应量约为 0.42，置信区间 0.18–0.66。结论成立，差异显著。\n\n开头 **粗体还没有结束，后面的文字很长很长\n\nsee www.example.com and more text   \nafter spaces   then more\n第二行",
    ],
    [
      "raw HTML, links and images",
      "<div>\n\n[相对](notes.md) [外](https://example.org) ![图](https://example.org/x.png) &amp; &copy; <b>x</b>",
    ],
  ])("draws %s, cut every few characters, as a parse of the whole text would", (_name, text) => {
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    try {
      for (let cut = 1; cut < text.length + 3; cut += 3) {
        const prefix = text.slice(0, cut);
        act(() => rerender(<AgentMarkdown content={prefix} />));
        expect(drawnMarkup(container), JSON.stringify(prefix)).toBe(wholeRender(prefix));
      }
    } finally {
      unmount();
    }
  });

  // Pieces of one paragraph's text: plain words, and what may change how the text before them reads.
  const INLINE = [
    "效应量约为",
    "。",
    "，",
    "word",
    " ",
    "  ",
    "\t",
    "\u00a0",
    "\n",
    "\n\n",
    "**",
    "*",
    "_",
    "`",
    "~",
    "~~",
    "~~~",
    "[a]",
    "(b)",
    "(",
    ")",
    "www.",
    "example",
    ".com",
    ".",
    "@",
    "&amp",
    "&#64",
    ";",
    "\\",
    "http",
    "://",
    ":",
    "1",
    "- ",
    "#",
    "|",
    "=",
    "<b>",
    "!",
  ];
  const inlineStream = fc
    .array(fc.constantFrom(...INLINE), { minLength: 1, maxLength: 25 })
    .map((pieces) => pieces.join(""))
    .chain((text) =>
      fc
        .uniqueArray(fc.integer({ min: 1, max: Math.max(1, text.length - 1) }), { maxLength: 16 })
        .map((cuts) => ({ text, cuts: [...cuts].sort((a, b) => a - b) })),
    );

  it("draws every prefix of a paragraph streamed in small deltas as a parse of the whole text would", () => {
    fc.assert(fc.property(inlineStream, expectPrefixesDrawnWhole), { numRuns: 150 });
  }, 180_000);

  // Where the same text may follow: headings, list items (nested, lazy, after a marker change), a table row.
  const BLOCK_STARTS = [
    "# ",
    "###### ",
    "## a #",
    "标题\n",
    "- ",
    "1. ",
    "2) x\n",
    "- a\n  - ",
    "- a\n+ ",
    "* a\n\n* ",
    "- a\n",
    "- a\n  ",
    "- a\n-",
    "- [ ]",
    "> - ",
    "| a | b |\n|---|---|\n| ",
    "| a \\| b | `c|d` |\n|---|---|\n",
    "| a | b |\n|---|---|\n| c | ",
    "| a |\n|---|\n| b | ",
  ];
  const blockStream = fc
    .tuple(fc.constantFrom(...BLOCK_STARTS), fc.array(fc.constantFrom(...INLINE), { minLength: 1, maxLength: 20 }))
    .map(([start, pieces]) => start + pieces.join(""))
    .chain((text) =>
      fc
        .uniqueArray(fc.integer({ min: 1, max: Math.max(1, text.length - 1) }), { maxLength: 16 })
        .map((cuts) => ({ text, cuts: [...cuts].sort((a, b) => a - b) })),
    );

  it("draws every prefix of a heading's, a list item's or a table row's text streamed in small deltas as a parse of the whole text would", () => {
    fc.assert(fc.property(blockStream, expectPrefixesDrawnWhole), { numRuns: 200 });
  }, 180_000);

  it.each<[string, string[]]>([
    ["Chinese text and its punctuation", ["效应量约为", " 0.42。", "置信区间，", "p 值为 0.003；", "结论成立。"]],
    ["text after an unclosed strong mark", ["开头 **粗", "体还没", "有结束", " and more"]],
    ["a strong mark closed by a later delta", ["a **b", " c", "**", " d"]],
    ["a web address growing", ["see www.ex", "ample.com", " and", " www", ".example.org"]],
    ["an address that punctuation follows", ["see www.example.com", ".", "org x"]],
    ["a mail address", ["write to a", "@b", ".co", " now"]],
    ["trailing spaces, then text", ["word  ", "  ", "next", "\t", "tab "]],
    ["deltas that start a new line", ["first line", "\nsecond", " line", "\n", "third", "  \n", "hard", "\n\nnew"]],
    ["a line that becomes a list item", ["para", "\n1", ".", " item"]],
    ["a setext underline", ["Title", "\n=", "=", "x"]],
    ["character references", ["a &amp", ";", " b &#6", "4;"]],
    ["escapes", ["a \\", "*b*", " c\\", ".", "d"]],
    ["a link closed by a later delta", ["see [a](b", "c", ")", " after (", "x)"]],
    ["a paragraph that becomes a table", ["a | b", "\n", "--|--", "\n1 | 2"]],
    ["a delimiter run that stops closing", ["x *a**", "b", " _a__", "b"]],
    ["links in one delta", ["see", " [a](b)", " and", " ![c](d)", " more"]],
    ["raw HTML and addresses in angle brackets", ["a", " <b", ">x", "</b>", " <https://example.org>", " c"]],
    ["escaped punctuation", ["a", " b\\.", " c\\# d"]],
    ["code and strikethrough", ["a `b", "c", "`", "d ~~e", "f~~", "g ~h", "~"]],
    ["no-break and ideographic spaces", ["a\u00a0", "b\u3000", "c"]],
    ["a paragraph after a heading", ["# 标题\n", "段落", "继续"]],
    ["a heading's text", ["## 结", "果 and", " more", " #", "x", " ##"]],
    ["list items' text", ["- 数据", "来源", "：病例表\n- 方", "法", " Welch\n  - nested", " text\n", "lazy", " more"]],
    ["an ordered item whose text starts with a number", ["1. a", " b\n2. 3", ". c", " d"]],
    ["a task item", ["- [ ]", " task", " more\n- [x", "]", " done"]],
    ["a table's rows", ["| 组 | n |\n|:-|-:|\n| A", " 1", "20 |\n| B", " \\| x | 1", "18", "\u00a0", "x", " |", " 3"]],
    ["a long paragraph in many deltas", Array.from({ length: 40 }, (_, i) => `词${i} `)],
    // Rows and items are kept while their tokens read the same: each of these changes one already drawn.
    ["a table whose header gains alignment", ["| a | b |\n|---|-", ":", "|\n| 1 | 2 |", "\n| 3 | 4 |"]],
    [
      "a table's rows whose cells a later definition turns into links",
      ["| a |\n|---|\n| [r] |\n| [s] |\n| x", " |\n\n[r]: https://example.org/r\n", "[s]: https://example.org/s"],
    ],
    [
      "a row past the header's count, then a wider header",
      ["| a |\n|---|\n| 1 | 2 |\n\n", "| a | b |\n|---|---|\n| 1 | 2 |"],
    ],
    ["a tight list that turns loose", ["- a\n- b\n- c", "\n\n", "- d"]],
    ["a loose list's items, one after another", ["- a\n\n- b", "\n\n  more b", "\n\n- c"]],
    ["an item that becomes a nested list", ["- a\n- b", "\n  - c", "\n  - d\n- e"]],
    ["an item whose text becomes a heading", ["- a\n- b", "\n  ---", "\n- c"]],
    ["an item that becomes a task, then a plain one", ["- [ ] a\n- [", "x]", " b\n- c"]],
    ["an item's words that a later definition turns into a link", ["- [r] a\n- b", "\n\n[r]: https://example.org/r"]],
    ["an item's note that a later definition makes a reference", ["- a[^1]\n- b[^2]", "\n\n[^1]: one", "\n[^2]: two"]],
    [
      "an item's note whose number changes when an earlier note is defined",
      ["x[^a]\n\n- y[^b]\n- z", "\n\n[^b]: B", "\n[^a]: A"],
    ],
    ["a quote's paragraphs", ["> a\n>\n> b", "\n> ---", "\n>\n> - c\n>\n> - d"]],
    ["a list in a quote that turns loose", ["> - a\n> - b", "\n>\n> - c"]],
  ])("draws %s, delta by delta, as a parse of the whole text would", (_name, deltas) => {
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    try {
      let prefix = "";
      for (const delta of deltas) {
        prefix += delta;
        act(() => rerender(<AgentMarkdown content={prefix} />));
        expect(drawnMarkup(container), JSON.stringify(prefix)).toBe(wholeRender(prefix));
      }
    } finally {
      unmount();
    }
  });

  /** Words and ideographs, about `length` characters. */
  const longText = (length: number) => {
    const words = ["第一段", "delta 12；", "Wörter", "👩‍👩‍👧", "mot ", "词语，", "x\u0301y "];
    let text = "";
    for (let i = 0; text.length < length; i += 1) text += words[i % words.length]! + (i % 3 === 0 ? " " : "");
    return text;
  };

  /**
   * Streams `deltas` into one row, checks `drawn` after each, and answers in how many steps a text node
   * of the last paragraph other than its last went away (a parse again, or a piece drawn anew); once a
   * paragraph is followed by the next one of the same text, its nodes must stay where they are.
   */
  function streamLong(deltas: string[], drawn: (prefix: string, container: HTMLElement) => void): number {
    const { container, rerender, unmount } = render(<AgentMarkdown content="" />);
    try {
      let prefix = "";
      let paragraph: Element | null = null;
      let before: ChildNode[] = [];
      let redrawn = 0;
      for (const delta of deltas) {
        prefix += delta;
        act(() => rerender(<AgentMarkdown content={prefix} />));
        drawn(prefix, container);
        const last = container.querySelector("p:last-child");
        const nodes = [...(last?.childNodes ?? [])];
        const earlier = before.slice(0, -1);
        const kept =
          last === paragraph
            ? earlier.every((node, i) => nodes[i] === node)
            : earlier.every((node, i) => node.isConnected && node.parentNode?.childNodes[i] === node);
        if (!kept) redrawn += 1;
        paragraph = last;
        before = nodes;
      }
      return redrawn;
    } finally {
      unmount();
    }
  }

  const inDeltas = (text: string, size: number) =>
    Array.from({ length: Math.ceil(text.length / size) }, (_, i) => text.slice(i * size, (i + 1) * size));

  it("draws a long paragraph in pieces that keep their text nodes, each prefix as a parse of the whole text would", () => {
    const text = longText(4 * TEXT_PIECE_CHARS);
    const redrawn = streamLong(inDeltas(text, 997), (prefix, container) => {
      expect(drawnMarkup(container)).toBe(wholeRender(prefix));
    });
    expect(redrawn).toBe(0);
  });

  it.each<[string, string, string[]]>([
    ["a long paragraph that turns into a heading", longText(3 * TEXT_PIECE_CHARS), ["\n", "---", "\n\nnext"]],
    ["a long paragraph that a list follows", longText(3 * TEXT_PIECE_CHARS), ["\n", "- item", " more"]],
    [
      "a long line that turns into a table's header",
      `a | ${longText(3 * TEXT_PIECE_CHARS)}`,
      ["\n", "--|--", "\n1 | 2"],
    ],
  ])("draws %s in pieces, each prefix as a parse of the whole text would", (_name, text, after) => {
    streamLong([...inDeltas(text, 997), ...after], (prefix, container) => {
      expect(drawnMarkup(container)).toBe(wholeRender(prefix));
    });
  });

  it("draws text past the size bound in pieces, its text the reply's", () => {
    const text = longText(MARKDOWN_BOUNDS.blockChars + 3 * TEXT_PIECE_CHARS);
    let pieces = 0;
    const redrawn = streamLong(inDeltas(text, 4099), (prefix, container) => {
      // Past the size bound the text is drawn as plain text, itself in pieces of a bounded size.
      const flat = [...container.querySelectorAll("p.agent-markdown-flat")];
      if (prefix.length > MARKDOWN_BOUNDS.blockChars) expect(flat.map((p) => p.textContent).join("")).toBe(prefix);
      pieces = Math.max(
        pieces,
        flat.reduce((count, p) => count + p.childNodes.length, 0),
      );
    });
    expect(pieces).toBeGreaterThan(MARKDOWN_BOUNDS.blockChars / TEXT_PIECE_CHARS);
    // Once, where the paragraph turns into plain text.
    expect(redrawn).toBe(1);
  });

  it("draws a long reply drawn anew as it was drawn, not its end as plain text for a frame", () => {
    const text = "## 分析结果\n\n效应量约为 **0.42**（95% CI）。\n\n- 数据来源\n- 方法\n\n".repeat(300);
    // Each reading of the clock takes 30 ms: a parse of the whole reply overruns one frame's budget.
    let clock = 0;
    const now = vi.spyOn(performance, "now").mockImplementation(() => (clock += 30));
    // Frames and tasks run on the test's own clock, so it waits on what is drawn, never on the machine, and
    // nothing of it outlives it.
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame", "setTimeout", "clearTimeout"] });
    onTestFinished(() => {
      vi.useRealTimers();
      now.mockRestore();
    });
    const first = render(<AgentMarkdown content={text} />);
    expect(first.container.querySelector(".agent-markdown-flat")).not.toBeNull();
    // Until its parse caught up, and the blocks standing in meanwhile are drawn.
    const drawing = () => first.container.querySelector(".agent-markdown-flat, .agent-markdown-stand-in");
    for (let frame = 0; frame < 200 && drawing(); frame += 1) act(() => vi.advanceTimersByTime(20));
    const drawn = drawnMarkup(first.container);
    expect(drawn).toBe(wholeRender(text));
    first.unmount();
    const again = render(<AgentMarkdown content={text} />);
    expect(drawnMarkup(again.container)).toBe(drawn);
    again.unmount();
  });

  it("starts again when the text is replaced rather than extended", () => {
    const { container, rerender } = render(<AgentMarkdown content={"# one\n\nfirst"} />);
    rerender(<AgentMarkdown content={"plain reason"} />);
    expect(drawnMarkup(container)).toBe(wholeRender("plain reason"));
  });
});

describe("AgentMarkdown", () => {
  it.each<[string, string]>([
    ["a ~x~ b", "a <del>x</del> b"],
    ["a ~~x~~ b", "a <del>x</del> b"],
    ["a ~~~x~~~ b", "a ~~~x~~~ b"],
    ["a~b~c", "a<del>b</del>c"],
    ["a ~x b", "a ~x b"],
    ["a ~x~~ b", "a ~x~~ b"],
    ["a ~~x~ b", "a ~~x~ b"],
    ["a ~ x ~ b", "a ~ x ~ b"],
    ["~~a ~b~ c~~", "<del>a <del>b</del> c</del>"],
    ["3~5天，7~9天", "3<del>5天，7</del>9天"],
    ["约 3~5 天", "约 3~5 天"],
  ])("strikes %j through as GitHub does", (text, html) => {
    const { container } = render(<AgentMarkdown content={text} />);
    expect(container.querySelector("p")!.innerHTML).toBe(html);
  });

  it.each<[string, string]>([
    ["lists nested 50 deep on one line", "- ".repeat(50)],
    ["numbered lists nested 100 deep on one line", "1) ".repeat(100)],
    ["quotes nested 200 deep", "> ".repeat(200)],
    ["quotes and lists nested 60 deep on one line", "> - ".repeat(30)],
    [
      "lists nested 60 deep by indentation",
      "- a\n" + Array.from({ length: 60 }, (_, i) => `${"  ".repeat(i + 1)}- a`).join("\n") + "\n",
    ],
  ])("shows every text of %s, and what follows", (_name, nesting) => {
    const { container } = render(<AgentMarkdown content={`前文\n\n${nesting}深处的文字\n\n后一段`} />);
    const text = container.textContent ?? "";
    for (const part of ["前文", "深处的文字", "后一段"]) expect(text).toContain(part);
  });

  it("draws a rule of many spaced dashes as a rule", () => {
    const { container } = render(<AgentMarkdown content={`a\n\n${"- ".repeat(40)}\n\nb`} />);
    expect(container.querySelector("hr")).not.toBeNull();
  });

  it("opens web addresses outside, shows other links as text and keeps raw HTML and images inert", () => {
    const { container } = render(
      <AgentMarkdown
        content={
          "[来源](https://example.org/a) [报告](report.md) [脚本](javascript:alert(1)) [相对](/settings) <img src=x onerror=alert(1)> ![图](https://example.org/x.png)\n\n| a | b |\n|---|---|\n| 1 | 2 |"
        }
      />,
    );
    const outside = screen.getByRole("link", { name: "来源" });
    expect(outside).toHaveAttribute("href", "https://example.org/a");
    expect(outside).toHaveAttribute("target", "_blank");
    expect(outside).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.getAllByRole("link")).toHaveLength(1);
    for (const text of ["报告", "脚本", "相对"]) expect(screen.getByText(text).tagName).toBe("SPAN");
    expect(container.querySelector("img")).toBeNull();
    expect(screen.getByText("图")).toBeInTheDocument();
    expect(container.querySelector("table")).not.toBeNull();
  });

  it.each<[string, string, string[]]>([
    [
      "addresses as GitHub finds them: a scheme or www., mail as text, bare domains and other schemes as text",
      "see https://example.org/a www.example.org. a@b.co example.com ftp://x.org //x.org",
      [
        '<a href="https://example.org/a" target="_blank" rel="noopener noreferrer">https://example.org/a</a>',
        '<a href="http://www.example.org" target="_blank" rel="noopener noreferrer">www.example.org</a>.',
        '<span class="agent-markdown-link-text">a@b.co</span> example.com ftp://x.org //x.org</p>',
      ],
    ],
    [
      "footnotes as in-page jumps",
      "text[^1]\n\n[^1]: the note",
      [
        '<sup><a id="user-content-fnref-1" data-footnote-ref="true" aria-describedby="footnote-label" href="#user-content-fn-1">1</a></sup>',
        '<li id="user-content-fn-1">\n<p>the note <a data-footnote-backref="" aria-label="Back to reference 1" class="data-footnote-backref" href="#user-content-fnref-1">↩</a></p>\n</li>',
      ],
    ],
    [
      "task lists",
      "- [ ] task\n- [x] done\n- plain",
      [
        '<ul class="contains-task-list">',
        '<li class="task-list-item"><input type="checkbox" disabled=""> task</li>',
        '<li class="task-list-item"><input type="checkbox" disabled="" checked=""> done</li>',
        "<li>plain</li>",
      ],
    ],
    [
      "table alignment and a code block's language",
      "| a | b |\n|:--|--:|\n| 1 | 2 |\n\n```py title\nx\n```",
      [
        '<th style="text-align: left;">a</th><th style="text-align: right;">b</th>',
        '<pre><code class="language-py">x\n</code></pre>',
      ],
    ],
    [
      "raw HTML as the text it is, in blocks and inline",
      "<div>\n\na <b>x</b> &amp;",
      ["&lt;div&gt;\n<p>a &lt;b&gt;x&lt;/b&gt; &amp;</p>"],
    ],
    [
      "a nested list and a hard break",
      "- item\n  - nested\n\na  \nb",
      ["<ul>\n<li>item\n<ul>\n<li>nested</li>\n</ul>\n</li>\n</ul>", "<p>a<br>\nb</p>"],
    ],
  ])("draws %s", (_name, text, fragments) => {
    const { container } = render(<AgentMarkdown content={text} />);
    for (const fragment of fragments) expect(drawnMarkup(container)).toContain(fragment);
  });
});
