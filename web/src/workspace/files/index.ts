export { attachmentRefusal } from "./attachmentRefusal";
export { SaveFeedbackBanner, useShelfFileSave, type SaveFeedback } from "./useShelfFileSave";
export { useWorkspaceAttachments, type WorkspaceAttachmentsOptions } from "./useWorkspaceAttachments";
