import type { PaperSnapshot } from "../paperRuntime";
import type { PaperPanelState, PaperPanelView } from "./paperPanelStore";

/** What the chat's panel shows of the paper: nothing, the chapters or the reader, and its sources beside it. */
export interface ChatPaperPanelLayout {
  view: PaperPanelView | null;
  sourceShown: boolean;
}

export function chatPaperPanelLayout(input: {
  paper: PaperSnapshot;
  panel: PaperPanelState;
  conversationId: number | null;
  previewShown: boolean;
  sourcePanelOpen: boolean;
}): ChatPaperPanelLayout {
  const { paper, panel } = input;
  const workspace = paper.conversationId === input.conversationId ? paper.workspace : null;
  if (!workspace?.project || !panel.open) return { view: null, sourceShown: false };
  const artifact = workspace.latest_artifact ?? null;
  const view = panel.view === "content" && artifact ? "content" : "chapters";
  return { view, sourceShown: input.sourcePanelOpen && artifact !== null && !input.previewShown };
}
