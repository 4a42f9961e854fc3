// The stores of one mounted chat workspace: the composer's draft, its attachment uploads, the request flow
// over them and the app's conversation and paper stores, and the paper panel beside the conversation. The
// frame builds them and hands them to the view, so the view never builds a store and the flow never calls
// into the view.
import { useEffect, useState } from "react";

import type { RequestClient } from "../../api/clients/requestClient";
import { browserStorage, type WebStorage } from "../../lib/webStorage";
import type { PaperStorePort } from "../../paper/paperStorePort";
import { isPaperWorkActive } from "../../paper/progressRules";
import type { ChatPaperStores } from "../../paper/views/chatPaperStores";
import { PaperPanelStore } from "../../paper/views/paperPanelStore";
import { createRequestFlow, type RequestFlow } from "../../requests/requestFlow";
import type { FlowConversationPort, FlowDraftPort, FlowPaperPort } from "../../requests/requestFlowTypes";
import type { ConversationStorePort } from "../../runs/store/conversationStorePort";
import { timerScheduler } from "../../runs/transport/timerScheduler";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";
import type { ComposerDraft } from "../composer/composerDraft";
import { ComposerDraftStore } from "../composer/composerDraftStore";
import type { UserId } from "../composer/draftStorage";
import { UploadQueue, type UploadQueuePorts } from "../uploads/uploadQueue";

export interface ChatStores {
  draft: ComposerDraftStore;
  uploads: UploadQueue;
  requestFlow: RequestFlow;
  /** What the chat's paper pieces read, the paper panel among them. */
  paper: ChatPaperStores;
}

export interface ChatStoreInputs {
  userId: UserId;
  runtime: Pick<
    ConversationStorePort,
    | "subscribe"
    | "getSnapshot"
    | "createConversation"
    | "selectConversation"
    | "sendMessage"
    | "uploadFile"
    | "readRunHistory"
  >;
  paperRuntime: PaperStorePort;
  requestClient: RequestClient;
  /** Holds off update installation while a request is confirmed; null where no updater runs. */
  beginLocalOperation: ((text: string) => () => void) | null;
  storage?: WebStorage;
}

function conversationPortOf(conversations: ChatStoreInputs["runtime"]): FlowConversationPort {
  return {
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
}

function paperPortOf(paper: ChatStoreInputs["paperRuntime"]): FlowPaperPort {
  return {
    subscribe: paper.subscribe,
    getSnapshot: paper.getSnapshot,
    freshContext: async () => {
      const context = await paper.freshContext();
      return context && { ...context };
    },
    refresh: () => paper.refresh(),
    isWorkActive: () => isPaperWorkActive(paper.getSnapshot().workspace),
  };
}

/** Uploads go to the conversation store; each finished file joins the draft of the conversation open now. */
function uploadPortsOf(inputs: ChatStoreInputs, draft: ComposerDraftStore): UploadQueuePorts {
  const begin = inputs.beginLocalOperation;
  return {
    uploadFile: (file, onProgress) => inputs.runtime.uploadFile(file, onProgress),
    onUploaded: (result, beforeStoredPath) =>
      draft.dispatch({
        type: "append-attachments",
        conversationId: inputs.runtime.getSnapshot().activeConversationId,
        beforeStoredPath,
        attachments: [
          {
            stored_path: result.stored_path,
            original_filename: result.original_filename,
            mime_type: result.mime_type,
            size_bytes: result.size_bytes,
          },
        ],
      }),
    beginUpload: begin ? () => begin(UPDATE_BLOCKER_TEXTS.uploadsRunning) : undefined,
  };
}

/** Builds the stores; the draft starts at the conversation active now. */
export function createChatStores(inputs: ChatStoreInputs): ChatStores {
  const draft = new ComposerDraftStore(
    inputs.userId,
    inputs.runtime.getSnapshot().activeConversationId,
    inputs.storage ?? browserStorage,
  );
  const uploads = new UploadQueue(uploadPortsOf(inputs, draft));
  // The flow only ever restores a draft it read from this store.
  const drafts: FlowDraftPort<ComposerDraft> = {
    current: () => draft.getSnapshot().draft,
    dispatch: draft.dispatch,
    beginSubmission: draft.beginSubmission,
    endSubmission: draft.endSubmission,
  };
  const requestFlow = createRequestFlow({
    requests: inputs.requestClient,
    conversations: conversationPortOf(inputs.runtime),
    paper: paperPortOf(inputs.paperRuntime),
    drafts,
    beginLocalOperation: inputs.beginLocalOperation,
    scheduler: timerScheduler,
    uploads,
    newRequestKey: () => crypto.randomUUID(),
    report: (what, error) => console.debug(`[Tessary requests] ${what}`, error),
  });
  const paper: ChatPaperStores = {
    paper: inputs.paperRuntime,
    panel: new PaperPanelStore(),
    flow: requestFlow,
    conversations: inputs.runtime,
  };
  return { draft, uploads, requestFlow, paper };
}

/** The stores of one mount, built once; the flow follows the app's stores while the chat is mounted. */
export function useChatStores(inputs: Omit<ChatStoreInputs, "beginLocalOperation">): ChatStores {
  const updater = useUpdater();
  const [stores] = useState(() =>
    createChatStores({
      ...inputs,
      beginLocalOperation: updater ? (text) => updater.beginLocalOperation(text) : null,
    }),
  );
  const flow = stores.requestFlow;
  useEffect(() => {
    flow.start();
    return () => flow.dispose();
  }, [flow]);
  return stores;
}
