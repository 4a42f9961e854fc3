import "./composerFrame.css";

import { forwardRef, type KeyboardEvent, type ReactNode, type TextareaHTMLAttributes } from "react";

export type UploadState = "queued" | "uploading" | "uploaded" | "failed";

/** One attachment of the composer: a file of the draft or of the upload queue. */
export interface ComposerAttachmentChip {
  key: string;
  label: string;
  uploadState?: UploadState;
  /** While uploading: how much has gone out, in whole percent. */
  progress?: number;
  error?: string;
  removeLabel: string;
  onRemove: () => void;
  /** Only for a failed upload. */
  onRetry?: () => void;
}

export interface ComposerFrameProps {
  value: string;
  placeholder: string;
  disabled: boolean;
  attachments: readonly ComposerAttachmentChip[];
  status?: ReactNode;
  inputHeader?: ReactNode;
  inputPopover?: ReactNode;
  textareaProps?: TextareaHTMLAttributes<HTMLTextAreaElement>;
  startAction?: ReactNode;
  sendHint?: ReactNode;
  sendDisabled: boolean;
  onChange: (value: string) => void;
  onKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  onSend: () => void;
}

const UPLOAD_STATE_TEXT: Record<UploadState, string> = {
  queued: "等待上传",
  uploading: "上传中…",
  uploaded: "已上传",
  failed: "上传失败",
};

function uploadSummary(chips: readonly ComposerAttachmentChip[]): string | null {
  const waiting = chips.filter((chip) => chip.uploadState === "queued" || chip.uploadState === "uploading").length;
  const failed = chips.filter((chip) => chip.uploadState === "failed").length;
  if (waiting === 0 && failed === 0) return null;
  let text = `共 ${chips.length} 个文件`;
  if (waiting > 0) text += ` · ${waiting} 个等待或正在上传，可继续添加`;
  if (failed > 0) text += ` · ${failed} 个失败，请重试或移除后发送`;
  return text;
}

/** The box the composer is drawn in: status, uploads, the text area and the send row. Its ref is the text area. */
export const ComposerFrame = forwardRef<HTMLTextAreaElement, ComposerFrameProps>(function ComposerFrame(
  {
    value,
    placeholder,
    disabled,
    attachments,
    status,
    inputHeader,
    inputPopover,
    textareaProps,
    startAction,
    sendHint,
    sendDisabled,
    onChange,
    onKeyDown,
    onSend,
  },
  ref,
) {
  const summary = uploadSummary(attachments);
  const hasStatus = status !== undefined && status !== null && status !== false;
  // The status docks onto the box when nothing lies between them.
  const docked = hasStatus && summary === null && attachments.length === 0;
  return (
    <footer className="tsw-composer-wrap">
      {status}
      {summary !== null && (
        <div className="tsw-upload-summary" role="status">
          {summary}
        </div>
      )}
      {attachments.length > 0 && (
        <div className="tsw-composer-chips">
          {attachments.map((chip) => (
            <div key={chip.key} className="tsw-composer-chip" data-upload-state={chip.uploadState}>
              <span className="tsw-composer-chip-name" title={chip.label}>
                ▣ {chip.label}
              </span>
              {chip.uploadState !== undefined && (
                <span className="tsw-composer-chip-state">
                  {UPLOAD_STATE_TEXT[chip.uploadState]}
                  {chip.uploadState === "uploading" && chip.progress !== undefined && ` ${chip.progress}%`}
                </span>
              )}
              {chip.error !== undefined && (
                <span className="tsw-composer-chip-error" title={chip.error}>
                  {chip.error}
                </span>
              )}
              {chip.onRetry !== undefined && (
                <button type="button" aria-label={`重试 ${chip.label}`} onClick={chip.onRetry}>
                  重试
                </button>
              )}
              <button type="button" aria-label={chip.removeLabel} onClick={chip.onRemove}>
                ×
              </button>
            </div>
          ))}
        </div>
      )}
      <div className={docked ? "tsw-composer tsw-composer-docked" : "tsw-composer"}>
        {inputPopover}
        {inputHeader}
        <textarea
          {...textareaProps}
          ref={ref}
          data-onboarding-target="input"
          value={value}
          rows={3}
          placeholder={placeholder}
          disabled={disabled}
          onChange={(event) => onChange(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div className="tsw-composer-actions">
          {startAction}
          {sendHint !== undefined && (
            // In a short row the hint keeps the parts that fit; its whole text stays on hover.
            <span className="tsw-send-hint" title={typeof sendHint === "string" ? sendHint : undefined}>
              {typeof sendHint === "string" ? <HintParts text={sendHint} /> : sendHint}
            </span>
          )}
          <button
            type="button"
            className="tsw-send-button"
            aria-label="发送"
            data-onboarding-target="send"
            disabled={sendDisabled}
            onClick={onSend}
          >
            ↑
          </button>
        </div>
      </div>
    </footer>
  );
});

const HINT_SEPARATOR = " · ";

/** The hint's parts, each holding the separator before it, so that the row can drop whole parts from the end. */
function HintParts({ text }: { text: string }) {
  return text.split(HINT_SEPARATOR).map((part, index) => (
    <span key={index} className="tsw-send-hint-part">
      {index === 0 ? part : `${HINT_SEPARATOR}${part}`}
    </span>
  ));
}
