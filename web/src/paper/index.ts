export { PaperRuntime, createPaperRuntime, selectPreferredWordExport } from "./paperRuntime";
export type { PaperPorts, PaperRuntimeOptions, PaperSnapshot } from "./paperRuntime";
export { PaperAssemblyReviewRequired, PaperInputError, toPaperIssue } from "./paperErrors";
export type { PaperIssue, PaperIssueAction, PaperIssueCode } from "./paperErrors";
export {
  buildPaperProgress,
  canContinuePaper,
  chapterFingerprint,
  isPaperWorkActive,
  paperRequestContext,
  validatePaperWorkspace,
} from "./progressRules";
export type * from "./paperTypes";
