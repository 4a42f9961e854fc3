import { useSyncExternalStore } from "react";

import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker } from "../../updates/updateContext";
import { hasDraftContent, type ComposerDraft } from "./composerDraft";
import type { ComposerDraftAction } from "./composerDraftReducer";
import type { ComposerDraftStore } from "./composerDraftStore";
import type { DraftIssue } from "./draftIssues";

export interface ComposerDraftHandle {
  state: ComposerDraft;
  dispatch: (action: ComposerDraftAction) => void;
  issue: DraftIssue | null;
  resumeConversationId: number | null;
  beginSubmission: () => void;
  endSubmission: (accepted: boolean) => void;
  /** Drops the conversation as the one to reopen at start (its draft stays stored). */
  forgetResume: (conversationId: number) => void;
}

/**
 * The draft store of one chat workspace mount, built with the user and the conversation active at mount;
 * it follows later conversations through "sync-conversation". While a draft with content has an issue, it
 * holds the update installation.
 */
export function useComposerDraft(store: ComposerDraftStore): ComposerDraftHandle {
  const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot);
  // Input that could not be stored must not be lost to an update's restart.
  useUpdateBlocker(
    snapshot.issue !== null && hasDraftContent(snapshot.draft) ? UPDATE_BLOCKER_TEXTS.draftNotStored : null,
  );
  return {
    state: snapshot.draft,
    dispatch: store.dispatch,
    issue: snapshot.issue,
    resumeConversationId: snapshot.resumeConversationId,
    beginSubmission: store.beginSubmission,
    endSubmission: store.endSubmission,
    forgetResume: store.forgetResume,
  };
}
