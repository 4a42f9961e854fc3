import "./files.css";
import "../../ui/quietButton.css";

import { useCallback, useState } from "react";

import {
  conversationFileSavePort,
  saveConversationFile,
  type ConversationFileDownloader,
  type FileSavePort,
  type SavableConversationFile,
} from "../../desktop/files/fileSave";
import { RuntimeActionError } from "../../runs/store/runtimeActionError";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";

export interface SaveFeedback {
  tone: "success" | "error";
  text: string;
}

/**
 * The workspace's file download: save dialog, download and write, with the feedback banner. The store's
 * own download failure is shown in its issue, so no second message is set for it.
 */
export function useShelfFileSave(store: ConversationFileDownloader, port: FileSavePort = conversationFileSavePort) {
  const updater = useUpdater();
  const [feedback, setFeedback] = useState<SaveFeedback | null>(null);
  const saveShelfFile = useCallback(
    async (file: SavableConversationFile) => {
      setFeedback(null);
      let end: () => void;
      try {
        end = updater ? updater.beginLocalOperation(UPDATE_BLOCKER_TEXTS.conversationFileSaving) : () => {};
      } catch (refusal) {
        // An update is being installed: say so rather than let the click come to nothing.
        setFeedback({ tone: "error", text: refusal instanceof Error ? refusal.message : "文件保存失败。" });
        throw refusal;
      }
      try {
        const result = await saveConversationFile(store, file, port);
        if (result.status === "saved") setFeedback({ tone: "success", text: `文件已保存到 ${result.path}` });
        return result;
      } catch (error) {
        if (!(error instanceof RuntimeActionError)) {
          const message = error instanceof Error && error.message !== "" ? error.message : "文件保存失败。";
          setFeedback({ tone: "error", text: message });
        }
        throw error;
      } finally {
        end();
      }
    },
    [store, port, updater],
  );
  return { saveShelfFile, feedback, clearFeedback: useCallback(() => setFeedback(null), []) };
}

/** The banner under the header: success as a status, failure as an alert, "关闭" clears it. */
export function SaveFeedbackBanner({ feedback, onClose }: { feedback: SaveFeedback; onClose(): void }) {
  return (
    <div
      className="issue-banner artifact-save-feedback"
      data-tone={feedback.tone}
      role={feedback.tone === "error" ? "alert" : "status"}
    >
      <span>{feedback.text}</span>
      <div className="issue-banner-actions">
        <button type="button" className="quiet-button" onClick={onClose}>
          关闭
        </button>
      </div>
    </div>
  );
}
