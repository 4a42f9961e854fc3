import { describe, expect, it } from "vitest";

import { isSendKey, type ComposerKeyPress } from "./composerKeys";
import { composerTaskKinds, filterTaskKinds } from "./composerTaskKinds";
import { filterSkills } from "./filterSkills";
import { findSlashQuery } from "./slashQuery";

describe("isSendKey", () => {
  const press = (changes: Partial<ComposerKeyPress> & { composing?: boolean; code?: number }): ComposerKeyPress => ({
    key: changes.key ?? "Enter",
    shiftKey: changes.shiftKey ?? false,
    nativeEvent: { isComposing: changes.composing ?? false, keyCode: changes.code ?? 13 },
  });

  it.each([
    ["Enter", press({}), true],
    ["Shift+Enter", press({ shiftKey: true }), false],
    ["Enter while composing", press({ composing: true }), false],
    ["the Enter that commits a composition after it ended (key code 229)", press({ code: 229 }), false],
    ["another key", press({ key: "a" }), false],
    ["a browser event without React's wrapper", { key: "Enter", shiftKey: false, isComposing: false, keyCode: 13 }, true],
    ["a browser event while composing", { key: "Enter", shiftKey: false, isComposing: true }, false],
  ])("%s", (_name, event, expected) => {
    expect(isSendKey(event)).toBe(expected);
  });
});

describe("findSlashQuery", () => {
  it.each<[string, string, number | undefined, ReturnType<typeof findSlashQuery>]>([
    ["a slash at the start", "/统计", undefined, { query: "统计", start: 0, end: 3 }],
    ["a bare slash", "/", undefined, { query: "", start: 0, end: 1 }],
    ["after a space", "分析 /t", undefined, { query: "t", start: 3, end: 5 }],
    ["after a line break", "a\n/x", undefined, { query: "x", start: 2, end: 4 }],
    ["after an ideographic space", "问题\u3000/统", undefined, { query: "统", start: 3, end: 5 }],
    ["caret before a space", "/统 计", 2, { query: "统", start: 0, end: 2 }],
    ["inside a word", "and/or", undefined, null],
    ["a second slash", "/a/b", undefined, null],
    ["whitespace after the query", "/统计 ", undefined, null],
    ["caret in the middle of the word after the slash", "/统计", 2, null],
    ["caret before the slash", "/统计", 0, null],
    ["no slash", "问题", undefined, null],
  ])("%s", (_name, text, caret, expected) => {
    expect(findSlashQuery(text, caret ?? text.length)).toStrictEqual(expected);
  });
});

describe("filterSkills and the task kinds", () => {
  const items = [
    { code: "a", name: "Statistics", description: "回归与生存分析" },
    { code: "b", name: "文献检索", description: "PubMed search" },
  ];

  it.each([
    ["blank gives all", "  ", ["a", "b"]],
    ["case and surrounding space are ignored", " STAT ", ["a"]],
    ["the description counts", "pubmed", ["b"]],
    ["name and description are joined by one space", "statistics 回归", ["a"]],
    ["nothing matches", "xyz", []],
  ])("%s", (_name, query, codes) => {
    expect(filterSkills(items, query).map((item) => item.code)).toStrictEqual(codes);
  });

  it("match task kinds on the trimmed query as typed", () => {
    expect(composerTaskKinds.map((kind) => kind.id)).toStrictEqual(["research", "image_generation", "paper"]);
    expect(filterTaskKinds(" 插画 ").map((kind) => kind.id)).toStrictEqual(["image_generation"]);
    expect(filterTaskKinds("").length).toBe(3);
  });
});
