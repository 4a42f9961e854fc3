import type { PaperArtifact } from "../paperTypes";
import { makeArtifact } from "./fixtures";

/** A content version with two chapters, two references and one unwritten chapter. */
export function makeContentVersion(overrides: Partial<PaperArtifact> = {}): PaperArtifact {
  return makeArtifact({
    reference_report_status: "ready",
    artifact: {
      sections: [
        {
          section_key: "intro",
          title: "引言",
          order_index: 1,
          content_json: { blocks: [{ title: "背景", content: "肠道菌群**影响**情绪。" }, { title: "问题", content: "机制未明。" }] },
        },
        { section_key: "results", title: "结果", order_index: 3, content_json: { blocks: [{ content: "差异显著。" }] } },
      ],
      unwritten_sections: [{ section_key: "methods", title: "方法", order_index: 2 }],
      citations: {
        numbered_entries: [
          { citation_id: "c1", number: 1, bibliographic: { title: "菌群研究", authors: ["王一", "李二"], year: 2021, url: "https://example.org/a" }, metadata_verified: true },
          { citation_id: "c2", number: 2, bibliographic: { title: "", authors: [], year: null, url: "javascript:alert(1)" }, metadata_verified: false },
        ],
        occurrences: [
          { citation_id: "c1", section_key: "intro", block_index: 0 },
          { citation_id: "c2", section_key: "intro", block_index: 0 },
          { citation_id: "c1", section_key: "results", block_index: 0 },
        ],
      },
      reference_report: { processing: { status: "complete" }, unresolved_references: [] },
    },
    reference_presentations: [
      { citation_id: "c1", number: 1, formatted: "王一, 李二. 菌群研究. 2021.", format_notice: null, verification_notice: "题录已核验" },
      { citation_id: "c2", number: 2, formatted: "佚名. 2020.", format_notice: "缺少题名", verification_notice: "未核验" },
    ],
    ...overrides,
  });
}
