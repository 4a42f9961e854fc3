import { useCallback, useEffect, useRef } from "react";
import { useStoreSelection } from "../../ui/useStoreSelection";
import { paperEntryAction, selectPaperConversation } from "../paperViewModels";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import { showPaperView, type OpenPaperView } from "./showPaperView";
import { usePaperFollowUps } from "./usePaperFollowUps";

export interface ChatPaperFollowInput {
  /** False while the settings view hides the chat. */
  visible: boolean;
  /** A request operation of the conversation is being confirmed, as the chat decided. */
  requestBusy: boolean;
  previewShown: boolean;
  /** The paper panel opened: the chat closes the file preview that stands in its place. */
  onPanelOpened: () => void;
  onSourcePanelOpenChange: (open: boolean) => void;
}

/**
 * The paper follows the shown conversation: the store reads its paper, the panel and the setup close when
 * it changes, and the follow-up rules (research arrived, a missing completion message) apply as it moves.
 * Answers how the chat opens a paper view.
 */
export function useChatPaperFollow(stores: ChatPaperStores, input: ChatPaperFollowInput): OpenPaperView {
  const { paper, panel, flow, conversations } = stores;
  const scene = useChatPaperScene(stores);
  const { conversationId, project } = scene;
  const source = useStoreSelection(conversations, (s) => {
    const shown = s.conversations.find((candidate) => candidate.id === conversationId);
    return typeof shown?.source === "string" ? shown.source : null;
  });
  const { onSourcePanelOpenChange, onPanelOpened, previewShown } = input;

  useEffect(() => {
    panel.close();
    flow.setPaperSetupOpen(false);
    onSourcePanelOpenChange(false);
    void selectPaperConversation(paper, conversationId === null ? null : { id: conversationId, source });
  }, [paper, panel, flow, conversationId, source]); // eslint-disable-line react-hooks/exhaustive-deps

  const projectId = project?.project_id ?? null;
  useEffect(() => panel.turnTo("chapters"), [panel, projectId]);
  useEffect(() => {
    if (previewShown) panel.close();
  }, [previewShown, panel]);

  usePaperFollowUps({
    paperStore: paper,
    paperConversationId: scene.paper.conversationId,
    conversationId,
    detail: scene.detail,
    project,
    latestAutoDraftJob: scene.workspace?.latest_auto_draft_job,
    activityRunning: scene.activity !== null,
    busy: input.requestBusy,
    visible: input.visible,
    onResearchArrived: () => panel.show("chapters"),
    reloadConversation: (id) => conversations.selectConversation(id),
  });

  const entryKind = paperEntryAction(scene.paper).kind;
  useEffect(() => {
    if (entryKind !== "setup") flow.setPaperSetupOpen(false);
  }, [entryKind, flow]);

  const openings = useStoreSelection(flow, (s) => s.paperPanelOpenings);
  const shownOpenings = useRef(openings);
  useEffect(() => {
    if (shownOpenings.current === openings) return;
    shownOpenings.current = openings;
    onPanelOpened();
    flow.setPaperSetupOpen(false);
    panel.show();
  }, [openings, onPanelOpened, flow, panel]);

  // A view opened by the user closes the paper's sources too.
  return useCallback(
    (view, assembled) => {
      if (!showPaperView(stores, view, assembled)) return;
      onPanelOpened();
      onSourcePanelOpenChange(false);
    },
    [stores, onPanelOpened, onSourcePanelOpenChange],
  );
}
