// Saving a conversation file or a paper's Word export where the user chooses: the save dialog, then
// the file-writing plugin. A closed dialog is a result, never an error.
import { invoke } from "../bridge";
import { describeSaveError, normalizeCommandError } from "./commandErrors";
import { wordPackageProblem } from "./wordPackage";

export type SaveResult = { status: "cancelled" } | { status: "saved"; path: string };

/** The Word size limit, the same one the shell's Word command enforces. */
export const WORD_MAX_BYTES = 52_428_800;

export interface FileSavePort {
  chooseDestination(suggestedName: string): Promise<string | null>;
  writeDestination(path: string, bytes: Uint8Array): Promise<void>;
}

export interface PaperWordOpenRequest {
  projectId: string;
  documentVersionId: string;
  fileSha256: string;
  fileName: string;
  bytes: ArrayLike<number>;
}

export interface PaperWordPort extends FileSavePort {
  openCopy(request: PaperWordOpenRequest): Promise<{ path: string }>;
}

export class ConversationFileSaveError extends Error {
  override readonly name = "ConversationFileSaveError";
  constructor(
    readonly stage: "choose_destination" | "write_destination",
    message: string,
    override readonly cause: unknown,
  ) {
    super(message);
  }
}

export class PaperWordDocumentError extends Error {
  override readonly name = "PaperWordDocumentError";
  readonly action = "download";
  constructor(
    readonly code: string | null,
    message: string,
    override readonly cause: unknown = null,
  ) {
    super(message);
  }
}

function writeThroughShell(path: string, bytes: Uint8Array): Promise<void> {
  return invoke<void>("plugin:fs|write_file", bytes, {
    headers: { path: encodeURIComponent(path), options: "{}" },
  });
}

export const conversationFileSavePort: FileSavePort = {
  chooseDestination: (suggestedName) =>
    invoke<string | null>("plugin:dialog|save", { options: { defaultPath: suggestedName } }),
  writeDestination: writeThroughShell,
};

export const paperWordPort: PaperWordPort = {
  chooseDestination: (fileName) =>
    invoke<string | null>("plugin:dialog|save", {
      options: { defaultPath: fileName, filters: [{ name: "Word 文档 (*.docx)", extensions: ["docx"] }] },
    }),
  writeDestination: writeThroughShell,
  // JSON would turn a typed array into an object of indices: the shell reads a list of numbers.
  openCopy: (request) =>
    invoke<{ path: string }>("open_paper_word_document", { request: { ...request, bytes: Array.from(request.bytes) } }),
};

export interface ConversationFileDownloader {
  downloadConversationFile(path: string): Promise<Blob>;
}

export interface SavableConversationFile {
  displayName: string;
  downloadUrl: string;
}

export async function saveConversationFile(
  store: ConversationFileDownloader,
  file: SavableConversationFile,
  port: FileSavePort = conversationFileSavePort,
): Promise<SaveResult> {
  let path: string | null;
  try {
    path = await port.chooseDestination(file.displayName);
  } catch (error) {
    throw new ConversationFileSaveError(
      "choose_destination",
      `无法打开文件保存窗口：${describeSaveError(error)}`,
      error,
    );
  }
  if (path === null) return { status: "cancelled" };
  // A failed download is the store's own error, reported in its issue.
  const blob = await store.downloadConversationFile(file.downloadUrl);
  try {
    await port.writeDestination(path, new Uint8Array(await blob.arrayBuffer()));
  } catch (error) {
    throw new ConversationFileSaveError("write_destination", `文件保存失败：${describeSaveError(error)}`, error);
  }
  return { status: "saved", path };
}

export function checkWordSize(size: number): void {
  if (!Number.isSafeInteger(size) || size < 0 || size > WORD_MAX_BYTES) {
    throw new PaperWordDocumentError("file_too_large", "Word 文件超过 50 MB 上限。");
  }
}

export async function savePaperWordDocument(
  blob: Blob,
  fileName: string,
  port: PaperWordPort | FileSavePort = paperWordPort,
): Promise<SaveResult> {
  checkWordSize(blob.size);
  // Whatever the download answered (an error page, nothing, another archive) is never saved as Word.
  const bytes = new Uint8Array(await blob.arrayBuffer());
  const problem = wordPackageProblem(bytes);
  if (problem !== null) throw new PaperWordDocumentError("invalid_docx", `Word 文件未保存：${problem}，请重新导出。`);
  let path: string | null;
  try {
    path = await port.chooseDestination(fileName);
  } catch (error) {
    const normalized = normalizeCommandError(error);
    throw new PaperWordDocumentError(normalized.code, `无法打开文件保存窗口：${normalized.message}`, error);
  }
  if (path === null) return { status: "cancelled" };
  if (!path.toLowerCase().endsWith(".docx")) {
    throw new PaperWordDocumentError(
      "invalid_file_extension",
      "文件尚未保存。请重新导出，并将文件名保留为 .docx 格式。",
    );
  }
  try {
    await port.writeDestination(path, bytes);
  } catch (error) {
    const normalized = normalizeCommandError(error);
    throw new PaperWordDocumentError(normalized.code, `Word 下载失败：${normalized.message}`, error);
  }
  return { status: "saved", path };
}
