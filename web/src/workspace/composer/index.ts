export { emptyDraft, hasDraftContent, isDraftSendable } from "./composerDraft";
export type {
  ComposerDraft,
  DraftAttachment,
  DraftChapter,
  DraftPaper,
  DraftTaskIntent,
  PaperTemplate,
  PaperTemplateSection,
} from "./composerDraft";
export { composerDraftReducer, type ComposerDraftAction } from "./composerDraftReducer";
export { ComposerDraftStore, type ComposerDraftSnapshot } from "./composerDraftStore";
export { isComposingKey, isSendKey, type ComposerKeyPress } from "./composerKeys";
export {
  composerTaskKinds,
  filterTaskKinds,
  type ComposerTaskKind,
  type ComposerTaskKindId,
} from "./composerTaskKinds";
export { DRAFT_RESTORE_FAILED, DRAFT_SAVE_FAILED, type DraftIssue } from "./draftIssues";
export {
  draftStorageKey,
  lastDraftStorageKey,
  loadDraft,
  readResumeConversationId,
  removeDraft,
  saveDraft,
} from "./draftStorage";
export { filterSkills } from "./filterSkills";
export { findSlashQuery, type SlashQuery } from "./slashQuery";
export { useComposerDraft, type ComposerDraftHandle } from "./useComposerDraft";
export {
  ChapterTag,
  COMPOSER_SEND_HINT,
  composerPlaceholder,
  DraftIssueLine,
  PaperTemplateInputs,
  REFERENCE_MATERIAL_LIMIT,
} from "./DraftHeaderParts";
export { PaperTemplatePicker, type PaperTemplatePickerProps, type PaperTemplateSource } from "./PaperTemplatePicker";
export { SkillComposer, type SkillComposerProps } from "./SkillComposer";
