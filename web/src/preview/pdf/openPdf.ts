// The PDF module: loaded on the first PDF preview only, with its worker and data from the asset table.
import { getDocument, GlobalWorkerOptions } from "pdfjs-dist";
import workerUrl from "pdfjs-dist/build/pdf.worker.min.mjs?url";

GlobalWorkerOptions.workerSrc = workerUrl;

export function openPdf(bytes: Uint8Array) {
  return getDocument({
    // PDF.js takes ownership of what it is given: hand it a copy.
    data: bytes.slice(),
    cMapUrl: "/pdf-assets/cmaps/",
    cMapPacked: true,
    standardFontDataUrl: "/pdf-assets/standard_fonts/",
    wasmUrl: "/pdf-assets/wasm/",
    iccUrl: "/pdf-assets/iccs/",
    useSystemFonts: false,
    enableXfa: false,
  });
}

export type PdfLoadingTask = ReturnType<typeof openPdf>;
