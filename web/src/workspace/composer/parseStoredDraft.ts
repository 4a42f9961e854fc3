import { parseSelectedSkills } from "../../api/contracts/skills";
import type { ComposerDraft, DraftAttachment, DraftChapter, DraftPaper, PaperTemplate } from "./composerDraft";

type JsonObject = Record<string, unknown>;

function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const isText = (value: unknown): value is string => typeof value === "string";
const isNonEmptyText = (value: unknown): value is string => isText(value) && value !== "";
const isAbsentOrNull = (value: unknown) => value === undefined || value === null;
const PAPER_TYPES: readonly unknown[] = ["literature_review", "thesis"];

function parseAttachment(value: unknown): DraftAttachment {
  if (
    !isObject(value) ||
    !isNonEmptyText(value.stored_path) ||
    !isNonEmptyText(value.original_filename) ||
    !(isAbsentOrNull(value.mime_type) || isText(value.mime_type)) ||
    !(isAbsentOrNull(value.size_bytes) || (Number.isInteger(value.size_bytes) && (value.size_bytes as number) >= 0))
  ) {
    throw new Error("Invalid draft attachment");
  }
  return {
    stored_path: value.stored_path,
    original_filename: value.original_filename,
    mime_type: (value.mime_type as string | null | undefined) ?? null,
    size_bytes: (value.size_bytes as number | null | undefined) ?? null,
  };
}

function isValidSection(value: unknown): boolean {
  return (
    isObject(value) &&
    isText(value.id) &&
    isText(value.title) &&
    typeof value.required === "boolean" &&
    (value.order_index === undefined || Number.isInteger(value.order_index))
  );
}

// The template is checked against what the paper options promise (id, name, type, degree, sections);
// the fields the options may add are checked only when present, so any offered template restores.
export function isValidTemplate(value: unknown): value is PaperTemplate {
  return (
    isObject(value) &&
    Number.isInteger(value.template_id) &&
    (value.template_id as number) > 0 &&
    isText(value.paper_type) &&
    isText(value.name) &&
    isText(value.degree) &&
    (value.school_name === undefined || isText(value.school_name)) &&
    (value.available_paper_types === undefined ||
      (Array.isArray(value.available_paper_types) &&
        value.available_paper_types.every((type) => PAPER_TYPES.includes(type)))) &&
    Array.isArray(value.sections) &&
    value.sections.every(isValidSection)
  );
}

function parsePaper(value: unknown): DraftPaper | null {
  if (value === null) return null;
  if (!isObject(value)) throw new Error("Invalid draft object");
  if (!isText(value.referenceMaterial)) throw new Error("Invalid draft material");
  if (!isValidTemplate(value.template)) throw new Error("Invalid draft template");
  return { template: value.template, referenceMaterial: value.referenceMaterial };
}

function parseChapter(value: unknown): DraftChapter | null {
  if (isAbsentOrNull(value)) return null;
  if (
    !isObject(value) ||
    !Array.isArray(value.sectionKeys) ||
    !value.sectionKeys.every(isText) ||
    !isText(value.title) ||
    (value.action !== "research" && value.action !== "revise")
  ) {
    throw new Error("Invalid draft chapter");
  }
  return { sectionKeys: [...(value.sectionKeys as string[])], title: value.title, action: value.action };
}

/** The draft stored under `conversationId`'s key, from its JSON text; throws on anything invalid. */
export function parseStoredDraft(text: string, conversationId: number | null): ComposerDraft {
  const stored: unknown = JSON.parse(text);
  if (!isObject(stored) || !isObject(stored.draft)) throw new Error("Invalid draft object");
  const draft = stored.draft;
  if (
    stored.version !== 1 ||
    draft.conversationId !== conversationId ||
    !isText(draft.content) ||
    !Array.isArray(draft.attachments)
  ) {
    throw new Error("Invalid saved draft");
  }
  const attachments = draft.attachments.map(parseAttachment);
  if (!("paper" in draft)) throw new Error("Invalid draft object");
  const paper = parsePaper(draft.paper);
  const { taskIntent } = draft;
  if (!(isAbsentOrNull(taskIntent) || taskIntent === "research" || taskIntent === "image_generation")) {
    throw new Error("Invalid draft task intent");
  }
  const chapter = parseChapter(draft.chapter);
  const selectedSkills = parseSelectedSkills(draft.selectedSkills, "selected_skills");
  return {
    conversationId,
    revision: 0,
    content: draft.content,
    attachments,
    selectedSkills,
    paper,
    chapter,
    ...(isAbsentOrNull(taskIntent) ? {} : { taskIntent: taskIntent as "research" | "image_generation" }),
  };
}
