// The conversation's files: the shelf in the header, its sections and rows, and a reply's files button.
import "../../ui/pillButton.css";

import { useEffect, useRef } from "react";

import type { ConversationFile, ConversationFiles } from "../../runs/view/types";
import { formatFileSize } from "../../ui/formatters";
import { formatFileTime } from "../../ui/timeFormats";

export interface ReplyFilesButtonProps {
  count: number;
  onOpen: () => void;
}

export function ReplyFilesButton({ count, onOpen }: ReplyFilesButtonProps) {
  if (count === 0) return null;
  return (
    <button
      type="button"
      className="pill-button agent-reply-files"
      aria-haspopup="dialog"
      data-onboarding-target="reply-files"
      onClick={onOpen}
    >
      <span aria-hidden="true">▤</span> 查看本次文件（{count}）<span aria-hidden="true">↗</span>
    </button>
  );
}

/** Without a handler the matching buttons stay disabled. */
export interface FileActions {
  onPreview?: (file: ConversationFile) => void;
  onDownload?: (file: ConversationFile) => void;
}

function statusLine(file: ConversationFile): string {
  if (file.status === "deleted") return "已清理";
  if (file.status === "expired") return "已过期，等待清理";
  return `${formatFileSize(file.sizeBytes)}${file.isPreviewable ? " · 可预览" : ""}`;
}

export function ConversationFileRow({ file, onPreview, onDownload }: { file: ConversationFile } & FileActions) {
  const available = file.status === "available";
  return (
    <li className="tsw-file-row" data-status={file.status}>
      <button
        type="button"
        className="tsw-file-open"
        disabled={!(available && file.isPreviewable) || !onPreview}
        aria-label={file.isPreviewable ? `预览 ${file.displayName}` : `${file.displayName} 不支持预览`}
        onClick={() => onPreview?.(file)}
      >
        <span aria-hidden="true">{file.isPreviewable ? "▧" : "▤"}</span>
        <span className="tsw-file-name" title={file.displayName}>
          {file.displayName}
        </span>
        <span className="tsw-file-meta">{statusLine(file)}</span>
        <span className="tsw-file-time">{formatFileTime(file.createdAt)}</span>
      </button>
      <button
        type="button"
        className="tsw-file-download"
        disabled={!available || !onDownload}
        aria-label={`下载 ${file.displayName}`}
        onClick={() => onDownload?.(file)}
      >
        ↓
      </button>
    </li>
  );
}

export function ConversationFileSection({
  title,
  files,
  onPreview,
  onDownload,
}: { title: string; files: readonly ConversationFile[] } & FileActions) {
  const id = `tsw-file-section-${title}`;
  return (
    <section className="tsw-file-section" aria-labelledby={id}>
      <h3 id={id}>
        {title} <span className="tsw-file-count">{files.length}</span>
      </h3>
      {files.length === 0 ? (
        <p className="tsw-file-empty">暂无文件</p>
      ) : (
        <ul>
          {files.map((file) => (
            <ConversationFileRow key={file.key} file={file} onPreview={onPreview} onDownload={onDownload} />
          ))}
        </ul>
      )}
    </section>
  );
}

export interface ConversationFileShelfProps extends FileActions {
  files: ConversationFiles | null;
  open: boolean;
  protocolError: string | null;
  /** The group to focus and highlight (a message id), or null. */
  focusRequest: number | null;
  onToggle: () => void;
  onClose: () => void;
  onLocateReply?: (messageId: number) => void;
}

export function ConversationFileShelf({
  files,
  open,
  protocolError,
  focusRequest,
  onToggle,
  onClose,
  onPreview,
  onDownload,
  onLocateReply,
}: ConversationFileShelfProps) {
  const count = protocolError === null && files ? files.totalCount : 0;
  const listRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open || focusRequest === null || !listRef.current) return;
    const group = listRef.current.querySelector<HTMLElement>(`[data-file-group="${focusRequest}"]`);
    if (!group) return;
    group.focus({ preventScroll: true });
    // Measured on screen: the popover is the group's offset parent, so offsets would count its own place too.
    const list = listRef.current;
    list.scrollTop += group.getBoundingClientRect().top - (list.getBoundingClientRect().top + list.clientTop);
  }, [open, focusRequest]);

  const groups = files?.generatedGroups ?? [];
  const generatedCount = groups.reduce((sum, group) => sum + group.files.length, 0);
  return (
    <div className="tsw-file-shelf">
      <button
        type="button"
        className="tsw-file-shelf-trigger"
        aria-haspopup="dialog"
        aria-expanded={open}
        aria-label={`会话文件，共 ${count} 个`}
        onClick={onToggle}
      >
        文件 <span className="tsw-file-count">{count}</span>
      </button>
      {open && (
        <div
          className="tsw-file-shelf-popover"
          role="dialog"
          aria-modal="false"
          aria-label="当前会话文件"
          data-onboarding-blocker=""
          ref={listRef}
        >
          <div className="tsw-file-shelf-header">
            <strong>文件</strong>
            <button type="button" aria-label="关闭文件栏" onClick={onClose}>
              ×
            </button>
          </div>
          {protocolError === null && files?.retentionDays ? (
            <p className="tsw-file-retention">{`文件在会话最后一次发送消息、运行任务或主动下载、预览后保留 ${files.retentionDays} 天；仅打开会话或改名不续期。到期保留聊天记录，清理文件。`}</p>
          ) : null}
          {protocolError !== null ? (
            <p className="tsw-file-error" role="alert">
              {protocolError}
            </p>
          ) : (
            <>
              <ConversationFileSection
                title="来源"
                files={files?.sources ?? []}
                onPreview={onPreview}
                onDownload={onDownload}
              />
              <hr />
              <section className="tsw-file-section" aria-labelledby="tsw-file-section-生成的文件">
                <h3 id="tsw-file-section-生成的文件">
                  生成的文件 <span className="tsw-file-count">{generatedCount}</span>
                </h3>
                {groups.length === 0 ? (
                  <p className="tsw-file-empty">暂无文件</p>
                ) : (
                  groups.map((group) => (
                    <section
                      key={group.messageId}
                      className="tsw-file-group"
                      aria-label={`第 ${group.sequence} 次生成的文件`}
                      tabIndex={-1}
                      data-file-group={group.messageId}
                      data-highlighted={focusRequest === group.messageId ? "true" : undefined}
                    >
                      <div className="tsw-file-group-head">
                        <span>第 {group.sequence} 次生成</span>{" "}
                        <span className="tsw-file-time">{formatFileTime(group.createdAt)}</span>
                      </div>
                      {group.requestSummary && (
                        <p className="tsw-file-group-summary" title={group.requestSummary}>
                          {group.requestSummary}
                        </p>
                      )}
                      <ul>
                        {group.files.map((file) => (
                          <ConversationFileRow
                            key={file.key}
                            file={file}
                            onPreview={onPreview}
                            onDownload={onDownload}
                          />
                        ))}
                      </ul>
                      <button
                        type="button"
                        className="tsw-file-locate"
                        disabled={!onLocateReply}
                        onClick={() => onLocateReply?.(group.messageId)}
                      >
                        查看对应回复 <span aria-hidden="true">↙</span>
                      </button>
                    </section>
                  ))
                )}
              </section>
            </>
          )}
        </div>
      )}
    </div>
  );
}
