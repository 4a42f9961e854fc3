export { buildAttachmentChips, type AttachmentChip, type DraftChips, type QueueChips } from "./buildAttachmentChips";
export { DropIndicator } from "./DropIndicator";
export { fileDropHandlers, useFileDropHandlers, type FileDropOptions } from "./useFileDropHandlers";
export { UploadQueue, uploadFailureText, type UploadItem, type UploadQueuePorts, type UploadState } from "./uploadQueue";
export { useComposerUploads, type ComposerUploads, type UploadError } from "./useComposerUploads";
export { useUploadQueue, type UploadQueueBinding } from "./useUploadQueue";
