import { createHash } from "node:crypto";
import { Document, HeadingLevel, Packer, Paragraph, TextRun } from "docx";
import type { Json } from "../state/types.js";

export interface Section {
  section_key: string;
  title: string;
  order_index: number;
}

const REFERENCES = [
  { title: "Effect sizes in clinical cohort studies: a practical guide", authors: ["Lin Q", "Zhou M"], year: 2021 },
  { title: "队列研究中缺失数据的处理策略", authors: ["王明", "李华"], year: 2019 },
  { title: "Reporting standards for observational research", authors: ["Hart E"], year: 2023 },
];

export function citationId(n: number): string {
  return `cite-${n}`;
}

/** The saved text of one chapter, citing one of the shared references. */
export function chapterContent(section: Section, topic: string, version: number): Json {
  const n = (section.order_index % REFERENCES.length) + 1;
  const ref = REFERENCES[n - 1]!;
  return {
    section_key: section.section_key,
    content_markdown:
      `本章围绕“${topic}”展开${section.title}部分的论述。研究数据来自已完成的分析任务，主要结果与既往文献一致。\n\n` +
      `The findings in this section are simulated by the local service for development.`,
    version_number: version,
    citations: [
      {
        citation_id: citationId(n),
        bibliographic: { title: ref.title },
        identifier_type: "doi",
        identifier_value: `10.5555/tessary.${n}`,
        metadata_verified: true,
      },
    ],
  };
}

function sha256(value: unknown): string {
  return createHash("sha256").update(JSON.stringify(value)).digest("hex");
}

/** A content version assembled from the saved chapters; unwritten sections are listed as such. */
export function assembleArtifact(input: {
  artifactId: string;
  version: number;
  sections: Section[];
  chapters: Json[];
  now: string;
  /** Some references could not be resolved and no reference report was produced. */
  incompleteBibliography?: boolean;
}): Json {
  const written = input.sections.filter((s) => input.chapters.some((c) => c.section_key === s.section_key));
  const unwritten = input.sections.filter((s) => !written.includes(s));
  const used = new Set<number>();
  const occurrences: Json[] = [];
  const sections = written.map((s) => {
    const chapter = input.chapters.find((c) => c.section_key === s.section_key)!;
    for (const citation of chapter.citations as Json[]) {
      const n = Number(String(citation.citation_id).split("-")[1]);
      used.add(n);
      occurrences.push({ citation_id: citation.citation_id, section_key: s.section_key, block_index: 0 });
    }
    return {
      section_key: s.section_key,
      title: s.title,
      order_index: s.order_index,
      content_json: { blocks: [{ title: s.title, content: chapter.content_markdown }] },
    };
  });
  const numbers = [...used].sort((a, b) => a - b);
  const numbered = numbers.map((n) => {
    const ref = REFERENCES[n - 1]!;
    return {
      citation_id: citationId(n),
      number: n,
      bibliographic: {
        title: ref.title,
        authors: ref.authors,
        year: ref.year,
        url: `https://doi.org/10.5555/tessary.${n}`,
      },
      metadata_verified: true,
    };
  });
  const artifact = {
    sections,
    unwritten_sections: unwritten.map(({ section_key, title, order_index }) => ({ section_key, title, order_index })),
    citations: { numbered_entries: numbered, occurrences },
    reference_report: {
      processing: { status: input.incompleteBibliography ? "failed" : "completed" },
      unresolved_references: input.incompleteBibliography
        ? [{ text: "王明等，2020，社区抑郁筛查研究（未找到可核验来源）", reason: "未找到 DOI 或 PMID" }]
        : [],
    },
  };
  const presentations = numbers.map((n) => {
    const ref = REFERENCES[n - 1]!;
    return {
      citation_id: citationId(n),
      number: n,
      formatted: `${ref.authors.join(", ")}. ${ref.title}. ${ref.year}.`,
      format_notice: null,
      verification_notice: "已通过 DOI 核验",
    };
  });
  return {
    artifact_id: input.artifactId,
    version_number: input.version,
    artifact_sha256: sha256({ artifact, presentations }),
    created_at: input.now,
    bibliography_status: input.incompleteBibliography ? "incomplete" : "complete",
    reference_report_status: input.incompleteBibliography ? "unavailable" : "available",
    artifact,
    reference_presentations: presentations,
  };
}

/** A real Word document of one content version. */
export async function wordDocument(topic: string, artifact: Json, mode: "formal" | "draft"): Promise<Uint8Array> {
  const content = artifact.artifact as Json;
  const children: Paragraph[] = [new Paragraph({ text: topic, heading: HeadingLevel.TITLE })];
  if (mode === "draft")
    children.push(new Paragraph({ children: [new TextRun({ text: "草稿版本，仅供核查", italics: true })] }));
  for (const section of content.sections as Json[]) {
    children.push(new Paragraph({ text: section.title as string, heading: HeadingLevel.HEADING_1 }));
    for (const block of (section.content_json as Json).blocks as Json[]) {
      for (const line of String(block.content).split(/\n+/)) {
        const text = line.replace(/^#+\s*/, "").trim();
        if (text) children.push(new Paragraph({ text }));
      }
    }
  }
  children.push(new Paragraph({ text: "参考文献", heading: HeadingLevel.HEADING_1 }));
  for (const ref of artifact.reference_presentations as Json[]) {
    children.push(new Paragraph({ text: `[${ref.number as number}] ${ref.formatted as string}` }));
  }
  const doc = new Document({ creator: "Tessary", title: topic, sections: [{ children }] });
  return new Uint8Array(await Packer.toBuffer(doc));
}
