export { describeSaveError, normalizeCommandError, type NormalizedCommandError } from "./commandErrors";
export {
  checkWordSize,
  ConversationFileSaveError,
  conversationFileSavePort,
  PaperWordDocumentError,
  paperWordPort,
  saveConversationFile,
  savePaperWordDocument,
  WORD_MAX_BYTES,
  type ConversationFileDownloader,
  type FileSavePort,
  type PaperWordOpenRequest,
  type PaperWordPort,
  type SavableConversationFile,
  type SaveResult,
} from "./fileSave";
export { normalizeSourceUrl, openPaperSource } from "./sourceLink";
export { PaperSourceLink } from "./PaperSourceLink";
