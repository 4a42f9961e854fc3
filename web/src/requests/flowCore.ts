// The request flow's shared state: the snapshot and its listeners, what the flow reads of the other stores,
// the frame every request operation runs in, and the adoption of a request record. The concerns (sending,
// interpretation, the cards, the chapter hand-over, restoring input) each live in a file of their own and
// work on this core.
import { RequestAcceptanceError } from "../api/clients/requestClient";
import { StaleGuard, StoreBase } from "../lib/storeBase";
import { UPDATE_BLOCKER_TEXTS } from "../updates/updateBlockerTexts";
import {
  INITIAL_REQUEST_FLOW_STATE,
  type ClarificationRequest,
  type RequestFlowPorts,
  type RequestFlowState,
} from "./requestFlowTypes";
import { REQUEST_FAILED_TEXT } from "./requestRecord";

/** One running request operation, as its body sees it. */
export interface Operation {
  conversationId: number | null;
  readonly conversations: (number | null)[];
  readonly generation: number;
  /** Ends the hold on update installation; harmless twice. */
  release(): void;
  /** The service accepted the run the operation sent: from here the run, not the operation, holds the chat. */
  accepted(): void;
  adoptConversation(conversationId: number): void;
}

/** What the core asks of the flow around it; set once, by the flow that builds the core. */
export interface FlowHooks {
  /** Reacts to a change of the flow's own state (loads, polls, automatic paper creation). */
  sync(): void;
  /** Reads the active conversation's request state again. */
  reload(): void;
  /** A record was adopted: a question sent from the composer may have to go back into it. */
  adopted(record: ClarificationRequest): void;
}

/** How an operation's refusal by the update installation reaches its caller. */
export type RefusalRoute = "show" | "throw";

export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function once(action: () => void): () => void {
  let done = false;
  return () => {
    if (done) return;
    done = true;
    action();
  };
}

export class FlowCore extends StoreBase<RequestFlowState> {
  disposed = false;
  private hooks: FlowHooks | null = null;
  /** Loads check that no newer load began; an operation that adopts a conversation begins one too. */
  readonly loads = new StaleGuard();
  /** The request each running operation last adopted, to show again when the user comes back to it. */
  readonly operationRecords = new Map<number, ClarificationRequest>();
  /** Per conversation, the end of its request operation in flight. */
  readonly settling = new Map<number | null, Promise<void>>();
  /** A sent request whose re-read failed: read it again once no operation holds the conversation. */
  reloadAfterOperation = false;

  constructor(readonly ports: RequestFlowPorts) {
    super(INITIAL_REQUEST_FLOW_STATE);
  }

  attach(hooks: FlowHooks): void {
    this.hooks = hooks;
  }

  get state(): RequestFlowState {
    return this.snapshot;
  }

  override publish(changes: Partial<RequestFlowState>): void {
    if (this.disposed) return;
    super.publish(changes);
    this.hooks?.sync();
  }

  override closeListeners(): void {
    super.closeListeners();
  }

  /**
   * A failure another store already shows as its own issue (the conversation store's, the paper store's):
   * the flow has nothing to add on screen, so it leaves a trace for whoever reads the log.
   */
  shownElsewhere(work: Promise<unknown>, what: string): Promise<void> {
    return work.then(
      () => undefined,
      (error: unknown) => this.ports.report(what, error),
    );
  }

  // ---- reading the other stores -------------------------------------------------------------------

  activeId(): number | null {
    return this.ports.conversations.getSnapshot().activeConversationId;
  }

  hasActivity(): boolean {
    const snapshot = this.ports.conversations.getSnapshot();
    return (
      snapshot.activeConversationId !== null && snapshot.activityByConversationId.has(snapshot.activeConversationId)
    );
  }

  paperWorkspace() {
    return this.ports.paper.getSnapshot().workspace;
  }

  paperWorkActive(): boolean {
    return this.ports.paper.isWorkActive();
  }

  hasProject(): boolean {
    return Boolean(this.paperWorkspace()?.project);
  }

  isBusy(): boolean {
    const busy = this.state.busyConversationId;
    return busy !== undefined && busy === this.activeId();
  }

  /** The held request while it belongs to the active conversation. */
  currentRequest(): ClarificationRequest | null {
    const held = this.state.held;
    return held && held.conversation_id === this.activeId() ? held : null;
  }

  async freshContext(): Promise<Record<string, unknown> | null> {
    return (await this.ports.paper.freshContext()) ?? null;
  }

  /** A paper re-read whose failure the paper store shows. */
  refreshPaper(): Promise<void> {
    return this.shownElsewhere(this.ports.paper.refresh(), "paper refresh after a request");
  }

  /** A conversation re-read whose failure the conversation store shows. */
  reloadConversation(conversationId: number): Promise<void> {
    return this.shownElsewhere(
      this.ports.conversations.selectConversation(conversationId),
      "conversation reload after a request",
    );
  }

  // ---- state --------------------------------------------------------------------------------------

  dropEchoOf(conversationId: number | null): Partial<RequestFlowState> {
    const echo = this.state.pendingEcho;
    return echo && echo.conversationId === conversationId ? { pendingEcho: null } : {};
  }

  openPaperPanel(): void {
    this.publish({ paperPanelOpenings: this.state.paperPanelOpenings + 1 });
  }

  setPaperSetupOpen(open: boolean): void {
    if (this.state.paperSetupOpen !== open) this.publish({ paperSetupOpen: open });
  }

  // ---- the operation frame ------------------------------------------------------------------------

  /**
   * Runs one request operation. Its failures become the error text; a refusal by the update installation
   * is shown the same way, or thrown to a caller that shows failures itself.
   */
  async runOperation(body: (op: Operation) => Promise<void>, refusal: RefusalRoute = "show"): Promise<void> {
    if (this.disposed) return;
    const conversationId = this.activeId();
    if (this.state.inFlight.has(conversationId)) return;
    let release: () => void;
    try {
      release = once(
        this.ports.beginLocalOperation?.(UPDATE_BLOCKER_TEXTS.conversationRequestSubmitting) ?? (() => {}),
      );
    } catch (error) {
      if (refusal === "throw") throw error;
      this.publish({ errorText: messageOf(error) });
      return;
    }
    let settled = () => {};
    this.settling.set(
      conversationId,
      new Promise<void>((resolve) => {
        settled = resolve;
      }),
    );
    const generation = this.state.generation + 1;
    const op: Operation = {
      conversationId,
      conversations: [conversationId],
      generation,
      release,
      accepted: () => {
        release();
        this.publish({ awaitingService: this.without(this.state.awaitingService, op.conversations) });
      },
      adoptConversation: (id) => {
        // A load the new conversation started before this point would answer over the operation's results.
        this.loads.begin();
        op.conversationId = id;
        op.conversations.push(id);
        this.publish({
          inFlight: new Set(this.state.inFlight).add(id),
          awaitingService: new Set(this.state.awaitingService).add(id),
          ...(this.state.generation === generation && { busyConversationId: id }),
        });
      },
    };
    this.publish({
      inFlight: new Set(this.state.inFlight).add(conversationId),
      awaitingService: new Set(this.state.awaitingService).add(conversationId),
      generation,
      busyConversationId: conversationId,
      errorText: null,
    });
    try {
      await body(op);
    } catch (error) {
      if (this.state.generation === generation && this.activeId() === op.conversationId) {
        const message = messageOf(error);
        const note =
          error instanceof RequestAcceptanceError && error.acceptance === "rejected" && this.hasProject()
            ? {
                rejectedPaperNote: {
                  jobId: this.paperWorkspace()?.latest_auto_draft_job?.job_id ?? null,
                  active: this.paperWorkActive(),
                  message,
                },
              }
            : {};
        this.publish({ errorText: message, ...note, ...this.dropEchoOf(this.activeId()) });
      }
    } finally {
      release();
      for (const id of op.conversations) if (id !== null) this.operationRecords.delete(id);
      this.publish({
        inFlight: this.without(this.state.inFlight, op.conversations),
        awaitingService: this.without(this.state.awaitingService, op.conversations),
        ...(this.state.generation === generation && { busyConversationId: undefined }),
      });
      this.settling.delete(conversationId);
      settled();
      if (this.reloadAfterOperation) {
        this.reloadAfterOperation = false;
        this.hooks?.reload();
      }
    }
  }

  private without(set: ReadonlySet<number | null>, ids: readonly (number | null)[]): ReadonlySet<number | null> {
    if (!ids.some((id) => set.has(id))) return set;
    const next = new Set(set);
    for (const id of ids) next.delete(id);
    return next;
  }

  // ---- adopting -----------------------------------------------------------------------------------

  adoptRequest(record: ClarificationRequest | null): void {
    if (this.disposed) return;
    if (record && this.state.inFlight.has(record.conversation_id))
      this.operationRecords.set(record.conversation_id, record);
    const active = this.activeId();
    const tracked = this.state.tracked;
    if (record) {
      if (record.conversation_id !== active) return;
      if (tracked && tracked.conversationId === record.conversation_id && tracked.requestId !== record.request_id)
        return;
      const held = this.state.held;
      if (held && held.request_id === record.request_id && record.revision < held.revision) return;
    }
    const failedText = record?.status === "failed" ? REQUEST_FAILED_TEXT : null;
    const errorMessage =
      record?.error && typeof record.error.message === "string" && record.error.message.trim() !== ""
        ? record.error.message
        : failedText;
    this.publish({
      requestLoadedConversationId: record ? record.conversation_id : active,
      ...(!record?.input?.retry_of_task_id && { regenerationTarget: null }),
      held: record,
      errorText: errorMessage,
      ...(record && { tracked: { conversationId: record.conversation_id, requestId: record.request_id } }),
      ...this.dropEchoOf(record ? record.conversation_id : active),
    });
    if (record) this.hooks?.adopted(record);
  }
}
