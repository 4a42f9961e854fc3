// What the chat shows and allows, from the stores' snapshots in one pure step: every decision that
// combines the conversation, the request flow, the paper, the uploads and the draft is taken here.
import { isPaperWorkActive } from "../../paper/progressRules";
import type { PaperSnapshot } from "../../paper/paperRuntime";
import { paperStatusSummary } from "../../paper/paperViewModels";
import { buildCurrentTaskPanelModel } from "../../paper/taskPanel/taskPanelModel";
import {
  deriveOperationIssue,
  deriveRequestView,
  type OperationIssueView,
  type RequestView,
} from "../../requests/deriveRequestView";
import type { RequestFlowState } from "../../requests/requestFlowTypes";
import type { ConversationRuntimeSnapshot } from "../../runs/store/runtimeTypes";
import { hasDraftContent, type ComposerDraft } from "../composer/composerDraft";
import { attachmentRefusal } from "../files/attachmentRefusal";
import { tourGate, workUnderWay, type TourGate } from "../onboarding/tourReadiness";
import type { UploadItem } from "../uploads/uploadQueue";
import { paperDeliveryOf, type PaperDelivery } from "./resultDelivery";

/** The view's own state that the decisions read. */
export interface ChatViewFacts {
  visible: boolean;
  /** The conversation the draft store named at start is still being reopened. */
  resuming: boolean;
  /** A restoration record from the settings view waits to be applied. */
  restorationPending: boolean;
  installingUpdate: boolean;
  tutorialBlocked: boolean;
  skillLibraryOpen: boolean;
  paperPanelOpen: boolean;
  shelfOpen: boolean;
  sourcePanelOpen: boolean;
  layoutPreferenceIssue: boolean;
  /** Refused files listed above the canvas. */
  uploadErrors: number;
}

export interface ChatSnapshots {
  conversations: ConversationRuntimeSnapshot;
  flow: RequestFlowState;
  paper: PaperSnapshot;
  uploads: readonly UploadItem[];
  draft: { draft: ComposerDraft; issue: unknown };
  view: ChatViewFacts;
}

/**
 * What the conversation area shows above the request's own rows. "home": no area at all (the home composer
 * takes its place); "none": nothing of its own, the request's rows stand alone.
 */
export type ConversationArea =
  | { kind: "home" }
  | { kind: "load-failure"; conversationId: number; message: string }
  | { kind: "welcome" }
  | { kind: "loading" }
  | { kind: "paper-created"; topic: string }
  | { kind: "new-conversation" }
  | { kind: "messages" }
  | { kind: "none" };

/** Who speaks in the slot over the composer; the first that applies wins. */
export type StatusOwner = "paper-delivery" | "request" | "task-panel" | "live-run" | "paper-status" | null;

export interface ChatViewModel {
  request: RequestView;
  operationIssue: OperationIssueView | null;
  /** "购买积分" stands beside the shown issue: in the operation-issue block and beside the decision card's error. */
  purchaseOffered: boolean;
  /** A request operation of the shown conversation is being confirmed (not the run it started). */
  requestInFlight: boolean;
  /** A run of the shown conversation is followed. */
  running: boolean;
  paperWorkActive: boolean;
  /** The paper store is creating, continuing or cancelling. */
  paperSubmitting: boolean;
  /** The text area takes typing. */
  mayType: boolean;
  /** A send (button or Enter) goes through now. */
  maySend: boolean;
  /** Choices that shape the question being sent (templates) are locked while it is open. */
  choicesLocked: boolean;
  unconfirmedSend: boolean;
  home: boolean;
  /** A conversation is being opened (or reopened at start): not the home screen, whatever it holds. */
  loadingConversation: boolean;
  /** The shown conversation could not be read: it is not reopened at the next start. */
  readFailed: boolean;
  conversationArea: ConversationArea;
  statusOwner: StatusOwner;
  /** The paper's status line may speak: no current request and no error text. */
  paperStatusLineFree: boolean;
  paperDelivery: PaperDelivery | null;
  /** Why new files are refused now, or null. */
  attachmentRefusal: string | null;
  tour: TourGate;
}

export function chatViewModel(s: ChatSnapshots): ChatViewModel {
  const { conversations: store, flow, paper, view } = s;
  const conversationId = store.activeConversationId;
  const detail = store.activeConversation ?? null;
  const activity = conversationId !== null ? (store.activityByConversationId.get(conversationId) ?? null) : null;
  const project = paper.workspace?.project ?? null;
  const hasProject = project !== null;
  const request = deriveRequestView({
    flow,
    activeConversationId: conversationId,
    conversation: detail,
    activity,
    hasProject,
    setupDialogOpen: flow.paperSetupOpen,
    taskPanelOf: (subject) => buildCurrentTaskPanelModel(detail, activity, paper, subject),
  });
  const status = request.current?.status;
  const running = activity !== null;

  // The flow's operation that sends a ready request lasts until its run has ended; only its wait on the
  // service holds the text area. Once the run is accepted the ready request waits for no decision.
  const watch = flow.executionWatch;
  const executing =
    watch !== null &&
    watch.conversationId === conversationId &&
    (watch.accepted || running || request.replyMessageId !== null);
  const requestInFlight = flow.awaitingService.has(conversationId);
  const paperWorkActive = isPaperWorkActive(paper.workspace);
  const paperSubmitting = paper.creating || paper.continuing || paper.cancelling;
  const unconfirmedSend = conversationId !== null && flow.unconfirmed.has(conversationId);

  const mayType = !paper.creating && !requestInFlight;
  // The question sent is still open (being understood, asked about, or ready and not yet under way).
  const questionOpen =
    request.busy ||
    status === "interpreting" ||
    status === "waiting" ||
    (status === "ready" && !executing && request.replyMessageId === null);
  const choicesLocked = paper.creating || questionOpen;
  const uploadsBlocked = s.uploads.some((item) => item.state !== "uploaded");
  const draft = s.draft.draft;
  const blankDraft = draft.content.trim() === "" && draft.attachments.length === 0;
  const maySend =
    mayType && !questionOpen && !running && !paperWorkActive && !uploadsBlocked && (!blankDraft || unconfirmedSend);

  const hasMessages = (detail?.messages.length ?? 0) > 0;
  const loadingConversation = view.resuming || (conversationId !== null && detail === null);
  const home =
    !loadingConversation && !hasProject && !hasMessages && request.echo === null && request.decisionCard === null;
  const issue = store.issue ?? null;
  const readFailed =
    conversationId !== null && !store.loading && issue?.action === "select" && issue.conversationId === conversationId;
  let conversationArea: ConversationArea;
  if (home) conversationArea = { kind: "home" };
  else if (detail === null) {
    if (readFailed) conversationArea = { kind: "load-failure", conversationId, message: issue.message };
    else if (conversationId === null && request.echo === null && !view.resuming) conversationArea = { kind: "welcome" };
    else if (view.resuming || (loadingConversation && store.loading)) conversationArea = { kind: "loading" };
    else conversationArea = { kind: "none" };
  } else if (!hasMessages) {
    if (request.echo !== null) conversationArea = { kind: "none" };
    else if (project) conversationArea = { kind: "paper-created", topic: project.topic };
    else conversationArea = { kind: "new-conversation" };
  } else conversationArea = { kind: "messages" };

  const paperDelivery = paperDeliveryOf(paper, conversationId);
  const paperStatusLineFree = request.current === null && flow.errorText === null;
  const taskPanel =
    request.taskPanelSubject !== null &&
    buildCurrentTaskPanelModel(detail, activity, paper, request.taskPanelSubject) !== null;
  let statusOwner: StatusOwner = null;
  if (paperDelivery) statusOwner = "paper-delivery";
  else if (request.statusIndicator) statusOwner = "request";
  else if (taskPanel) statusOwner = "task-panel";
  else if (running) statusOwner = "live-run";
  else if (paperStatusLineFree && paperStatusSummary(paper) !== null) statusOwner = "paper-status";

  const operationIssue = deriveOperationIssue({
    errorText: flow.errorText,
    readFailure: flow.readFailure,
    // The conversation shows its own failure card: the block repeats neither it nor the read's label.
    conversationLoadFailed: readFailed && detail === null,
    regenerating: request.regeneratingTaskId !== null,
    chapterChoicePending: request.chapterChoicePending,
    // A list that could not be read is the sidebar's to say, with its "重试".
    conversationIssue: !store.conversationsKnown && store.issue?.action === "refresh" ? null : (store.issue ?? null),
    paperIssue: paper.issue ?? null,
    unconfirmedSend,
  });

  const refusal = attachmentRefusal({
    visible: view.visible,
    installingUpdate: view.installingUpdate,
    loading: store.loading,
    taskRunning: running || paperWorkActive,
    requestPending: request.busy || paper.creating || request.decisionCard !== null,
  });

  const tour = tourGate({
    store,
    restoring: view.resuming || view.restorationPending,
    activeConversationId: conversationId,
    draftConversationId: draft.conversationId,
    requestLoadedConversationId: flow.requestLoadedConversationId,
    visible: view.visible,
    blank: !hasMessages && !hasProject,
    draftEmpty: !hasDraftContent(draft),
    uploadJobs: s.uploads.length,
    busy: workUnderWay({
      conversationActivities: store.activityByConversationId.size,
      flow,
      paperBusy: paperWorkActive || paper.loading || paperSubmitting,
      pendingEcho: request.echo !== null,
      decisionCard: request.decisionCard !== null,
    }),
    decisionCard: request.decisionCard !== null,
    tutorialBlocked: view.tutorialBlocked,
    skillLibraryOpen: view.skillLibraryOpen,
    paperPanelOpen: view.paperPanelOpen,
    setupDialogOpen: flow.paperSetupOpen,
    shelfOpen: view.shelfOpen,
    sourcePanelOpen: view.sourcePanelOpen,
    issueShown:
      s.draft.issue !== null ||
      flow.errorText !== null ||
      store.issue !== null ||
      paper.issue !== null ||
      view.layoutPreferenceIssue ||
      view.uploadErrors > 0,
  });

  return {
    request,
    operationIssue,
    purchaseOffered: operationIssue?.offerRecharge ?? false,
    requestInFlight,
    running,
    paperWorkActive,
    paperSubmitting,
    mayType,
    maySend,
    choicesLocked,
    unconfirmedSend,
    home,
    loadingConversation,
    readFailed,
    conversationArea,
    statusOwner,
    paperStatusLineFree,
    paperDelivery,
    attachmentRefusal: refusal,
    tour,
  };
}
