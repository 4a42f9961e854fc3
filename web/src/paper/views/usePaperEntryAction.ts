import { shownByStore } from "../../lib/shownByStore";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";
import { paperEntryAction } from "../paperViewModels";
import type { ChatPaperScene, ChatPaperStores } from "./chatPaperStores";

/**
 * The paper's main action, wherever the chat offers it: open or close the setup, or continue the paper
 * (not while a request operation of the conversation is being confirmed, `requestBusy`, nor during a run).
 */
export function usePaperEntryAction(stores: ChatPaperStores, scene: ChatPaperScene, requestBusy: boolean): () => void {
  const updater = useUpdater();
  return () => {
    const entry = paperEntryAction(scene.paper);
    if (entry.target === "setup") {
      stores.flow.setPaperSetupOpen(!stores.flow.getSnapshot().paperSetupOpen);
      return;
    }
    if (entry.target !== "continue" || entry.disabled || requestBusy || scene.activity) return;
    let release: (() => void) | undefined;
    try {
      release = updater?.beginLocalOperation(UPDATE_BLOCKER_TEXTS.paperRequestSubmitting);
    } catch {
      return;
    }
    void shownByStore(() => stores.paper.continueGeneration()).finally(() => release?.());
  };
}
