import type { SelectedSkill } from "../../api/contracts/skills";
import type { PaperTemplate as PaperOptionsTemplate } from "../../paper/paperTypes";

/** An uploaded file as the upload endpoint answered it. */
export interface DraftAttachment {
  stored_path: string;
  original_filename: string;
  mime_type: string | null;
  size_bytes: number | null;
}

export interface PaperTemplateSection {
  id: string;
  title: string;
  required: boolean;
  order_index?: number;
}

/** A paper template as the paper options list it, with the fields they may add; stored whole with the draft. */
export interface PaperTemplate extends PaperOptionsTemplate {
  sections: PaperTemplateSection[];
  school_name?: string;
  available_paper_types?: string[];
}

export interface DraftPaper {
  template: PaperTemplate;
  /** At most 100,000 characters; the input enforces it. */
  referenceMaterial: string;
}

export type ChapterAction = "research" | "revise";

export interface DraftChapter {
  sectionKeys: string[];
  title: string;
  action: ChapterAction;
}

/** The task kinds a draft can hold; choosing "paper" opens the paper panel instead. */
export type DraftTaskIntent = "research" | "image_generation";

/** What the composer holds for one conversation; `revision` rises on every change. */
export interface ComposerDraft {
  conversationId: number | null;
  revision: number;
  content: string;
  attachments: DraftAttachment[];
  selectedSkills: SelectedSkill[];
  paper: DraftPaper | null;
  chapter?: DraftChapter | null;
  taskIntent?: DraftTaskIntent | null;
}

export function emptyDraft(conversationId: number | null = null, revision = 0): ComposerDraft {
  return { conversationId, revision, content: "", attachments: [], selectedSkills: [], paper: null };
}

/** Whitespace counts as content: it is kept, though it can't be sent. */
export function hasDraftContent(draft: ComposerDraft): boolean {
  return (
    draft.content !== "" ||
    draft.attachments.length > 0 ||
    draft.selectedSkills.length > 0 ||
    draft.paper !== null ||
    (draft.chapter ?? null) !== null ||
    (draft.taskIntent ?? null) !== null
  );
}

/** Text that is not blank, or an attachment: what a send needs. */
export function isDraftSendable(draft: ComposerDraft): boolean {
  return draft.content.trim() !== "" || draft.attachments.length > 0;
}
