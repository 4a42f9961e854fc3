import { useEffect, useRef, useState } from "react";

import {
  canvasDensity,
  describePdfLoadError,
  loadPdfOpener,
  type PdfDocumentLike,
  type PdfOpener,
} from "./pdf/pdfTypes";
import { usePreviewZoom } from "./usePreviewZoom";
import { useViewportWidth } from "./useViewportWidth";
import { ZoomControls } from "./ZoomControls";
import "../ui/quietButton.css";

const LETTER_WIDTH = 612;

type DocumentState =
  { status: "loading" } | { status: "error"; message: string } | { status: "ready"; doc: PdfDocumentLike };

/** PDF pages on canvases, one page at a time, scaled to the panel width unless zoomed. */
export function PdfReader({
  data,
  loadOpener = loadPdfOpener,
}: {
  data: Uint8Array;
  loadOpener?: () => Promise<PdfOpener>;
}) {
  const [state, setState] = useState<DocumentState>({ status: "loading" });
  const [page, setPage] = useState(1);
  const [pageWidth, setPageWidth] = useState(LETTER_WIDTH);
  const viewport = useRef<HTMLDivElement>(null);
  const width = Math.max(1, useViewportWidth(viewport));
  const zoom = usePreviewZoom((width / (pageWidth > 0 ? pageWidth : LETTER_WIDTH)) * 100);

  useEffect(() => {
    let live = true;
    let destroy: (() => unknown) | null = null;
    setState({ status: "loading" });
    setPage(1);
    loadOpener()
      .then((open) => {
        if (!live) return;
        const task = open(data);
        destroy = () => task.destroy();
        return task.promise.then((doc) => {
          if (live) setState({ status: "ready", doc });
        });
      })
      .catch((error: unknown) => {
        if (live) setState({ status: "error", message: describePdfLoadError(error) });
      });
    return () => {
      live = false;
      destroy?.();
    };
  }, [data, loadOpener]);

  const doc = state.status === "ready" ? state.doc : null;
  return (
    <section className="agent-file-preview-reader" aria-label="PDF阅读">
      <div className="agent-file-preview-toolbar">
        <div className="agent-file-preview-pages" role="group" aria-label="PDF翻页">
          <button
            type="button"
            className="quiet-button"
            disabled={!doc || page <= 1}
            onClick={() => setPage((p) => Math.max(1, p - 1))}
          >
            上一页
          </button>
          <span>{doc ? `${page} / ${doc.numPages}` : "— / —"}</span>
          <button
            type="button"
            className="quiet-button"
            disabled={!doc || page >= doc.numPages}
            onClick={() => setPage((p) => (doc ? Math.min(doc.numPages, p + 1) : p))}
          >
            下一页
          </button>
        </div>
        <ZoomControls zoom={zoom} />
      </div>
      <div ref={viewport} className="agent-file-preview-viewport agent-file-preview-centered">
        {state.status === "loading" && <p role="status">正在读取PDF…</p>}
        {state.status === "error" && (
          <p className="tsw-context-error" role="alert">
            {state.message}
          </p>
        )}
        {doc && (
          <PdfPageCanvas
            key={`${page}:${zoom.percent}`}
            doc={doc}
            page={page}
            percent={zoom.percent}
            onPageWidth={setPageWidth}
          />
        )}
      </div>
    </section>
  );
}

type PageState = { status: "drawing" } | { status: "drawn" } | { status: "error"; message: string };

/** One page at one zoom: a canvas made for it alone, freed when the page or zoom changes. */
function PdfPageCanvas({
  doc,
  page,
  percent,
  onPageWidth,
}: {
  doc: PdfDocumentLike;
  page: number;
  percent: number;
  onPageWidth(width: number): void;
}) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [state, setState] = useState<PageState>({ status: "drawing" });
  useEffect(() => {
    let live = true;
    let cancel: (() => void) | null = null;
    const element = canvas.current;
    doc
      .getPage(page)
      .then((pdfPage) => {
        if (!live || !element) return;
        onPageWidth(pdfPage.getViewport({ scale: 1 }).width);
        const view = pdfPage.getViewport({ scale: percent / 100 });
        const density = canvasDensity(window.devicePixelRatio, view.width, view.height);
        element.width = Math.max(1, Math.ceil(view.width * density));
        element.height = Math.max(1, Math.ceil(view.height * density));
        element.style.width = `${view.width}px`;
        element.style.height = `${view.height}px`;
        const task = pdfPage.render({
          canvas: element,
          viewport: view,
          transform: density !== 1 ? [density, 0, 0, density, 0, 0] : undefined,
        });
        cancel = () => task.cancel();
        return task.promise.then(() => {
          if (live) setState({ status: "drawn" });
        });
      })
      .catch((error: unknown) => {
        if (!live) return;
        const message = (error as { message?: unknown } | null)?.message;
        setState({
          status: "error",
          message: `PDF页面无法显示：${typeof message === "string" && message.trim() !== "" ? message : "PDF页面渲染失败。"}`,
        });
      });
    return () => {
      live = false;
      cancel?.();
      if (element) {
        // Shrinking the canvas hands its pixel memory back at once.
        element.width = 0;
        element.height = 0;
      }
    };
  }, [doc, page, percent, onPageWidth]);
  return (
    <>
      {state.status === "drawing" && <p role="status">正在显示第{page}页…</p>}
      {state.status === "error" && (
        <p className="tsw-context-error" role="alert">
          {state.message}
        </p>
      )}
      <canvas
        ref={canvas}
        className="agent-file-preview-page"
        aria-label={`PDF第${page}页`}
        hidden={state.status !== "drawn"}
      />
    </>
  );
}
