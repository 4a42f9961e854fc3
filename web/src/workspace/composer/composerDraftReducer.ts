import type { SelectedSkill } from "../../api/contracts/skills";
import {
  emptyDraft,
  hasDraftContent,
  type ChapterAction,
  type ComposerDraft,
  type DraftAttachment,
  type DraftTaskIntent,
  type PaperTemplate,
} from "./composerDraft";

export type ComposerDraftAction =
  | { type: "select-task"; intent: DraftTaskIntent | null }
  | { type: "select-chapter"; sectionKeys: string[]; title: string; action: ChapterAction }
  | { type: "remove-chapter" }
  | { type: "sync-conversation"; conversationId: number | null }
  | { type: "set-content"; content: string }
  | { type: "bind-submission"; conversationId: number; expectedRevision: number }
  | { type: "restore-submission"; conversationId: number | null; expectedRevision: number; draft: ComposerDraft }
  | { type: "clear-submission"; conversationId: number | null; expectedRevision: number }
  | { type: "restore-question"; conversationId: number; draft: ComposerDraft }
  | {
      type: "append-attachments";
      conversationId: number | null;
      beforeStoredPath: string | null;
      attachments: DraftAttachment[];
    }
  | { type: "remove-attachment"; index: number }
  | { type: "select-skill"; skill: SelectedSkill }
  | { type: "remove-skill"; code: string }
  | { type: "select-template"; template: PaperTemplate }
  | { type: "remove-template" }
  | { type: "set-paper-material"; content: string }
  | { type: "clear" };

/**
 * The draft after `action`. Every change raises `revision` by one, also one that removes nothing; the
 * guarded and no-op cases answer the very same draft object, which callers use to tell "unchanged".
 */
export function composerDraftReducer(draft: ComposerDraft, action: ComposerDraftAction): ComposerDraft {
  const revision = draft.revision + 1;
  const next = (changes: Partial<ComposerDraft>): ComposerDraft => ({ ...draft, ...changes, revision });
  const guardHolds = (conversationId: number | null, expectedRevision: number) =>
    draft.conversationId === conversationId && draft.revision === expectedRevision;

  switch (action.type) {
    case "select-task":
      return next({ taskIntent: action.intent });
    case "select-chapter":
      return next({
        taskIntent: null,
        chapter: { sectionKeys: [...action.sectionKeys], title: action.title, action: action.action },
      });
    case "remove-chapter":
      return next({ chapter: null });
    case "sync-conversation":
      return draft.conversationId === action.conversationId ? draft : emptyDraft(action.conversationId, revision);
    case "set-content":
      return next({ content: action.content });
    case "bind-submission":
      return draft.conversationId === null && draft.revision === action.expectedRevision
        ? next({ conversationId: action.conversationId })
        : draft;
    case "restore-submission":
      return guardHolds(action.conversationId, action.expectedRevision)
        ? { ...action.draft, conversationId: draft.conversationId, revision }
        : draft;
    case "restore-question":
      // A question the service accepted and then failed comes back only into an untouched composer.
      return draft.conversationId === action.conversationId && !hasDraftContent(draft)
        ? { ...action.draft, conversationId: draft.conversationId, revision }
        : draft;
    case "clear-submission":
      return guardHolds(action.conversationId, action.expectedRevision)
        ? emptyDraft(draft.conversationId, revision)
        : draft;
    case "append-attachments": {
      if (draft.conversationId !== action.conversationId) return draft;
      const at =
        action.beforeStoredPath === null
          ? -1
          : draft.attachments.findIndex((item) => item.stored_path === action.beforeStoredPath);
      const attachments = [...draft.attachments];
      attachments.splice(at < 0 ? attachments.length : at, 0, ...action.attachments);
      return next({ attachments });
    }
    case "remove-attachment":
      return next({ attachments: draft.attachments.filter((_, index) => index !== action.index) });
    case "select-skill": {
      if (draft.selectedSkills.some((skill) => skill.code === action.skill.code)) return draft;
      const { code, name, version } = action.skill;
      return next({ selectedSkills: [...draft.selectedSkills, { code, name, version }] });
    }
    case "remove-skill":
      return next({ selectedSkills: draft.selectedSkills.filter((skill) => skill.code !== action.code) });
    case "select-template":
      return next({
        taskIntent: null,
        paper: { template: action.template, referenceMaterial: draft.paper?.referenceMaterial ?? "" },
      });
    case "remove-template":
      return next({ paper: null });
    case "set-paper-material":
      return draft.paper === null ? draft : next({ paper: { ...draft.paper, referenceMaterial: action.content } });
    case "clear":
      return emptyDraft(draft.conversationId, revision);
  }
}
