// The small part of PDF.js the reader uses, so the reader can be shown without loading PDF.js.

export interface PdfViewportLike {
  width: number;
  height: number;
}

export interface PdfRenderTaskLike {
  promise: Promise<unknown>;
  cancel(): void;
}

export interface PdfPageLike {
  getViewport(options: { scale: number }): PdfViewportLike;
  render(parameters: { canvas: HTMLCanvasElement; viewport: PdfViewportLike; transform?: number[] }): PdfRenderTaskLike;
}

export interface PdfDocumentLike {
  numPages: number;
  getPage(pageNumber: number): Promise<PdfPageLike>;
}

export interface PdfLoadingTaskLike {
  promise: Promise<PdfDocumentLike>;
  destroy(): unknown;
}

export type PdfOpener = (bytes: Uint8Array) => PdfLoadingTaskLike;

/** Loads the PDF module on first use; nothing of PDF.js is in the page's main script. */
export const loadPdfOpener = async (): Promise<PdfOpener> =>
  (await import("./openPdf")).openPdf as unknown as PdfOpener;

export const PDF_MAX_CANVAS_PIXELS = 16_000_000;

/** Device pixels per CSS pixel: the screen's ratio, at most 2, and within the canvas pixel cap. */
export function canvasDensity(devicePixelRatio: number | undefined, width: number, height: number): number {
  const ratio = devicePixelRatio && devicePixelRatio > 0 ? devicePixelRatio : 1;
  return Math.min(ratio, 2, Math.sqrt(PDF_MAX_CANVAS_PIXELS / Math.max(1, width * height)));
}

export function describePdfLoadError(error: unknown): string {
  const name = (error as { name?: unknown } | null)?.name;
  if (name === "PasswordException") return "此PDF需要密码，请下载后使用支持密码的阅读器打开。";
  if (name === "InvalidPDFException") return "PDF无法打开，文件可能已损坏或格式不受支持。";
  const message = (error as { message?: unknown } | null)?.message;
  return `PDF预览加载失败：${typeof message === "string" && message.trim() !== "" ? message : "无法读取文档。"}`;
}
