import MarkdownIt, { type Token } from "markdown-it";
import { describe, expect, it, vi } from "vitest";

import {
  CLUSTER_CHUNK_CHARS,
  FLAT_CHUNK_CHARS,
  IncrementalMarkdown,
  MARKDOWN_BOUNDS,
  TextPieces,
  chunkPieces,
  closesFence,
  fenceOpening,
  flatPieceEnd,
  parseMarkdown,
  splitMarkdownBlocks,
  type MarkdownBlock,
  type MarkdownPiece,
} from "./markdownBlocks";

describe("splitMarkdownBlocks", () => {
  it.each<[string, string, string[]]>([
    ["paragraphs", "a\n\nb\n\n## c", ["a\n\n", "b\n\n", "## c"]],
    [
      "a fenced block with blank lines",
      "```py\nx = 1\n\ny = 2\n```\n\nafter",
      ["```py\nx = 1\n\ny = 2\n```\n\n", "after"],
    ],
    [
      "a fence line with an info string does not close a fence",
      "```js\nlet a;\n```python\n\n# not a heading\n```\n# heading",
      ["```js\nlet a;\n```python\n\n# not a heading\n```\n", "# heading"],
    ],
    ["a shorter fence does not close a longer one", "````\n```\n\nx\n````\ny", ["````\n```\n\nx\n````\n", "y"]],
    ["a longer fence closes a shorter one", "```\nx\n`````\ny", ["```\nx\n`````\n", "y"]],
    ["tildes do not close backticks", "```\n~~~\n\n# in code\n```", ["```\n~~~\n\n# in code\n```"]],
    ["a backtick info string with a backtick opens nothing", "```a`b\n\n# h", ["```a`b\n\n", "# h"]],
    ["an unclosed fence runs to the end", "```\n\n# in code\n\ntext", ["```\n\n# in code\n\ntext"]],
    ["a loose list stays one list", "- a\n\n- b\n\n- c", ["- a\n\n- b\n\n- c"]],
    ["an indented continuation of a list item", "1. one\n\n   more\n\n2. two", ["1. one\n\n   more\n\n2. two"]],
    ["a comment over blank lines", "<!--\n\n# inside\n\n-->\nafter", ["<!--\n\n# inside\n\n-->\n", "after"]],
    ["a table", "| a |\n|---|\n| 1 |\n\nend", ["| a |\n|---|\n| 1 |\n\n", "end"]],
    ["a setext heading", "Title\n===\n\ntext", ["Title\n===\n\n", "text"]],
  ])("%s", (_name, text, blocks) => {
    const split = splitMarkdownBlocks(text);
    expect(split).toEqual(blocks);
    expect(split.join("")).toBe(text);
  });
});

describe("fences", () => {
  it.each<[string, string, boolean]>([
    ["```", "```", true],
    ["```", "````", true],
    ["````", "```", false],
    ["```js", "```", true],
    ["```js", "```python", false],
    ["```", "```  ", true],
    ["~~~", "```", false],
    ["```", "    ```", false],
    ["```", "   ```", true],
  ])("%j is closed by %j: %s", (opening, closing, closes) => {
    const fence = fenceOpening(opening);
    expect(fence).not.toBeNull();
    expect(closesFence(closing, fence!)).toBe(closes);
  });

  it.each(["``", "    ```", "```a`b", "text ```"])("%j opens no fence", (line) => {
    expect(fenceOpening(line)).toBeNull();
  });
});

function kinds(blocks: readonly MarkdownBlock[]): string[] {
  return blocks.map((block) => block.kind);
}

function flatText(blocks: readonly MarkdownBlock[]): string {
  return blocks.map((block) => (block.kind === "flat" ? block.text : "")).join("");
}

describe("IncrementalMarkdown bounds", () => {
  it.each<[string, string]>([
    ["quotes nested past the depth bound", "> ".repeat(MARKDOWN_BOUNDS.depth + 5) + "deep"],
    ["quotes nested 10,000 deep", "> ".repeat(10_000) + "deep"],
    ["lists nested 50 deep on one line", "- ".repeat(50) + "deep"],
    ["lists nested 10,000 deep on one line", "- ".repeat(10_000) + "deep"],
    ["numbered lists nested on one line", "1. ".repeat(60) + "deep"],
    ["quotes and lists nested on one line", "> * 2) ".repeat(20) + "deep"],
    ["lists nested by indentation", Array.from({ length: 60 }, (_, i) => `${"  ".repeat(i)}- level ${i}`).join("\n")],
    ["a list past the item bound", "- item\n".repeat(MARKDOWN_BOUNDS.listItems + 1)],
    ["a table past the column bound", `|${"a|".repeat(300)}\n|${"-|".repeat(300)}\n|${"1|".repeat(300)}`],
    ["a storm of emphasis marks", "* ".repeat(20_000)],
    ["a storm of brackets", "[".repeat(60_000)],
  ])("%s is shown as plain text, the text kept whole", (_name, text) => {
    const blocks = new IncrementalMarkdown().update(`intro\n\n${text}\n\nafter`).blocks;
    expect(kinds(blocks)).toEqual(["markdown", "flat", "markdown"]);
    expect(flatText(blocks)).toBe(text.replace(/\n+$/, ""));
  });

  it("a line past the size bound is plain text without being parsed first", () => {
    const parse = vi.spyOn(MarkdownIt.prototype, "parse");
    try {
      const line = "效应量约为 0.42，置信区间 0.18–0.66。".repeat(MARKDOWN_BOUNDS.blockChars / 10);
      const blocks = new IncrementalMarkdown().update(`# head\n\n${line}\n\n**bold**`).blocks;
      expect(kinds(blocks)).toEqual(["markdown", "flat", "markdown"]);
      expect(flatText(blocks)).toBe(line);
      const longest = Math.max(...parse.mock.calls.map(([text]) => text.length));
      expect(longest).toBeLessThan(MARKDOWN_BOUNDS.blockChars);
    } finally {
      parse.mockRestore();
    }
  });

  it("a block past the size bound is plain text while it lasts, then Markdown resumes", () => {
    const parser = new IncrementalMarkdown();
    const long = "word ".repeat(MARKDOWN_BOUNDS.blockChars / 4);
    expect(kinds(parser.update(`# head\n\n${long}`).blocks)).toEqual(["markdown", "flat"]);
    expect(kinds(parser.update(`# head\n\n${long}more`).blocks)).toEqual(["markdown", "flat"]);
    const blocks = parser.update(`# head\n\n${long}more\n\n**bold**`).blocks;
    expect(kinds(blocks)).toEqual(["markdown", "flat", "markdown"]);
    expect(flatText(blocks)).toBe(`${long}more`);
  });

  it("a long text that arrived at once is parsed over several frames, plain text meanwhile", () => {
    let clock = 0;
    const parser = new IncrementalMarkdown(() => clock);
    const text = "paragraph with **bold** text\n\n".repeat(1500);
    const tick = () => (clock += 100);
    const original = parser["takeWindow"].bind(parser);
    parser["takeWindow"] = (region: string) => {
      tick();
      return original(region);
    };
    const first = parser.update(text, 150);
    expect(first.pending).toBe(true);
    expect(first.blocks.at(-1)!.kind).toBe("flat");
    let progress = first;
    for (let i = 0; i < 100 && progress.pending; i += 1) progress = parser.advance(150);
    expect(progress.pending).toBe(false);
    expect(kinds(progress.blocks).every((kind) => kind === "markdown")).toBe(true);
  }, 120_000);
});

describe("IncrementalMarkdown plain deltas", () => {
  function last(blocks: readonly MarkdownBlock[]) {
    const block = blocks.at(-1);
    if (block?.kind !== "markdown") throw new Error("the last block is not Markdown");
    return block;
  }

  it.each<[string, string, string]>([
    ["效应量约为", " 0.42。置信区间，", " 0.42。置信区间，"],
    ["开头 **粗", "体还没有结束", "体还没有结束"],
    ["a **b** c", " d. e", " d. e"],
    ["word  ", "next", "  next"],
    ["word", "   ", ""],
    ["line one\nline two", " (more)", " (more)"],
    ["see [a](b) x", " y!", " y!"],
    ["# 标题\n段落", "继续", "继续"],
    ["p = 0.003", "; q = 0.5", "; q = 0.5"],
    ["## 结果", " and more", " and more"],
    ["# a  ", "b", "  b"],
    ["- 数据来源", "：病例表", "：病例表"],
    ["1. first", " and more", " and more"],
    ["- a\n  - nested", " text", " text"],
    ["- a\nlazy", " line", " line"],
    ["- a\n  continued", " line", " line"],
    ["| a | b |\n|---|---|\n| 1 | 2", "0 and 3", "0 and 3"],
    ["| a | b |\n|:--|--:|\n| x \\| y | 2 ", "0", " 0"],
  ])("after %j, %j is appended without parsing", (before, delta, tail) => {
    const parser = new IncrementalMarkdown();
    const parsed = last(parser.update(before).blocks);
    const appended = last(parser.update(before + delta).blocks);
    expect(appended.tree).toBe(parsed.tree);
    expect(appended.tail?.text).toBe(tail);
  });

  it.each<[string, string, string]>([
    ["a delimiter", "a", " *b"],
    ["an underscore", "a", " _b"],
    ["a code mark", "a", " `b"],
    ["a tilde", "a", " ~b"],
    ["a bracket", "a", " [b"],
    ["an angle bracket", "a", " <b"],
    ["a character reference", "a", " &amp;"],
    ["a backslash", "a", " \\b"],
    ["a cell separator", "a", " | b"],
    ["an at sign", "mail a", "@b.co"],
    ["a colon", "see http", "://x.org"],
    ["a line end", "a", "\nb"],
    ["text after a delimiter run", "_a__", "b"],
    ["text after a backslash", "a \\", "."],
    ["text after a line end", "a  \n", "b"],
    ["a closing parenthesis after a bracket", "see [a](b", "c)"],
    ["text that may finish an address", "a@b", ".co"],
    ["text that may start an address", "see ww", "w.example.org"],
    ["text on a line that may become a list item", "para\n1", ". item"],
    ["text past the size bound", "a", "b".repeat(MARKDOWN_BOUNDS.blockChars)],
    ["a heading's closing run", "## a", " #"],
    ["text after a heading's closing run", "## a #", "b"],
    ["a setext heading's underline", "Title\n--", "-"],
    ["text of an item that starts with a number", "1. 1", ". x"],
    ["text after an empty item's marker", "- a\n-", "b"],
    ["text of a task item", "- [ ] a", "b"],
    ["text of a quoted item", "> - a", "b"],
    ["text after a row's last bar", "| a |\n|---|\n| b |", "c"],
    ["text of a cell past the header's count", "| a |\n|---|\n| b | c", "d"],
    ["text of a cell past the header's count, a code span's bar splitting", "| a | b |\n|---|---|\n| `c|d` | e", "f"],
    ["text of a row short of the header's count", "| a | b |\n|---|---|\n| c", "d"],
    ["text of a row without a leading bar", "a | b\n--|--\nc | d", "e"],
    ["text of a header cell", "| a | b |\n|---|---|", "-"],
    ["a no-break space in a cell", "| a |\n|---|\n| b", "\u00a0"],
    ["text after a no-break space ending a cell", "| a |\n|---|\n| b\u00a0", "c"],
    ["text after an item's code", "- a\n\n      code", "x"],
  ])("%s is parsed", (_name, before, delta) => {
    const parser = new IncrementalMarkdown();
    const parsed = last(parser.update(before).blocks);
    const appended = parser.update(before + delta).blocks.at(-1);
    expect(appended?.kind === "markdown" ? appended.tree : appended).not.toBe(parsed.tree);
  });
});

describe("IncrementalMarkdown open blocks", () => {
  function openNodes(blocks: readonly MarkdownBlock[]) {
    const block = blocks.at(-1);
    if (block?.kind !== "markdown") throw new Error("the last block is not Markdown");
    return block.tree.children;
  }

  it.each<[string, string, string, boolean[]]>([
    ["a heading above the growing paragraph", "# 标题\n段落", " **粗", [true, false]],
    ["a table's header line that the rows change", "| a |\n", "|---|\n| 1", [false]],
    ["a heading whose line was still growing", "# 标", "题\n段落 *", [false, false]],
    ["blocks before a definition", "[a] 文字\n# 标题", "\n[a]: https://example.org\n", [false, false]],
    [
      "blocks before a definition in a reply too long to parse whole",
      `[b]: https://example.org/b\n\n${"word ".repeat(8000)}\n\n[a] 文字\n# 标题`,
      "\n[a]: https://example.org\n",
      [false, false],
    ],
  ])("%s: kept as parsed before where nothing about it changed", (_name, before, delta, kept) => {
    const parser = new IncrementalMarkdown();
    const first = openNodes(parser.update(before).blocks);
    const second = openNodes(parser.update(before + delta).blocks);
    expect(second.map((node) => first.includes(node))).toEqual(kept);
  });
});

describe("IncrementalMarkdown definitions", () => {
  const links = (blocks: readonly MarkdownBlock[]) =>
    blocks.flatMap((block) =>
      block.kind === "markdown"
        ? block.tree.children.flatMap((node) =>
            node.tokens.flatMap((token) => (token.children ?? []).filter((child) => child.type === "link_open")),
          )
        : [],
    );

  it.each<[string, string[]]>([
    ["a definition in a delta of its own", ["[r] a\n\nb [s]: c\n\n", "[r]: https://example.org/r"]],
    ["a definition whose ']:' comes in two deltas", ["[r] a\n\nb\n\n[r]", ": https://example.org/r"]],
  ])("%s turns the words above into a link", (_name, deltas) => {
    const parser = new IncrementalMarkdown();
    let text = "";
    for (const delta of deltas) parser.update((text += delta));
    expect(links(parser.update(text).blocks)).toHaveLength(1);
  });
});

describe("IncrementalMarkdown pieces", () => {
  it.each<[string, string, string, boolean[]]>([
    ["a heading and a paragraph that a new block closes", "# 标题\n段落\n", "\n- 项目", [true, true]],
    ["a paragraph whose last line was still growing", "# 标题\n段落", "\n\n- 项目", [true, false]],
    ["a table that a blank line ends", "| a |\n|---|\n| 1 |\n", "\n段落", [true]],
    ["more blocks than one run", "段落\n\n".repeat(40), "后文", Array<boolean>(40).fill(true)],
  ])("%s: a block that closes keeps its piece's key and tokens", (_name, before, delta, kept) => {
    const parser = new IncrementalMarkdown();
    const first = parser.update(before).runs.flat();
    const second = parser.update(before + delta).runs.flat();
    const same = (a: MarkdownPiece, b: MarkdownPiece) =>
      a.key === b.key && a.kind === "node" && b.kind === "node" && a.node.tokens === b.node.tokens;
    expect(first.map((piece) => second.some((other) => same(piece, other)))).toEqual(kept);
    expect(second.slice(0, -1).map((piece) => piece.key)).toEqual(first.map((piece) => piece.key));
  });
});

describe("TextPieces", () => {
  // Pieces of about 8 characters: each case's text is grown a character at a time.
  it.each<[string, string, string[]]>([
    ["words: a piece ends after the space past its size", "alpha beta gamma delta", ["alpha beta ", "gamma delta"]],
    ["a long word: no cut inside it", "abcdefghijklmnopqrstuvwxyz tail", ["abcdefghijklmnopqrstuvwxyz ", "tail"]],
    ["a run of spaces stays whole", "alphabet     x", ["alphabet     ", "x"]],
    ["a line end", "alphabet\nsecond line", ["alphabet\n", "second line"]],
    ["ideographs: cut between two", "第一段落的文字还在继续写下去", ["第一段落的文字还", "在继续写下去"]],
    ["ideographs past the basic plane (surrogate pairs)", "𠀀𠀁𠀂𠀃𠀄𠀅𠀆𠀇𠀈𠀉", ["𠀀𠀁𠀂𠀃", "𠀄𠀅𠀆𠀇", "𠀈𠀉"]],
    ["an emoji sequence after the size", "ab cdefg 👩‍👩‍👧‍👦 family", ["ab cdefg 👩‍👩‍👧‍👦 ", "family"]],
    ["a mark after a space stays with it", "abcdefgh \u0301x more", ["abcdefgh \u0301x ", "more"]],
    ["an ideograph and its variation selector", "一二三四五六七八\u{E0100}九十", ["一二三四五六七八\u{E0100}九", "十"]],
    ["punctuation after the space", "abcdefgh ；next", ["abcdefgh ", "；next"]],
    ["nothing safe to cut at", "x".repeat(40), ["x".repeat(40)]],
  ])("%s", (_name, text, expected) => {
    const pieces = new TextPieces(8);
    let drawn: { pieces: readonly string[]; tail: string } = { pieces: [], tail: "" };
    const seen: string[] = [];
    for (let end = 1; end <= text.length; end += 1) {
      drawn = pieces.update(text.slice(0, end));
      // A piece never changes once made, and the pieces and the tail are the text.
      expect(drawn.pieces.slice(0, seen.length)).toEqual(seen);
      for (let i = 0; i < seen.length; i += 1) expect(drawn.pieces[i]).toBe(seen[i]);
      seen.splice(0, seen.length, ...drawn.pieces);
      expect(drawn.pieces.join("") + drawn.tail).toBe(text.slice(0, end));
    }
    expect([...drawn.pieces, drawn.tail].filter((piece) => piece !== "")).toEqual(expected);
    // Grown in one step, the text is cut in the same places.
    const whole = new TextPieces(8).update(text);
    expect([...whole.pieces, whole.tail].filter((piece) => piece !== "")).toEqual(expected);
  });

  it("starts again when the text is replaced rather than extended", () => {
    const pieces = new TextPieces(8);
    expect(pieces.update("alpha beta gamma").pieces).toEqual(["alpha beta "]);
    const changed = pieces.update("alpha bets gamma delta");
    expect([...changed.pieces, changed.tail]).toEqual(["alpha bets ", "gamma delta"]);
    expect(pieces.update("short")).toEqual({ pieces: [], tail: "short" });
  });
});

describe("IncrementalMarkdown tables", () => {
  const read = (tokens: readonly Token[]) =>
    tokens.map((token) => [token.type, token.content, token.attrs, token.children?.map((child) => child.content)]);
  const openTokens = (blocks: readonly MarkdownBlock[]) =>
    blocks.flatMap((block) => (block.kind === "markdown" ? block.tree.children.flatMap((node) => node.tokens) : []));
  const head = "| a | b |\n|:--|--:|\n";

  it.each<[string, string]>([
    ["rows", head + "| 1 | 2 |\n| 3 | 4 |\n| 5 | 6 |\n| 7 | 8 |\n"],
    [
      "escaped bars, code spans and links",
      head + "| x \\| y | `c|d` |\n| [a](https://example.org) | **b** |\n| e | f |\n",
    ],
    ["rows short of the header's count and past it", head + "| 1 |\n| 2 | 3 | 4 |\n|\n| 5 | 6 |\n"],
    ["a line that ends the table: a rule", head + "| 1 | 2 |\n| 3 | 4 |\n---\n| 5 | 6 |\n"],
    ["a line that ends the table: a heading", head + "| 1 | 2 |\n| 3 | 4 |\n# h\n| 5 | 6 |\n"],
    ["a line that ends the table: a list", head + "| 1 | 2 |\n| 3 | 4 |\n- i\n| 5 | 6 |\n"],
    ["a line that ends the table: a quote", head + "| 1 | 2 |\n| 3 | 4 |\n> q\n| 5 | 6 |\n"],
    ["a line that ends the table: a blank line", head + "| 1 | 2 |\n| 3 | 4 |\n\n| 5 | 6 |\n"],
    ["a row of dashes", head + "| 1 | 2 |\n| 3 | 4 |\n-\n--\n| 5 | 6 |\n"],
  ])(
    "%s: each prefix gives the tokens a parse of the whole text gives",
    (_name, text) => {
      for (const step of [3, 7]) {
        const parser = new IncrementalMarkdown();
        for (let cut = step; cut < text.length + step; cut += step) {
          const prefix = text.slice(0, cut);
          const blocks = parser.update(prefix).blocks;
          const whole = parseMarkdown(prefix).children.flatMap((node) => node.tokens);
          expect(read(openTokens(blocks)), JSON.stringify(prefix)).toEqual(read(whole));
          const only = blocks.length === 1 ? blocks[0] : undefined;
          const single = only?.kind === "markdown" && only.base === 0;
          if (single) expect(openTokens(blocks).map((token) => token.map)).toEqual(whole.map((token) => token.map));
        }
      }
    },
    60_000,
  );

  it("ends the table where the parser stops filling in missing cells", () => {
    // 100 columns: at 663 one-cell rows the parser has filled in more than 65,536 cells and ends the table.
    const text = (rows: number) => `|${"c|".repeat(100)}\n|${"-|".repeat(100)}\n${"|a\n".repeat(rows)}`;
    const parser = new IncrementalMarkdown();
    const ending = (tokens: readonly Token[]) => [tokens.length, tokens.slice(-8).map((token) => token.type)];
    for (let rows = 660; rows <= 666; rows += 1) {
      const tokens = openTokens(parser.update(text(rows)).blocks);
      const whole = parseMarkdown(text(rows)).children.flatMap((node) => node.tokens);
      expect(ending(tokens), `${rows} rows`).toEqual(ending(whole));
    }
    expect(ending(openTokens(parser.update(text(666)).blocks))[1]).toContain("paragraph_close");
    // Fourteen parses of 66,000 cells: several seconds, many more on a loaded machine.
  }, 120_000);

  it("keeps the tokens of the rows before the last as the table grows", () => {
    const parser = new IncrementalMarkdown();
    const rows = (blocks: readonly MarkdownBlock[]) => openTokens(blocks).filter((token) => token.type === "tr_open");
    const first = rows(parser.update(head + "| 1 | 2 |\n| 3 | 4 |\n| 5").blocks);
    const second = rows(parser.update(head + "| 1 | 2 |\n| 3 | 4 |\n| 5 | 6 |\n| 7").blocks);
    expect(second.slice(0, 3)).toEqual(first.slice(0, 3));
    expect(second.slice(0, 3).map((row, i) => row === first[i])).toEqual([true, true, true]);
    expect(second).toHaveLength(5);
  });
});

/** A text cut where `flatPieceEnd` cuts it, piece after piece. */
function cutInPieces(text: string, size: number): string[] {
  const pieces: string[] = [];
  for (let start = 0; start < text.length; start = flatPieceEnd(text, start, size)) {
    pieces.push(text.slice(start, flatPieceEnd(text, start, size)));
  }
  return pieces;
}

describe("flatPieceEnd", () => {
  it.each<[string, string, number, string[]]>([
    ["a text within the size is one piece", "short text", 10, ["short text"]],
    ["after the last line end within the size", "ab\ncd\nefghij", 7, ["ab\ncd\n", "efghij"]],
    ["a line end at the piece's start", "\nabcdefgh", 4, ["\n", "abcd", "efgh"]],
    ["after the last space in the second half, no word broken", "alpha beta gamma", 8, ["alpha ", "beta ", "gamma"]],
    ["at the size where the only space is early", "a bcdefghijk", 8, ["a bcdefg", "hijk"]],
    ["at the size where there is no space", "abcdefghij", 4, ["abcd", "efgh", "ij"]],
    ["ideographs at the size", "第一段落的文字还在继续", 4, ["第一段落", "的文字还", "在继续"]],
    ["a surrogate pair at the cut stays whole", "abc𠀀def", 4, ["abc", "𠀀de", "f"]],
    ["a pair at the start of a piece one unit long stays whole", "𠀀𠀁", 1, ["𠀀", "𠀁"]],
    ["an emoji and its skin-tone modifier stay together", "abc👍🏽defg", 5, ["abc", "👍🏽d", "efg"]],
    ["an emoji sequence stays together", "ab👩‍👩‍👧cdef", 8, ["ab", "👩‍👩‍👧", "cdef"]],
    ["a letter and its combining mark stay together", "abcde\u0301fg", 5, ["abcd", "e\u0301fg"]],
    ["a space before a combining mark is not cut after", "abcd \u0301efgh", 6, ["abcd", " \u0301efgh"]],
    [
      "after the last sentence end in the second half",
      "甲乙丙。丁戊己庚。辛壬癸子丑寅卯",
      10,
      ["甲乙丙。丁戊己庚。", "辛壬癸子丑寅卯"],
    ],
    ["after a sentence end's closing quote", "他说：“好。”然后走了很远的路", 10, ["他说：“好。”", "然后走了很远的路"]],
    [
      "after a full stop and its space, not in a number",
      "One 0.5 two. Three four five",
      14,
      ["One 0.5 two. ", "Three four ", "five"],
    ],
    [
      "before a letter under a long run of marks, and within the run every 64 characters",
      `ab${"\u0301".repeat(1000)}cd`,
      512,
      ["a", `b${"\u0301".repeat(63)}`, ...Array<string>(14).fill("\u0301".repeat(64)), "\u0301".repeat(41), "cd"],
    ],
    [
      "within a long run of modifiers, no pair broken",
      `x\u0301${"🏽".repeat(400)}`,
      512,
      [`x\u0301${"🏽".repeat(31)}`, ...Array<string>(11).fill("🏽".repeat(32)), "🏽".repeat(17)],
    ],
  ])("%s", (_name, text, size, expected) => {
    const pieces = cutInPieces(text, size);
    expect(pieces).toEqual(expected);
    expect(pieces.join("")).toBe(text);
  });
});

describe("IncrementalMarkdown plain text longer than a block", () => {
  const flatPieces = (runs: readonly (readonly MarkdownPiece[])[]) =>
    runs.flat().filter((piece): piece is MarkdownPiece & { kind: "flat" } => piece.kind === "flat");
  const words = "效应量约为 0.42，置信区间 0.18–0.66，p = 0.003。The difference holds after adjustment. ";
  const oneLine = (length: number) => words.repeat(Math.ceil(length / words.length)).slice(0, length);

  it.each<[string, string]>([
    ["a reply of about 5 MB on one line", oneLine(5_000_000) + "全文完"],
    ["lines without a blank line between them", `${oneLine(150)}\n`.repeat(1000).trimEnd()],
    ["one line of ideographs past the basic plane, no space in it", "𠀀𠀁𠀂𠀃𠀄".repeat(30_000)],
    ["one line of emoji with modifiers", "👍🏽👩‍👩‍👧".repeat(20_000)],
  ])("%s: chunks within the bound, each a run, that join into the text exactly", (_name, text) => {
    const runs = new IncrementalMarkdown().update(text).runs;
    const pieces = flatPieces(runs);
    expect(pieces).toHaveLength(runs.flat().length);
    expect(pieces.map((piece) => piece.text).join("")).toBe(text);
    expect(pieces.length).toBeGreaterThanOrEqual(text.length / FLAT_CHUNK_CHARS);
    for (const piece of pieces) {
      expect(piece.text.length).toBeLessThanOrEqual(FLAT_CHUNK_CHARS);
      expect(piece.to - piece.from).toBe(piece.text.length);
      // No half of a surrogate pair on either side of a cut, of a chunk or of its text nodes.
      for (const each of [piece.text, ...chunkPieces(piece.text)]) {
        expect(each).toMatch(/^(?![\udc00-\udfff])[^]*(?<![\ud800-\udbff])$/);
        expect(each.length).toBeLessThanOrEqual(FLAT_CHUNK_CHARS);
      }
    }
    expect(pieces.map((piece) => piece.split)).toEqual(pieces.map((_, i) => (i === 0 ? "first" : "next")));
    expect(new Set(pieces.map((piece) => piece.key)).size).toBe(pieces.length);
    expect(runs.every((run) => run.length === 1)).toBe(true);
  });

  it.each<[string, string]>([
    ["one letter under a million combining marks", `a${"\u0301".repeat(1_000_000)}`],
    ["a hundred thousand conjoining Hangul letters", "\u1100".repeat(100_000)],
    ["a pictograph chain of a hundred thousand joiners", "👩".repeat(1) + "\u200d👩".repeat(100_000)],
  ])("%s: text nodes of a few dozen characters, however long the cluster, that join into the text", (_name, text) => {
    const chunks = flatPieces(new IncrementalMarkdown().update(text).runs);
    // WebKit shapes such text many times slower than text: a chunk of it holds no more than a run of text nodes.
    for (const chunk of chunks) expect(chunk.text.length).toBeLessThanOrEqual(CLUSTER_CHUNK_CHARS + 1);
    const pieces = chunks.flatMap((chunk) => chunkPieces(chunk.text));
    expect(pieces.join("")).toBe(text);
    // A few dozen characters: a run's last piece, too short to count as long, may hold 31 pictographs and joiners.
    expect(Math.max(...pieces.map((piece) => piece.length))).toBeLessThanOrEqual(66);
    for (const piece of pieces) expect(piece).toMatch(/^(?![\udc00-\udfff])[^]*(?<![\ud800-\udbff])$/);
  });

  it("cuts a text with line ends after the last line end within the bound", () => {
    const line = `${oneLine(300)}\n`;
    const text = line.repeat(1000);
    const pieces = flatPieces(new IncrementalMarkdown().update(text).runs);
    const perPiece = Math.floor(FLAT_CHUNK_CHARS / line.length);
    expect(pieces.slice(0, -1).every((piece) => piece.text === line.repeat(perPiece))).toBe(true);
    expect(pieces.map((piece) => piece.text).join("")).toBe(text.replace(/\n+$/, ""));
  });

  it.each<[string, string]>([
    [
      "a plain text within the bound",
      "> ".repeat(MARKDOWN_BOUNDS.depth + 5) + oneLine(MARKDOWN_BOUNDS.blockChars - 100),
    ],
    ["a long paragraph within the bound", oneLine(MARKDOWN_BOUNDS.blockChars - 100)],
    ["a short reply", "效应量约为 **0.42**。"],
  ])("%s is drawn as it was: one piece, not cut", (_name, text) => {
    const pieces = new IncrementalMarkdown().update(text).runs.flat();
    expect(pieces).toHaveLength(1);
    expect(pieces[0]).not.toHaveProperty("split");
  });

  it("leaves the Markdown around a long line as it was: code fences, lists, paragraphs", () => {
    const line = oneLine(3 * MARKDOWN_BOUNDS.blockChars);
    const before = "# 结果\n\n- 数据来源\n- 方法\n\n```js\nconst a = 1;\n\nconst b = 2;\n```\n\n";
    const after = "\n\n```py\nx = 1\n```\n\n1. one\n2. two\n\n**之后的正文**";
    const pieces = new IncrementalMarkdown().update(before + line + after).runs.flat();
    const nodes = pieces.flatMap((piece) => (piece.kind === "node" ? [piece.node] : []));
    const read = (tokens: readonly Token[]) => tokens.map((token) => [token.type, token.content, token.info]);
    expect(nodes.map((node) => read(node.tokens))).toEqual(
      [...parseMarkdown(before).children, ...parseMarkdown(after.trimStart()).children].map((node) =>
        read(node.tokens),
      ),
    );
    expect(
      flatPieces([pieces])
        .map((piece) => piece.text)
        .join(""),
    ).toBe(line);
    expect(pieces.map((piece) => piece.kind)).toEqual([
      ...["node", "node", "node"],
      ...flatPieces([pieces]).map(() => "flat"),
      ...["node", "node", "node"],
    ]);
  });

  it("keeps each piece but the last as a long line grows, and ends cut as when it came at once", () => {
    const text = oneLine(MARKDOWN_BOUNDS.blockChars + 3 * FLAT_CHUNK_CHARS);
    const parser = new IncrementalMarkdown();
    let seen: MarkdownPiece[] = [];
    for (let end = MARKDOWN_BOUNDS.blockChars + 1; end <= text.length; end += 997) {
      const pieces = flatPieces(parser.update(text.slice(0, end)).runs);
      expect(pieces.map((piece) => piece.text).join("")).toBe(text.slice(0, end));
      // The pieces made before, but the last, are the same pieces.
      for (const [i, piece] of seen.slice(0, -1).entries()) expect(pieces[i]).toBe(piece);
      seen = pieces;
    }
    const grown = flatPieces(parser.update(text).runs);
    const atOnce = flatPieces(new IncrementalMarkdown().update(text).runs);
    expect(grown.map((piece) => [piece.key, piece.text])).toEqual(atOnce.map((piece) => [piece.key, piece.text]));
  });

  it("keeps the pieces' keys when a boundary after a long line finishes it", () => {
    const line = oneLine(2 * MARKDOWN_BOUNDS.blockChars);
    const parser = new IncrementalMarkdown();
    const open = flatPieces(parser.update(line).runs);
    const finished = flatPieces(parser.update(`${line}\n\n# 标题`).runs);
    expect(finished.map((piece) => piece.key)).toEqual(open.map((piece) => piece.key));
    expect(finished.slice(0, -1).every((piece, i) => piece === open[i])).toBe(true);
  });

  it("cuts text still to be parsed into held chunks, each a run", () => {
    let clock = 0;
    const parser = new IncrementalMarkdown(() => (clock += 100));
    const text = "paragraph with **bold** text\n\n".repeat(10_000);
    const runs = parser.update(text, 150).runs;
    const held = runs.filter((run) => run.some((piece) => piece.kind === "flat" && piece.held));
    expect(held.length).toBeGreaterThan(1);
    for (const run of held) {
      expect(run).toHaveLength(1);
      expect(run.every((piece) => piece.kind === "flat" && piece.held && piece.text.length <= FLAT_CHUNK_CHARS)).toBe(
        true,
      );
    }
  });

  it("keeps the held chunks made before as the parse goes on, each frame cutting only the text new to it", () => {
    let clock = 0;
    const parser = new IncrementalMarkdown(() => (clock += 100));
    const text = "paragraph with **bold** text\n\n".repeat(10_000);
    const heldOf = (runs: readonly (readonly MarkdownPiece[])[]) =>
      runs
        .flat()
        .filter(
          (piece): piece is MarkdownPiece & { kind: "flat" } => piece.kind === "flat" && !!piece.held && !!piece.split,
        );
    let progress = parser.update(text, 150);
    let before = heldOf(progress.runs);
    let frames = 0;
    while (progress.pending) {
      progress = parser.advance(150);
      const held = heldOf(progress.runs);
      if (held.length === 0) break;
      frames += 1;
      // The chunks tile the text not parsed yet, none longer than a chunk may be.
      expect(held.map((piece) => piece.text).join("")).toBe(text.slice(held[0]!.from, held.at(-1)!.to));
      expect(
        held.every(
          (piece, i) => piece.to - piece.from <= FLAT_CHUNK_CHARS && (i === 0 || piece.from === held[i - 1]!.to),
        ),
      ).toBe(true);
      // All but the first few are the chunks of the frame before.
      const kept = held.filter((piece) => before.includes(piece)).length;
      expect(kept).toBeGreaterThan(held.length - 4);
      before = held;
    }
    expect(frames).toBeGreaterThan(2);
  });
});
