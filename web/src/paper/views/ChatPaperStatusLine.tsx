// The paper's one-line status over the composer, with its action.
import { ActivityBar } from "../../ui/frame/framePieces";
import { paperStatusSummary } from "../paperViewModels";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import { usePaperEntryAction } from "./usePaperEntryAction";

export function ChatPaperStatusLine({ stores }: { stores: ChatPaperStores }) {
  const scene = useChatPaperScene(stores);
  const activateEntry = usePaperEntryAction(stores, scene);
  const summary = paperStatusSummary(scene.paper);
  if (!summary) return null;
  return (
    <ActivityBar
      label={summary.label}
      text={summary.text}
      tone={summary.tone === "failed" ? "failed" : "default"}
      actionLabel={summary.actionLabel}
      actionDisabled={Boolean(summary.actionDisabled) || scene.busy}
      onAction={activateEntry}
    />
  );
}
