// The paper's one-line status over the composer, with its action.
import { ActivityBar } from "../../ui/frame/framePieces";
import { paperStatusSummary } from "../paperViewModels";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import { usePaperEntryAction } from "./usePaperEntryAction";

/** `requestBusy`: a request operation of the conversation is being confirmed, as the chat decided. */
export function ChatPaperStatusLine({ stores, requestBusy }: { stores: ChatPaperStores; requestBusy: boolean }) {
  const scene = useChatPaperScene(stores);
  const activateEntry = usePaperEntryAction(stores, scene, requestBusy);
  const summary = paperStatusSummary(scene.paper);
  if (!summary) return null;
  return (
    <ActivityBar
      label={summary.label}
      text={summary.text}
      tone={summary.tone === "failed" ? "failed" : "default"}
      actionLabel={summary.actionLabel}
      actionDisabled={Boolean(summary.actionDisabled) || requestBusy}
      onAction={activateEntry}
    />
  );
}
