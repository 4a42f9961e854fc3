// The stores the chat's paper pieces read, and the slice of them every piece shares: each piece subscribes
// to what it reads itself, so the chat hands them no snapshots, only its decisions (whether a request
// operation holds the paper's actions).
import type { ClarificationRequest } from "../../api/clients/requestClient";
import { heldRequestFor } from "../../requests/deriveRequestView";
import type { RequestFlow } from "../../requests/requestFlow";
import type { ConversationDetail } from "../../runs/protocol/records";
import { activityOf, type ConversationStorePort } from "../../runs/store/conversationStorePort";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { useStoreSelection } from "../../ui/useStoreSelection";
import type { PaperSnapshot } from "../paperRuntime";
import type { PaperStorePort } from "../paperStorePort";
import type { PaperProject, PaperWorkspace } from "../paperTypes";
import type { PaperPanelStore } from "./paperPanelStore";

export type PaperFlowPort = Pick<
  RequestFlow,
  | "subscribe"
  | "getSnapshot"
  | "submitDerivedRequest"
  | "createPaperFromRequest"
  | "resumeChapterHandoff"
  | "setPaperSetupOpen"
>;

export type PaperConversationsPort = Pick<
  ConversationStorePort,
  "subscribe" | "getSnapshot" | "selectConversation" | "readRunHistory"
>;

export interface ChatPaperStores {
  paper: PaperStorePort;
  panel: PaperPanelStore;
  flow: PaperFlowPort;
  conversations: PaperConversationsPort;
}

/** What every paper piece of the chat reads: the shown conversation, its request and its paper. */
export interface ChatPaperScene {
  conversationId: number | null;
  detail: ConversationDetail | null;
  activity: ConversationActivity | null;
  /** The request the shown conversation holds. */
  request: ClarificationRequest | null;
  paper: PaperSnapshot;
  /** The paper of the shown conversation; none while the paper store still follows another. */
  workspace: PaperWorkspace | null;
  project: PaperProject | null;
}

export function useChatPaperScene(stores: ChatPaperStores): ChatPaperScene {
  const { conversations, flow } = stores;
  const conversationId = useStoreSelection(conversations, (s) => s.activeConversationId);
  const detail = useStoreSelection(conversations, (s) => s.activeConversation ?? null);
  const activity = useStoreSelection(conversations, (s) =>
    conversationId === null ? null : activityOf(s, conversationId),
  );
  const request = useStoreSelection(flow, (s) => heldRequestFor(s, conversationId));
  const paper = useStoreSelection(stores.paper, (s) => s);
  const workspace = paper.conversationId === conversationId ? paper.workspace : null;
  return {
    conversationId,
    detail,
    activity,
    request,
    paper,
    workspace,
    project: workspace?.project ?? null,
  };
}
