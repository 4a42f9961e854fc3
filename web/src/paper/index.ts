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
export { buildChapterPlan, paperEntryAction, paperStatusSummary, paperStepLabels, selectPaperConversation } from "./paperViewModels";
export type { ChapterPlan, PaperEntryAction, PaperStatusSummary } from "./paperViewModels";
export { buildPaperContentModel, paperWordFileName } from "./contentModel";
export { PaperActionSlot } from "./views/PaperActionSlot";
export { PaperSetupDialog, type PaperSetupDialogProps } from "./views/PaperSetupDialog";
export { PaperChaptersPanel, type ChapterMode, type PaperChaptersPanelProps } from "./views/PaperChaptersPanel";
export { PaperContentView, type PaperContentViewProps } from "./views/PaperContentView";
export { PaperReaderFilesContext, type PaperReaderFiles, type PaperSaveResult } from "./views/paperReaderFiles";
export { usePaperSnapshot } from "./views/usePaperSnapshot";
export { TaskPanel, type TaskPanelProps } from "./taskPanel/TaskPanel";
export { TaskStateIcon } from "./taskPanel/TaskStateIcon";
export { buildTaskPanelModel, researchPlanSteps, taskStateLabels } from "./taskPanel/taskPanelModel";
export type { TaskPanelActivity, TaskPanelModel, TaskPanelRequest, TaskPanelStep, TaskState } from "./taskPanel/taskPanelModel";
