import "../ui/quietButton.css";
import "./preview.css";

import { useEffect, useState } from "react";

import { ContextPanel } from "../ui/frame/framePieces";
import { ImageReader } from "./ImageReader";
import { loadFilePreview, type FilePreview, type FilePreviewSource, type PreviewableFile } from "./loadFilePreview";
import { PdfReader } from "./PdfReader";
import { TextReader } from "./TextReader";

type PanelState =
  | { key: string; status: "loading" }
  | { key: string; status: "ready"; preview: FilePreview }
  | { key: string; status: "error"; message: string };

export interface FilePreviewPanelProps {
  store: FilePreviewSource;
  file: PreviewableFile;
  onClose(): void;
  onDownload(file: PreviewableFile): Promise<unknown>;
  load?: typeof loadFilePreview;
}

/** The selected file in the context panel: loads it, frees it on every switch, and shows its reader. */
export function FilePreviewPanel({ store, file, onClose, onDownload, load = loadFilePreview }: FilePreviewPanelProps) {
  const [state, setState] = useState<PanelState>({ key: file.key, status: "loading" });

  useEffect(() => {
    const controller = new AbortController();
    let stale = false;
    let held: FilePreview | null = null;
    setState({ key: file.key, status: "loading" });
    load(store, file, controller.signal).then(
      (preview) => {
        if (stale) {
          preview.dispose();
          return;
        }
        held = preview;
        setState({ key: file.key, status: "ready", preview });
      },
      (error: unknown) => {
        if (stale) return;
        const message = (error as { message?: unknown } | null)?.message;
        setState({
          key: file.key,
          status: "error",
          message: typeof message === "string" && message !== "" ? message : "文件预览失败。",
        });
      },
    );
    return () => {
      stale = true;
      controller.abort();
      held?.dispose();
    };
    // A new load for a new file or store; the record's other fields travel with its key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [file.key, store, load]);

  const current = state.key === file.key ? state : { key: file.key, status: "loading" as const };
  return (
    <ContextPanel label="文件预览" title={file.displayName} onClose={onClose} onboardingTarget="preview">
      <div className="agent-file-preview">
        {/* Keyed by file: a save still running, and its outcome, stay with the file they were for. */}
        <PreviewActions
          key={file.key}
          file={file}
          preview={current.status === "ready" ? current.preview : null}
          onDownload={onDownload}
        />
        {current.status === "loading" && (
          <p className="agent-file-preview-loading" role="status">
            正在加载预览…
          </p>
        )}
        {current.status === "error" && (
          <p className="tsw-context-error" role="alert">
            {current.message}
          </p>
        )}
        {current.status === "ready" && <PreviewBody preview={current.preview} alt={file.displayName} />}
      </div>
    </ContextPanel>
  );
}

function PreviewBody({ preview, alt }: { preview: FilePreview; alt: string }) {
  switch (preview.kind) {
    case "image":
      return <ImageReader src={preview.objectUrl} alt={alt} />;
    case "pdf":
      return <PdfReader data={preview.data} />;
    case "markdown":
      return <TextReader text={preview.text} markdown />;
    case "text":
      return <TextReader text={preview.text} markdown={false} />;
  }
}

function PreviewActions({
  file,
  preview,
  onDownload,
}: {
  file: PreviewableFile;
  preview: FilePreview | null;
  onDownload(file: PreviewableFile): Promise<unknown>;
}) {
  const [downloading, setDownloading] = useState(false);
  const [result, setResult] = useState<string | null>(null);

  const text = preview && (preview.kind === "text" || preview.kind === "markdown") ? preview.text : null;
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text ?? "");
      setResult("已复制");
    } catch {
      setResult("复制失败，请选中文字后手动复制。");
    }
  };
  const download = async () => {
    setDownloading(true);
    setResult(null);
    try {
      await onDownload(file);
    } catch (error) {
      const message = (error as { message?: unknown } | null)?.message;
      setResult(typeof message === "string" && message !== "" ? message : "下载失败，请重试。");
    } finally {
      setDownloading(false);
    }
  };
  return (
    <div className="agent-file-preview-actions">
      <div className="agent-file-preview-buttons">
        {text !== null && (
          <button type="button" className="quiet-button" onClick={() => void copy()}>
            复制{preview?.kind === "markdown" ? "原文" : "文本"}
          </button>
        )}
        <button type="button" className="quiet-button" disabled={downloading} onClick={() => void download()}>
          {downloading ? "正在下载…" : "下载文件"}
        </button>
      </div>
      {result !== null && (
        <p className="agent-file-preview-result" role="status">
          {result}
        </p>
      )}
    </div>
  );
}
