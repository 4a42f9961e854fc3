// One request flow per mounted chat workspace, over the workspace's stores; ports read the latest values.
import { useEffect, useRef, useState, useSyncExternalStore } from "react";

import type { RequestClient } from "../../api/clients/requestClient";
import { isPaperWorkActive } from "../../paper/progressRules";
import type { PaperRuntime } from "../../paper/paperRuntime";
import type { PaperWorkspace } from "../../paper/paperTypes";
import type { ConversationRuntime } from "../../runs/store/conversationRuntime";
import { timerScheduler } from "../../runs/transport/timerScheduler";
import { useUpdater } from "../../updates/updateContext";
import { createRequestFlow, type RequestFlow } from "./requestFlow";
import type {
  FlowConversationPort,
  FlowDraft,
  FlowDraftAction,
  FlowPaperPort,
  RequestFlowState,
} from "./requestFlowTypes";

export interface RequestFlowDraftHandle {
  state: FlowDraft;
  dispatch(action: FlowDraftAction): void;
  beginSubmission(): void;
  endSubmission(accepted: boolean): void;
}

export interface UseRequestFlowOptions {
  requestClient: RequestClient | null;
  runtime: unknown;
  paperRuntime: unknown;
  draft: RequestFlowDraftHandle;
  setPaperSetupOpen(open: boolean): void;
  openPaperPanel(): void;
  uploadsBlocked(): boolean;
}

function paperPortOf(paperRuntime: unknown): FlowPaperPort | null {
  const paper = paperRuntime as Partial<PaperRuntime> | null;
  if (!paper || typeof paper.freshContext !== "function" || typeof paper.subscribe !== "function") return null;
  const runtime = paper as PaperRuntime;
  return {
    subscribe: runtime.subscribe,
    getSnapshot: () => runtime.getSnapshot() as never,
    freshContext: async () => (await runtime.freshContext()) as Record<string, unknown> | undefined,
    refresh: () => runtime.refresh(),
    isWorkActive: (workspace) => isPaperWorkActive(workspace as PaperWorkspace | null),
  };
}

const unavailable = () => Promise.reject(new Error("对话请求服务不可用。"));
/** Stands in while the app has no request client: nothing is on record, nothing can be sent. */
const NO_REQUEST_CLIENT: RequestClient = {
  latest: async () => null,
  get: unavailable,
  forTask: unavailable,
  prepare: unavailable,
  answer: unavailable,
  selectChapters: unavailable,
  createPaper: unavailable,
  continuePaper: unavailable,
  cancel: unavailable,
  resumeChapterHandoff: unavailable,
};

export function useRequestFlow(options: UseRequestFlowOptions): { flow: RequestFlow; state: RequestFlowState } {
  const latest = useRef(options);
  latest.current = options;
  const updater = useUpdater();
  const [flow] = useState(() => {
    const conversations = options.runtime as ConversationRuntime;
    const port: FlowConversationPort = {
      subscribe: conversations.subscribe,
      getSnapshot: () => conversations.getSnapshot(),
      createConversation: (input) => conversations.createConversation(input),
      selectConversation: (id) => conversations.selectConversation(id),
      sendMessage: (input) => conversations.sendMessage(input as Parameters<ConversationRuntime["sendMessage"]>[0]),
    };
    return createRequestFlow({
      requests: options.requestClient ?? NO_REQUEST_CLIENT,
      conversations: port,
      paper: paperPortOf(options.paperRuntime),
      drafts: {
        current: () => latest.current.draft.state,
        dispatch: (action) => latest.current.draft.dispatch(action),
        beginSubmission: () => latest.current.draft.beginSubmission(),
        endSubmission: (accepted) => latest.current.draft.endSubmission(accepted),
      },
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
