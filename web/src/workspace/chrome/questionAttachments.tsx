// The files a question carried, beside the conversation's source files; images get a lazy thumbnail.
import { useEffect, useRef, useState } from "react";

import type { ConversationFile } from "../../runs/view/types";
import { safeFileName } from "../../runs/view/conversationFiles";
import { formatAttachmentSize } from "../../ui/formatters";

export type PreviewLoader = (file: ConversationFile, signal: AbortSignal) => Promise<Blob>;

const SHOWN_AT_FIRST = 4;

export function QuestionThumbnail({ file, loadPreview }: { file: ConversationFile; loadPreview: PreviewLoader }) {
  const ref = useRef<HTMLSpanElement>(null);
  const [state, setState] = useState<{ url: string | null; failed: boolean }>({ url: null, failed: false });

  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const controller = new AbortController();
    let url: string | null = null;
    let observer: IntersectionObserver | null = null;
    setState({ url: null, failed: false });
    const load = () => {
      loadPreview(file, controller.signal).then(
        (blob) => {
          if (controller.signal.aborted) return;
          if (!(blob instanceof Blob) || !blob.type.startsWith("image/")) {
            setState({ url: null, failed: true });
            return;
          }
          url = URL.createObjectURL(blob);
          setState({ url, failed: false });
        },
        () => {
          if (!controller.signal.aborted) setState({ url: null, failed: true });
        },
      );
    };
    if (typeof IntersectionObserver === "undefined") {
      load();
    } else {
      observer = new IntersectionObserver((entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        observer?.disconnect();
        observer = null;
        load();
      });
      observer.observe(element);
    }
    return () => {
      controller.abort();
      observer?.disconnect();
      if (url) URL.revokeObjectURL(url);
    };
  }, [file.key, file.previewUrl, loadPreview]); // eslint-disable-line react-hooks/exhaustive-deps

  return (
    <span
      ref={ref}
      className="tsw-question-thumbnail"
      title={state.failed ? "缩略图加载失败，可点击打开预览" : undefined}
    >
      {state.url ? <img src={state.url} alt="" /> : state.failed ? "!" : "▧"}
    </span>
  );
}

export interface QuestionAttachmentsProps {
  attachments: readonly unknown[];
  files: readonly ConversationFile[];
  loadPreview: PreviewLoader;
  /** Without a handler the matching buttons stay disabled. */
  onPreview?: (file: ConversationFile) => void;
  onDownload?: (file: ConversationFile) => void;
}

interface AttachmentView {
  id: number | null;
  name: string;
  mimeType: string;
  status: string;
  relativePath: string;
}

function readAttachment(value: unknown): AttachmentView {
  const record = (typeof value === "object" && value !== null ? value : {}) as Record<string, unknown>;
  return {
    id: typeof record.id === "number" ? record.id : null,
    name: safeFileName(typeof record.original_filename === "string" ? record.original_filename : ""),
    mimeType: typeof record.mime_type === "string" ? record.mime_type : "",
    status: typeof record.file_status === "string" ? record.file_status : "",
    relativePath: typeof record.relative_path === "string" ? record.relative_path : "",
  };
}

export function QuestionAttachments({
  attachments,
  files,
  loadPreview,
  onPreview,
  onDownload,
}: QuestionAttachmentsProps) {
  const [expanded, setExpanded] = useState(false);
  if (attachments.length === 0) return null;
  const shown = expanded ? attachments : attachments.slice(0, SHOWN_AT_FIRST);
  const hiddenCount = attachments.length - SHOWN_AT_FIRST;
  return (
    <section
      className="tsw-question-attachments"
      aria-label={`本次附件 ${attachments.length} 个`}
      data-onboarding-target="question-attachments"
    >
      <h4>
        本次附件 <span>{attachments.length}</span>
      </h4>
      <ul>
        {shown.map((raw, position) => {
          const attachment = readAttachment(raw);
          const file =
            attachment.id === null ? undefined : files.find((candidate) => candidate.attachmentId === attachment.id);
          const available = attachment.status === "available" && file !== undefined;
          const previewable = available && file.isPreviewable;
          const image = previewable && attachment.mimeType.startsWith("image/");
          const line =
            attachment.status === "deleted"
              ? "已清理"
              : attachment.status === "expired"
                ? "已过期"
                : file
                  ? formatAttachmentSize(file.sizeBytes)
                  : "暂无法打开";
          const suffix = previewable ? " · 预览" : available ? " · 下载" : "";
          const key = attachment.id !== null ? String(attachment.id) : `${attachment.relativePath}:${position}`;
          return (
            <li key={key}>
              <button
                type="button"
                className="tsw-question-attachment"
                disabled={!available || !(previewable ? onPreview : onDownload)}
                aria-label={previewable ? `预览 ${attachment.name}` : `下载 ${attachment.name}`}
                title={attachment.name}
                onClick={() => file && (previewable ? onPreview?.(file) : onDownload?.(file))}
              >
                {image && file ? (
                  <QuestionThumbnail file={file} loadPreview={loadPreview} />
                ) : (
                  <span className="tsw-question-attachment-icon">
                    {attachment.mimeType === "application/pdf" ? "PDF" : "▤"}
                  </span>
                )}
                <span className="tsw-question-attachment-name">{attachment.name}</span>
                <span className="tsw-question-attachment-line">{`${line}${suffix}`}</span>
              </button>
            </li>
          );
        })}
      </ul>
      {attachments.length > SHOWN_AT_FIRST && (
        <button
          type="button"
          className="tsw-question-attachments-toggle"
          aria-expanded={expanded}
          onClick={() => setExpanded((value) => !value)}
        >
          {expanded ? "收起附件" : `展开其余 ${hiddenCount} 个附件`}
        </button>
      )}
    </section>
  );
}
