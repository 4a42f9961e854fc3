import type { PaperArtifact } from "../paperTypes";
import type { ChatPaperStores } from "./chatPaperStores";
import type { PaperPanelView } from "./paperPanelStore";

/** Opens a paper view in the chat's panel; false when the paper has nothing to show there. */
export type OpenPaperView = (view: PaperPanelView, assembled?: PaperArtifact) => void;

/**
 * Shows `view` of the shown conversation's paper and closes the setup; false when there is none to show.
 * Reads the stores, not a render: a panel's callback may run after the store moved on (an assembly
 * publishes its first version while the click's render still shows none).
 */
export function showPaperView(stores: ChatPaperStores, view: PaperPanelView, assembled?: PaperArtifact): boolean {
  const held = stores.paper.getSnapshot();
  const current =
    held.conversationId === stores.conversations.getSnapshot().activeConversationId ? held.workspace : null;
  if (!current?.project || (view === "content" && !current.latest_artifact && !assembled)) return false;
  stores.flow.setPaperSetupOpen(false);
  stores.panel.show(view);
  return true;
}
