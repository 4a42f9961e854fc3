// Fetches a conversation file's preview and turns it into what one of the readers shows. Whatever the
// preview allocates (an image's object URL) is freed by its `dispose`.

import type { BodyLimit } from "../api/apiClient";

export type FilePreview =
  | { kind: "pdf"; data: Uint8Array; dispose(): void }
  | { kind: "text"; text: string; dispose(): void }
  | { kind: "markdown"; text: string; dispose(): void }
  | { kind: "image"; objectUrl: string; dispose(): void };

export type FilePreviewErrorCode = "not_previewable" | "invalid_preview_contract" | "too_large" | "invalid_encoding";

export class ConversationFilePreviewError extends Error {
  override readonly name = "ConversationFilePreviewError";
  constructor(
    readonly code: FilePreviewErrorCode,
    message: string,
  ) {
    super(message);
  }
}

export const TEXT_PREVIEW_MAX_BYTES = 1_048_576;

const TEXT_TYPES = new Set([
  "text/plain",
  "text/markdown",
  "application/json",
  "text/csv",
  "text/tab-separated-values",
]);
const IMAGE_TYPES = new Set(["image/png", "image/jpeg", "image/gif", "image/webp", "image/svg+xml"]);

export interface PreviewableFile {
  key: string;
  displayName: string;
  isPreviewable: boolean;
  previewUrl: string | null;
  downloadUrl: string;
}

export interface FilePreviewSource {
  previewConversationFile(path: string, signal?: AbortSignal, active?: boolean, limit?: BodyLimit): Promise<Blob>;
}

function baseType(contentType: string): string {
  return (contentType.split(";")[0] ?? "").trim().toLowerCase();
}

function tooLarge(): ConversationFilePreviewError {
  return new ConversationFilePreviewError("too_large", "文件超过 1 MiB 预览上限，请下载完整文件。");
}

/** Text is read only up to the preview limit: a larger file is refused without reading the rest. */
export const previewBodyLimit: BodyLimit = {
  bytesFor: (contentType) => (TEXT_TYPES.has(baseType(contentType)) ? TEXT_PREVIEW_MAX_BYTES : null),
  refusal: tooLarge,
  refuses: (error) => error instanceof ConversationFilePreviewError && error.code === "too_large",
};

export interface ObjectUrls {
  createObjectUrl(blob: Blob): string;
  revokeObjectUrl(url: string): void;
}

export const browserObjectUrls: ObjectUrls = {
  createObjectUrl: (blob) => URL.createObjectURL(blob),
  revokeObjectUrl: (url) => URL.revokeObjectURL(url),
};

function cancelled(): DOMException {
  return new DOMException("文件预览已取消", "AbortError");
}

const nothingToFree = () => {};

export async function loadFilePreview(
  store: FilePreviewSource,
  file: PreviewableFile,
  signal: AbortSignal,
  urls: ObjectUrls = browserObjectUrls,
): Promise<FilePreview> {
  if (!file.isPreviewable) throw new ConversationFilePreviewError("not_previewable", "该文件不支持预览。");
  if (!file.previewUrl) throw new ConversationFilePreviewError("invalid_preview_contract", "文件预览地址缺失。");

  const body = await store.previewConversationFile(file.previewUrl, signal, true, previewBodyLimit);
  if (signal.aborted) throw cancelled();
  const type = baseType(body.type);

  if (type === "application/pdf") {
    const data = new Uint8Array(await body.arrayBuffer());
    if (signal.aborted) throw cancelled();
    return { kind: "pdf", data, dispose: nothingToFree };
  }
  if (TEXT_TYPES.has(type)) {
    if (body.size > TEXT_PREVIEW_MAX_BYTES) throw tooLarge();
    const bytes = await body.arrayBuffer();
    if (signal.aborted) throw cancelled();
    let text: string;
    try {
      // Fatal mode refuses the whole file on any malformed sequence; a leading BOM is dropped.
      text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch {
      throw new ConversationFilePreviewError("invalid_encoding", "该文件不是有效的 UTF-8 文本，请下载后打开。");
    }
    return { kind: type === "text/markdown" ? "markdown" : "text", text, dispose: nothingToFree };
  }
  if (IMAGE_TYPES.has(type)) {
    const objectUrl = urls.createObjectUrl(body);
    let revoked = false;
    return {
      kind: "image",
      objectUrl,
      dispose() {
        if (revoked) return;
        revoked = true;
        urls.revokeObjectUrl(objectUrl);
      },
    };
  }
  throw new ConversationFilePreviewError("invalid_preview_contract", "服务器返回了不支持的预览类型。");
}
