import { createContext, useContext, type ComponentType } from "react";

export type PaperSaveResult = { status: "cancelled" } | { status: "saved"; path: string };

/**
 * The desktop file operations the reader needs: the Word save, the source-link rules and the source-link
 * button. The app provides the real ones; without them the reader can show a version but not save it.
 */
export interface PaperReaderFiles {
  savePaperWordDocument(file: Blob, fileName: string): Promise<PaperSaveResult>;
  normalizeSourceUrl(value: unknown): string | null;
  PaperSourceLink: ComponentType<{ url: string }>;
}

const unavailable: PaperReaderFiles = {
  savePaperWordDocument: () => Promise.reject(new Error("当前环境不能保存 Word 文件。")),
  normalizeSourceUrl: () => null,
  PaperSourceLink: () => null,
};

export const PaperReaderFilesContext = createContext<PaperReaderFiles>(unavailable);

export function usePaperReaderFiles(): PaperReaderFiles {
  return useContext(PaperReaderFilesContext);
}
