import { StoreBase } from "../../lib/storeBase";
import type { WebStorage } from "../../lib/webStorage";
import { emptyDraft, hasDraftContent, type ComposerDraft } from "./composerDraft";
import { composerDraftReducer, type ComposerDraftAction } from "./composerDraftReducer";
import { DRAFT_RESTORE_FAILED, DRAFT_SAVE_FAILED, type DraftIssue } from "./draftIssues";
import {
  keepUnreadableDraft,
  loadDraft,
  readResumeConversationId,
  forgetResumeTarget,
  removeDraft,
  saveDraft,
  type UserId,
} from "./draftStorage";

export interface ComposerDraftSnapshot {
  draft: ComposerDraft;
  issue: DraftIssue | null;
  /** The conversation to reopen at start, computed once; null for none. */
  resumeConversationId: number | null;
}

interface Submission {
  draft: ComposerDraft;
  originalConversationId: number | null;
}

/**
 * A conversation being created while the composer stays open: what the user changes in the meantime goes
 * with them into the new conversation, and the draft they were on keeps what it held when it began.
 */
interface Creation {
  before: ComposerDraft;
  /** The new conversation, once the creation answered before the switch to it. */
  createdId: number | null;
  /** The switch made before the creation answered: the draft it left and the revision it gave. */
  left: { draft: ComposerDraft; conversationId: number | null; revision: number } | null;
}

/**
 * The draft of the active conversation, kept in step with web storage. The current draft is a plain field
 * updated synchronously, so actions dispatched back to back see each other's result.
 */
export class ComposerDraftStore extends StoreBase<ComposerDraftSnapshot> {
  private submission: Submission | null = null;
  private creation: Creation | null = null;
  /** Conversations whose stored text could not be read: it is copied aside before it is first replaced. */
  private readonly unreadable = new Set<number | null>();

  constructor(
    private readonly userId: UserId,
    conversationId: number | null,
    private readonly storage: WebStorage,
    private readonly now: () => number = Date.now,
  ) {
    let draft = emptyDraft(conversationId);
    let issue: DraftIssue | null = null;
    let unreadable = false;
    let resumeConversationId: number | null = null;
    try {
      draft = loadDraft(storage, userId, conversationId);
    } catch {
      unreadable = true;
      issue = DRAFT_RESTORE_FAILED;
    }
    // A bad last-draft key only loses the resume target, never the draft that did load.
    if (conversationId === null) {
      try {
        resumeConversationId = readResumeConversationId(storage, userId);
      } catch {
        issue = DRAFT_RESTORE_FAILED;
      }
    }
    super({ draft, issue, resumeConversationId });
    if (unreadable) this.unreadable.add(conversationId);
  }

  readonly dispatch = (action: ComposerDraftAction): void => {
    const current = this.snapshot.draft;
    if (action.type === "sync-conversation") {
      if (action.conversationId !== current.conversationId) this.switchDuringCreation(action.conversationId, current);
      return;
    }
    const next = composerDraftReducer(current, action);
    const submission = this.submission;
    let issue = this.snapshot.issue;
    if (action.type === "bind-submission" && submission !== null && submission.draft.conversationId === null) {
      submission.draft = { ...submission.draft, conversationId: action.conversationId };
      issue = this.persist(() => this.save(submission.draft));
    }
    if (next !== current) {
      // While a submission is in flight the composer is empty but the submitted text stays stored.
      const stored =
        submission !== null && submission.draft.conversationId === next.conversationId && !hasDraftContent(next)
          ? submission.draft
          : next;
      issue = this.persist(() => this.save(stored));
    }
    this.publishDraft(next, issue);
  };

  /**
   * A conversation is being created (`created` answers its id): the draft changed until the switch to it is
   * carried there. Nothing is carried while a submission runs (the composer is not the user's then).
   */
  readonly followCreation = (created: Promise<number>): void => {
    if (this.submission !== null) return;
    const creation: Creation = { before: this.snapshot.draft, createdId: null, left: null };
    this.creation = creation;
    created.then(
      (conversationId) => this.created(creation, conversationId),
      () => {
        // A failed creation leaves the text where it was typed, in the draft still shown.
        if (this.creation === creation) this.creation = null;
      },
    );
  };

  readonly beginSubmission = (): void => {
    this.creation = null;
    const draft = this.snapshot.draft;
    this.submission = { draft, originalConversationId: draft.conversationId };
  };

  readonly endSubmission = (accepted: boolean): void => {
    const submission = this.submission;
    if (submission === null) return;
    this.submission = null;
    const current = this.snapshot.draft;
    const issue = this.persist(() => {
      if (accepted) this.remove(submission.draft.conversationId);
      else if (current.conversationId !== submission.draft.conversationId) this.save(submission.draft);
      if (submission.originalConversationId !== submission.draft.conversationId)
        this.remove(submission.originalConversationId);
      this.save(current);
    });
    this.publishDraft(current, issue);
  };

  readonly forgetResume = (conversationId: number): void => {
    try {
      forgetResumeTarget(this.storage, this.userId, conversationId);
    } catch {
      // Storage that cannot be written cannot reopen anything either.
    }
  };

  private switchDuringCreation(conversationId: number | null, current: ComposerDraft): void {
    const creation = this.creation;
    this.creation = null;
    if (creation?.createdId === conversationId && this.carry(creation, current, conversationId)) return;
    this.switchTo(conversationId, current.revision + 1);
    // Switched before the creation answered: it may yet turn out to have been the new conversation.
    if (creation && creation.createdId === null && creation.left === null) {
      creation.left = { draft: current, conversationId, revision: this.snapshot.draft.revision };
      this.creation = creation;
    }
  }

  /** Whether the draft shown may yet be replaced by one carried into it: the creation has not answered. */
  readonly awaitsCarry = (): boolean => this.creation?.left != null;

  private created(creation: Creation, conversationId: number): void {
    if (this.creation !== creation) return;
    const left = creation.left;
    if (left === null) {
      creation.createdId = conversationId;
      return;
    }
    this.creation = null;
    const current = this.snapshot.draft;
    // Only into the untouched draft of the new conversation, reached by the one switch since.
    const carried =
      left.conversationId === conversationId &&
      current.revision === left.revision &&
      this.carry(creation, left.draft, conversationId);
    // Nothing carried: the draft shown is the one to keep, and whoever waited for the answer looks again.
    if (!carried) this.publish({ ...this.snapshot });
  }

  /** Moves `moving` into the new conversation when the user changed it since the creation began. */
  private carry(creation: Creation, moving: ComposerDraft, conversationId: number | null): boolean {
    const { before } = creation;
    if (moving.conversationId !== before.conversationId || moving.revision === before.revision) return false;
    const carried: ComposerDraft = { ...moving, conversationId, revision: this.snapshot.draft.revision + 1 };
    const issue = this.persist(() => {
      this.save(before);
      this.save(carried);
    });
    this.publishDraft(carried, issue);
    return true;
  }

  private switchTo(conversationId: number | null, revision: number): void {
    try {
      const loaded = loadDraft(this.storage, this.userId, conversationId);
      this.unreadable.delete(conversationId);
      this.publishDraft({ ...loaded, revision }, null);
    } catch {
      this.unreadable.add(conversationId);
      this.publishDraft(emptyDraft(conversationId, revision), DRAFT_RESTORE_FAILED);
    }
  }

  /** Runs the writes; the issue they leave: none on success, the save failure on any exception. */
  private persist(write: () => void): DraftIssue | null {
    try {
      write();
      return null;
    } catch {
      return DRAFT_SAVE_FAILED;
    }
  }

  private save(draft: ComposerDraft): void {
    this.keepUnreadable(draft.conversationId);
    saveDraft(this.storage, this.userId, draft);
  }

  private remove(conversationId: number | null): void {
    this.keepUnreadable(conversationId);
    removeDraft(this.storage, this.userId, conversationId);
  }

  // The stored text that could not be restored is the user's work: it is copied aside before its key is
  // first replaced or removed, and when the copy fails nothing is written.
  private keepUnreadable(conversationId: number | null): void {
    if (!this.unreadable.has(conversationId)) return;
    keepUnreadableDraft(this.storage, this.userId, conversationId, this.now());
    this.unreadable.delete(conversationId);
  }

  private publishDraft(draft: ComposerDraft, issue: DraftIssue | null): void {
    const previous = this.snapshot;
    if (previous.draft === draft && previous.issue === issue) return;
    this.publish({ draft, issue });
  }
}
