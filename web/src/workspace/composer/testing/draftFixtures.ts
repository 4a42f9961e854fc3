import type { ComposerDraft, PaperTemplate } from "../composerDraft";

export const template: PaperTemplate = {
  template_id: 7,
  name: "综述模板",
  paper_type: "literature_review",
  degree: "master",
  sections: [
    { id: "intro", title: "引言", required: true },
    { id: "methods", title: "方法", required: false },
  ],
};

/** A draft holding one of everything, for round trips. */
export function fullDraft(conversationId: number | null, revision = 3): ComposerDraft {
  return {
    conversationId,
    revision,
    content: "比较两种疗法",
    attachments: [{ stored_path: "u/1/a.pdf", original_filename: "a.pdf", mime_type: "application/pdf", size_bytes: 120 }],
    selectedSkills: [{ code: "stats", name: "统计分析", version: "1" }],
    paper: { template, referenceMaterial: "摘要" },
    chapter: { sectionKeys: ["intro"], title: "引言", action: "revise" },
    taskIntent: "research",
  };
}

/** The stored JSON text of a draft. */
export function storedText(draft: unknown, version: unknown = 1): string {
  return JSON.stringify({ version, draft });
}
