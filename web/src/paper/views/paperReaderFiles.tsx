import { createContext, useContext, type ComponentType } from "react";
import { normalizeSourceUrl } from "../../desktop/files/sourceLink";
import { PaperSourceLink } from "../../desktop/files/PaperSourceLink";
import { savePaperWordDocument, type SaveResult } from "../../desktop/files/fileSave";

export type PaperSaveResult = SaveResult;

/**
 * The desktop file operations the reader needs: the Word save through the save dialog, the source-link
 * rules and the source-link button. Screen tests provide fakes through the context.
 */
export interface PaperReaderFiles {
  savePaperWordDocument(file: Blob, fileName: string): Promise<PaperSaveResult>;
  normalizeSourceUrl(value: unknown): string | null;
  PaperSourceLink: ComponentType<{ url: string }>;
}

const desktopFiles: PaperReaderFiles = {
  savePaperWordDocument: (file, fileName) => savePaperWordDocument(file, fileName),
  normalizeSourceUrl,
  PaperSourceLink,
};

export const PaperReaderFilesContext = createContext<PaperReaderFiles>(desktopFiles);

export function usePaperReaderFiles(): PaperReaderFiles {
  return useContext(PaperReaderFilesContext);
}
