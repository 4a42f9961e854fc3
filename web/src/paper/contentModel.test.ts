import { describe, expect, it } from "vitest";
import { buildPaperContentModel, paperWordFileName } from "./contentModel";
import { makeContentVersion } from "./testing/contentVersion";

const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const webOnly = (value: unknown) => (typeof value === "string" && value.startsWith("https://") ? value : null);

function edited(edit: (artifact: any, version: any) => void) {
  const version = structuredClone(makeContentVersion()) as any;
  edit(version.artifact, version);
  return version;
}

function refusal(version: unknown): string {
  try {
    buildPaperContentModel(version, webOnly);
  } catch (error) {
    return (error as Error).message;
  }
  return "no refusal";
}

describe("buildPaperContentModel", () => {
  it("orders chapters with the unwritten one in place and numbers each block's citations", () => {
    const model = buildPaperContentModel(makeContentVersion(), webOnly);
    expect(model.sections.map((s) => [s.key, s.blocks.length])).toEqual([["intro", 2], ["methods", 0], ["results", 1]]);
    expect(model.sections[0]!.blocks[0]!.numbers).toEqual([1, 2]);
    expect(model.references[1]).toMatchObject({ number: 2, title: "题名未记录", url: null, year: null, formatNotice: "缺少题名" });
    expect(model.references[0]).toMatchObject({ url: "https://example.org/a", verified: true, authors: ["王一", "李二"] });
  });

  it.each<[string, (artifact: any, version: any) => void, string]>([
    ["no artifact", (_a, v) => (v.artifact = null), "论文内容结构无效，请刷新状态"],
    ["sections not a list", (a) => (a.sections = {}), "论文内容列表无效"],
    ["a block content that is not text", (a) => (a.sections[1].content_json.blocks[0].content = 5), "论文内容字段无效"],
    ["three presentations for two entries", (_a, v) => v.reference_presentations.push({ citation_id: "c3", number: 3, formatted: "x", verification_notice: "y" }), "参考文献展示记录与引用不一致"],
    ["a presentation of another number", (_a, v) => (v.reference_presentations[1].number = 9), "参考文献展示记录缺失"],
    ["a number below 1", (a, v) => ((a.citations.numbered_entries[0].number = 0), (v.reference_presentations[0].number = 0)), "论文引用编号无效"],
    ["a fractional order", (a) => (a.sections[0].order_index = 1.5), "论文章节顺序无效"],
    ["an occurrence of an unknown citation", (a) => a.citations.occurrences.push({ citation_id: "zz", section_key: "intro", block_index: 1 }), "论文引用没有对应来源"],
    ["an occurrence at block 5 of two", (a) => a.citations.occurrences.push({ citation_id: "c1", section_key: "intro", block_index: 5 }), "论文引用位置无效，请同步论文进度"],
    ["an unwritten chapter that is written", (a) => (a.unwritten_sections[0].section_key = "intro"), "未撰写章节记录无效"],
  ])("refuses %s", (_name, edit, message) => {
    expect(refusal(edited(edit))).toBe(message);
  });
});

describe("paperWordFileName", () => {
  it.each<[string, number, string]>([
    ["A/B:C", 3, "A B C_v3.docx"],
    ['a<b>c"d\\e|f?g*h\u0001i', 1, "a b c d e f g h i_v1.docx"],
    ["字".repeat(130), 2, `${"字".repeat(100)}_v2.docx`],
    // The 100th unit is the first half of a pair: the whole pair goes, never half of it.
    [`${"a".repeat(99)}😀tail`, 1, `${"a".repeat(99)}_v1.docx`],
    [`${"a".repeat(98)}😀tail`, 1, `${"a".repeat(98)}😀_v1.docx`],
  ])("%s", (topic, version, expected) => {
    const name = paperWordFileName(topic, version);
    expect(name).toBe(expected);
    expect(LONE_SURROGATE.test(name)).toBe(false);
  });
});
