import type { RequestFlowState } from "../../requests/requestFlowTypes";
import type { OnboardingAvailability } from "./OnboardingTour";

/**
 * Whether the workspace is settled enough for the tour: the conversation store has been activated (a
 * store without the flag counts as active) and is not loading, and the workspace is not restoring a
 * conversation. Before activation the store is idle, not loaded: an introduction started then would be
 * interrupted by the first load and, starting at most once, would never come back.
 */
export function tourReady(store: { active?: boolean; loading: boolean }, restoring: boolean): boolean {
  return store.active !== false && !store.loading && !restoring;
}

/** What runs anywhere, not only in the conversation on screen: the tour never starts beside it. */
export interface WorkUnderWay {
  /** Conversations with a run or a request activity. */
  conversationActivities: number;
  flow: Pick<RequestFlowState, "busyConversationId" | "inFlight">;
  /** The paper store is loading, working, submitting or cancelling. */
  paperBusy: boolean;
  pendingEcho: boolean;
  decisionCard: boolean;
}

export function workUnderWay(w: WorkUnderWay): boolean {
  return (
    w.conversationActivities > 0 ||
    w.flow.busyConversationId !== undefined ||
    w.flow.inFlight.size > 0 ||
    w.paperBusy ||
    w.pendingEcho ||
    w.decisionCard
  );
}

/** What the chat workspace knows that decides whether the tour may start and whether hints may show. */
export interface TourConditions {
  store: { active?: boolean; loading: boolean };
  restoring: boolean;
  activeConversationId: number | null;
  /** The conversation whose draft the composer holds. */
  draftConversationId: number | null;
  /** The conversation whose request state has been loaded or adopted. */
  requestLoadedConversationId: number | null;
  visible: boolean;
  blank: boolean;
  draftEmpty: boolean;
  uploadJobs: number;
  /** Work under way anywhere: a run, a request, the paper store's own work, an echo or a decision card. */
  busy: boolean;
  decisionCard: boolean;
  /** The account menu is open. */
  tutorialBlocked: boolean;
  skillLibraryOpen: boolean;
  paperPanelOpen: boolean;
  setupDialogOpen: boolean;
  shelfOpen: boolean;
  sourcePanelOpen: boolean;
  /** A draft, store, paper or layout issue, an error text or an upload error is shown. */
  issueShown: boolean;
}

export interface TourGate {
  availability: OnboardingAvailability;
  hintsAllowed: boolean;
}

/** The tour's availability and whether hints may show: nothing starts over a menu, a panel or a message. */
export function tourGate(c: TourConditions): TourGate {
  const ready =
    tourReady(c.store, c.restoring) &&
    c.draftConversationId === c.activeConversationId &&
    (c.activeConversationId === null || c.requestLoadedConversationId === c.activeConversationId);
  const blocked =
    c.tutorialBlocked ||
    c.skillLibraryOpen ||
    c.paperPanelOpen ||
    c.setupDialogOpen ||
    c.shelfOpen ||
    c.sourcePanelOpen ||
    c.issueShown;
  return {
    availability: {
      ready,
      visible: c.visible,
      blank: c.blank,
      hasDraft: !c.draftEmpty || c.uploadJobs > 0,
      busy: c.busy,
      blocked,
    },
    hintsAllowed:
      c.visible &&
      c.draftEmpty &&
      c.uploadJobs === 0 &&
      !c.tutorialBlocked &&
      !c.decisionCard &&
      !c.paperPanelOpen &&
      !c.setupDialogOpen &&
      !c.skillLibraryOpen &&
      !c.shelfOpen,
  };
}
