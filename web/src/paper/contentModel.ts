// The reading model of one saved content version. Any record that breaks its shape refuses the whole
// version with a Chinese message; nothing is repaired, so what is shown is exactly what was saved.

export interface PaperContentBlock {
  title: string;
  content: string;
  numbers: number[];
}

export interface PaperContentSection {
  key: string;
  title: string;
  order: number;
  blocks: PaperContentBlock[];
}

export interface PaperReference {
  number: number;
  title: string;
  authors: string[];
  year: number | null;
  url: string | null;
  verified: boolean;
  formatted: string;
  formatNotice: string | null;
  verificationNotice: string;
}

export interface PaperContentModel {
  sections: PaperContentSection[];
  references: PaperReference[];
}

type Json = Record<string, unknown>;

const SHAPE = "论文内容结构无效，请刷新状态";
const LIST = "论文内容列表无效";
const FIELD = "论文内容字段无效";

class ContentRefusal extends Error {}

function refuse(message: string): never {
  throw new ContentRefusal(message);
}

function record(value: unknown): Json {
  if (typeof value !== "object" || value === null || Array.isArray(value)) refuse(SHAPE);
  return value as Json;
}

function list(value: unknown): unknown[] {
  if (!Array.isArray(value)) refuse(LIST);
  return value;
}

function text(value: unknown): string {
  if (typeof value !== "string") refuse(FIELD);
  return value;
}

const isInteger = (value: unknown): value is number => Number.isInteger(value);

/** Builds the reading model; `normalizeUrl` applies the source-link rules to each reference's address. */
export function buildPaperContentModel(version: unknown, normalizeUrl: (value: unknown) => string | null): PaperContentModel {
  const artifact = record(record(version).artifact);
  const citations = record(artifact.citations);
  const entries = list(citations.numbered_entries).map(record);
  const presentations = list(record(version).reference_presentations).map(record);
  const occurrences = list(citations.occurrences).map(record);
  const rawSections = list(artifact.sections).map(record);
  const unwritten = artifact.unwritten_sections === undefined ? [] : list(artifact.unwritten_sections).map(record);

  presentations.forEach((item) => {
    text(item.citation_id);
    text(item.formatted);
    text(item.verification_notice);
  });
  const presentationIds = new Set(presentations.map((item) => item.citation_id));
  if (presentations.length !== entries.length || presentationIds.size !== presentations.length) refuse("参考文献展示记录与引用不一致");

  const numberById = new Map<string, number>();
  const references = entries.map((entry): PaperReference => {
    const citationId = text(entry.citation_id);
    const presentation = presentations.find((item) => item.citation_id === citationId && item.number === entry.number);
    if (!presentation) refuse("参考文献展示记录缺失");
    if (!isInteger(entry.number) || entry.number < 1) refuse("论文引用编号无效");
    const bibliographic = record(entry.bibliographic);
    const title = text(bibliographic.title);
    const authors = list(bibliographic.authors).map(text);
    numberById.set(citationId, entry.number);
    return {
      number: entry.number,
      title: title === "" ? "题名未记录" : title,
      authors,
      year: typeof bibliographic.year === "number" ? bibliographic.year : null,
      url: normalizeUrl(bibliographic.url),
      verified: entry.metadata_verified === true,
      formatted: presentation.formatted as string,
      formatNotice: presentation.format_notice === null || presentation.format_notice === undefined ? null : text(presentation.format_notice),
      verificationNotice: presentation.verification_notice as string,
    };
  });

  occurrences.forEach((occurrence) => text(occurrence.citation_id));
  const sections = rawSections.map((section): PaperContentSection => {
    const key = text(section.section_key);
    const title = text(section.title);
    if (!isInteger(section.order_index)) refuse("论文章节顺序无效");
    const blocks = list(record(section.content_json).blocks)
      .map(record)
      .map((block, index): PaperContentBlock => {
        const numbers = occurrences
          .filter((occurrence) => occurrence.section_key === key && occurrence.block_index === index)
          .map((occurrence) => {
            const number = numberById.get(occurrence.citation_id as string);
            if (number === undefined) refuse("论文引用没有对应来源");
            return number;
          });
        return { title: block.title === undefined ? "" : text(block.title), content: text(block.content), numbers };
      });
    return { key, title, order: section.order_index, blocks };
  });

  for (const occurrence of occurrences) {
    const section = sections.find((item) => item.key === occurrence.section_key);
    const index = occurrence.block_index;
    if (!section || !isInteger(index) || index < 0 || index >= section.blocks.length || !numberById.has(occurrence.citation_id as string)) {
      refuse("论文引用位置无效，请同步论文进度");
    }
  }

  for (const item of unwritten) {
    const key = text(item.section_key);
    const title = text(item.title);
    if (sections.some((section) => section.key === key) || !isInteger(item.order_index)) refuse("未撰写章节记录无效");
    sections.push({ key, title, order: item.order_index, blocks: [] });
  }

  // A stable sort: equal orders keep the order they came in.
  return { sections: sections.map((section, i) => ({ section, i })).sort((a, b) => a.section.order - b.section.order || a.i - b.i).map(({ section }) => section), references };
}

const NAME_UNSAFE = /[<>:"/\\|?*\u0000-\u001f]/g;

/**
 * The file name offered for a version's Word file: unsafe characters become spaces and the topic is cut
 * to 100 UTF-16 units, never inside a surrogate pair (half a pair is not valid text for the save dialog).
 */
export function paperWordFileName(topic: string, versionNumber: number): string {
  let name = topic.replace(NAME_UNSAFE, " ");
  if (name.length > 100) {
    const cut = name.charCodeAt(99);
    name = name.slice(0, cut >= 0xd800 && cut <= 0xdbff ? 99 : 100);
  }
  return `${name}_v${versionNumber}.docx`;
}
