// One request flow per mounted chat workspace, over the workspace's stores; ports read the latest values.
import { useEffect, useRef, useState, useSyncExternalStore } from "react";

import type { RequestClient } from "../../api/clients/requestClient";
import { isPaperWorkActive } from "../../paper/progressRules";
import type { PaperStorePort } from "../../paper/paperStorePort";
import type { PaperWorkspace } from "../../paper/paperTypes";
import type { ConversationStorePort } from "../../runs/store/conversationStorePort";
import { timerScheduler } from "../../runs/transport/timerScheduler";
import { useUpdater } from "../../updates/updateContext";
import { createRequestFlow, type RequestFlow } from "./requestFlow";
import type {
  FlowConversationPort,
  FlowDraft,
  FlowDraftAction,
  FlowDraftPort,
  FlowPaperPort,
  RequestFlowState,
} from "./requestFlowTypes";

export interface RequestFlowDraftHandle<Draft extends FlowDraft> {
  state: Draft;
  dispatch(action: FlowDraftAction<Draft>): void;
  beginSubmission(): void;
  endSubmission(accepted: boolean): void;
}

export interface UseRequestFlowOptions<Draft extends FlowDraft> {
  requestClient: RequestClient;
  runtime: Pick<
    ConversationStorePort,
    "subscribe" | "getSnapshot" | "createConversation" | "selectConversation" | "sendMessage"
  >;
  paperRuntime: Pick<PaperStorePort, "subscribe" | "getSnapshot" | "freshContext" | "refresh">;
  draft: RequestFlowDraftHandle<Draft>;
  setPaperSetupOpen(open: boolean): void;
  openPaperPanel(): void;
  uploadsBlocked(): boolean;
}

function paperPortOf(paper: UseRequestFlowOptions<FlowDraft>["paperRuntime"]): FlowPaperPort {
  return {
    subscribe: paper.subscribe,
    getSnapshot: paper.getSnapshot,
    freshContext: async () => {
      const context = await paper.freshContext();
      return context && { ...context };
    },
    refresh: () => paper.refresh(),
    isWorkActive: (workspace) => isPaperWorkActive(workspace as PaperWorkspace | null),
  };
}

export function useRequestFlow<Draft extends FlowDraft>(
  options: UseRequestFlowOptions<Draft>,
): { flow: RequestFlow; state: RequestFlowState } {
  const latest = useRef(options);
  latest.current = options;
  const updater = useUpdater();
  const [flow] = useState(() => {
    const conversations = options.runtime;
    const port: FlowConversationPort = {
      subscribe: conversations.subscribe,
      getSnapshot: () => conversations.getSnapshot(),
      createConversation: (input) => conversations.createConversation(input),
      selectConversation: (id) => conversations.selectConversation(id),
      sendMessage: (input) =>
        conversations.sendMessage({
          ...input,
          attachments: input.attachments.map((attachment) => ({ ...attachment })),
        }),
    };
    const drafts: FlowDraftPort<Draft> = {
      current: () => latest.current.draft.state,
      dispatch: (action) => latest.current.draft.dispatch(action),
      beginSubmission: () => latest.current.draft.beginSubmission(),
      endSubmission: (accepted) => latest.current.draft.endSubmission(accepted),
    };
    return createRequestFlow({
      requests: options.requestClient,
      conversations: port,
      paper: paperPortOf(options.paperRuntime),
      drafts,
      beginLocalOperation: updater ? (text) => updater.beginLocalOperation(text) : null,
      view: {
        setPaperSetupOpen: (open) => latest.current.setPaperSetupOpen(open),
        openPaperPanel: () => latest.current.openPaperPanel(),
      },
      scheduler: timerScheduler,
      uploadsBlocked: () => latest.current.uploadsBlocked(),
      newRequestKey: () => crypto.randomUUID(),
    });
  });
  useEffect(() => {
    flow.start();
    return () => flow.dispose();
  }, [flow]);
  const state = useSyncExternalStore(flow.subscribe, flow.getSnapshot);
  return { flow, state };
}
