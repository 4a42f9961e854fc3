import { describe, expect, it } from "vitest";

import { splitMarkdownBlocks } from "./markdownBlocks";

describe("splitMarkdownBlocks", () => {
  it.each<[string, string, string[]]>([
    ["paragraphs", "a\n\nb\n\n## c", ["a\n", "b\n", "## c"]],
    [
      "a fenced block with blank lines",
      "```py\nx = 1\n\ny = 2\n```\n\nafter",
      ["```py\nx = 1\n\ny = 2\n```\n", "after"],
    ],
    ["an indented continuation of a list item", "1. one\n\n   more\n\n2. two", ["1. one\n\n   more\n", "2. two"]],
    ["a footnote", "text[^1]\n\n[^1]: note", ["text[^1]\n\n[^1]: note"]],
    ["a reference definition", "[x][r]\n\n[r]: https://example.org", ["[x][r]\n\n[r]: https://example.org"]],
    ["a table", "| a |\n|---|\n| 1 |\n\nend", ["| a |\n|---|\n| 1 |\n", "end"]],
  ])("%s", (_name, text, blocks) => {
    const split = splitMarkdownBlocks(text);
    expect(split).toEqual(blocks);
    expect(split.join("\n")).toBe(text);
  });
});
