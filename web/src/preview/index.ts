export { FilePreviewPanel, type FilePreviewPanelProps } from "./FilePreviewPanel";
export {
  ConversationFilePreviewError,
  loadFilePreview,
  TEXT_PREVIEW_MAX_BYTES,
  type FilePreview,
  type FilePreviewSource,
  type PreviewableFile,
} from "./loadFilePreview";
export { usePreviewZoom, zoomIn, zoomOut } from "./usePreviewZoom";
export { useViewportWidth } from "./useViewportWidth";
