import type { DraftAttachment } from "../composer/composerDraft";
import type { UploadItem, UploadState } from "./uploadQueue";

export interface AttachmentChip {
  key: string;
  storedPath?: string;
  label: string;
  uploadState: UploadState;
  progress?: number;
  error?: string;
  removeLabel: string;
  onRemove(): void;
  onRetry?: () => void;
}

export interface DraftChips {
  attachments: readonly DraftAttachment[];
  removeAttachment(storedPath: string): void;
}

export interface QueueChips {
  items: readonly UploadItem[];
  remove(id: string): void;
  retry(id: string): unknown;
}

/**
 * The composer's chips: the draft's own attachments first, then every queue job in queue order, so a
 * finished upload keeps its place instead of jumping.
 */
export function buildAttachmentChips(draft: DraftChips, queue: QueueChips): AttachmentChip[] {
  const fromQueue = new Set(
    queue.items.flatMap((item) => (item.state === "uploaded" && item.result ? [item.result.stored_path] : [])),
  );
  const inDraft = new Set(draft.attachments.map((attachment) => attachment.stored_path));
  const chips: AttachmentChip[] = draft.attachments
    .filter((attachment) => !fromQueue.has(attachment.stored_path))
    .map((attachment) => ({
      key: attachment.stored_path,
      storedPath: attachment.stored_path,
      label: attachment.original_filename,
      uploadState: "uploaded",
      removeLabel: `移除 ${attachment.original_filename}`,
      onRemove: () => draft.removeAttachment(attachment.stored_path),
    }));
  for (const item of queue.items) {
    const storedPath = item.result?.stored_path;
    if (item.state === "uploaded" && (!storedPath || !inDraft.has(storedPath))) continue;
    chips.push({
      key: item.id,
      storedPath,
      label: item.filename,
      uploadState: item.state,
      progress: item.state === "uploading" ? item.progress : undefined,
      error: item.error,
      removeLabel: `移除 ${item.filename}`,
      onRemove: () => {
        queue.remove(item.id);
        if (item.state === "uploaded" && storedPath) draft.removeAttachment(storedPath);
      },
      onRetry: item.state === "failed" ? () => void queue.retry(item.id) : undefined,
    });
  }
  return chips;
}
