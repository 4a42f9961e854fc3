import type { TaskRecord } from "../../runs/protocol/records";
import type { ConversationFile, SuggestedAction } from "../../runs/view/types";
import type { ReadRunHistory } from "../../ui/agent/useRunHistory";
import type { PreviewLoader } from "./questionAttachments";

/**
 * What a row of the message list can do, handed to every row as one object: it keeps its identity while
 * its handlers do, so a row is drawn again only for its own inputs.
 */
export interface ReplyRowActions {
  toggleProgress: (messageId: number) => void;
  readRunHistory: ReadRunHistory;
  selectAction: (action: SuggestedAction) => void;
  /** Regenerates a failed or stopped reply; its refusal is shown in the row. */
  regenerate: (task: TaskRecord) => Promise<unknown>;
  loadPreview: PreviewLoader;
  preview: (file: ConversationFile) => void;
  download: (file: ConversationFile) => void;
  /** Shows the files a reply generated. */
  openFiles: (messageId: number) => void;
}
