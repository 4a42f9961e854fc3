import { useRef, type ReactNode } from "react";
import "../../ui/quietButton.css";

import type { ComposerDraft } from "../composer/composerDraft";
import type { ComposerDraftAction } from "../composer/composerDraftReducer";
import { buildAttachmentChips, type AttachmentChip } from "../uploads/buildAttachmentChips";
import { fileDropHandlers } from "../uploads/useFileDropHandlers";
import type { UploadErrors } from "../uploads/useUploadErrors";
import { useUploadQueue } from "../uploads/useUploadQueue";
import type { UploadQueue } from "../uploads/uploadQueue";

export interface WorkspaceAttachmentsOptions {
  queue: UploadQueue;
  conversationId: number | null;
  draft: ComposerDraft;
  dispatch(action: ComposerDraftAction): void;
  /** Why files are refused now, or null. */
  refusal: string | null;
  /** The list of refused files. */
  errors: UploadErrors;
}

/**
 * The workspace's side of attachments: the upload queue feeding the draft, the chips, the drop area and
 * the add-file button, and the list of refused files.
 */
export function useWorkspaceAttachments({
  queue,
  conversationId,
  draft,
  dispatch,
  refusal,
  errors: errorList,
}: WorkspaceAttachmentsOptions) {
  const queueBinding = useUploadQueue(queue, {
    conversationId,
    uploadedPaths: draft.attachments.map((attachment) => attachment.stored_path),
    disabled: refusal !== null,
  });
  const uploads = { ...queueBinding, ...errorList };
  const drop = fileDropHandlers({
    disabledReason: refusal,
    resetKey: conversationId,
    onFiles: (files) => void uploads.uploadFiles(files),
    onRejected: (reason) => uploads.reportError("新附件", reason),
  });
  const chips: AttachmentChip[] = buildAttachmentChips(
    {
      attachments: draft.attachments,
      removeAttachment: (storedPath) => {
        const index = draft.attachments.findIndex((attachment) => attachment.stored_path === storedPath);
        if (index >= 0) dispatch({ type: "remove-attachment", index });
      },
    },
    uploads,
  );

  const input = useRef<HTMLInputElement>(null);
  const startAction: ReactNode = (
    <>
      <input
        ref={input}
        type="file"
        multiple
        hidden
        onChange={(event) => {
          const files = Array.from(event.currentTarget.files ?? []);
          event.currentTarget.value = "";
          void uploads.uploadFiles(files);
        }}
      />
      <button
        type="button"
        className="attach-button"
        data-onboarding-target="upload"
        title="也可以将图片或文件拖入对话区域，上传中可继续添加"
        disabled={refusal !== null}
        onClick={() => input.current?.click()}
      >
        ＋ 添加文件
      </button>
    </>
  );

  const errors: ReactNode =
    uploads.errors.length > 0 ? (
      <div className="issue-banner tsw-upload-errors" role="alert">
        {uploads.errors.map((error) => (
          <p key={error.id}>
            <span>
              <strong>{error.filename}</strong>：{error.message}
            </span>
            <button
              type="button"
              className="quiet-button"
              aria-label={`关闭 ${error.filename} 的上传提示`}
              onClick={() => uploads.removeError(error.id)}
            >
              ×
            </button>
          </p>
        ))}
      </div>
    ) : null;

  return { uploads, chips, drop, startAction, errors, blocked: uploads.blocked };
}
