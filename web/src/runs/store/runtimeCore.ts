// The conversation store's shared state: the snapshot and its listeners, the lifecycle counter that
// makes late answers harmless, issues, the load counter and the guarded detail updates.
import { ApiError, statusOf } from "../../api/apiError";
import { readableErrorText } from "../../lib/readableErrorText";
import type { FrameBatch } from "../../lib/frameBatch";
import { StaleGuard, StoreBase, type PublishTiming } from "../../lib/storeBase";
import { TaskContractError } from "../protocol/errors";
import type { ConversationDetail } from "../protocol/records";
import type { Scheduler } from "../transport/timerScheduler";
import { mayReplaceDetail } from "./detailGuard";
import { isProtocolViolation, isRefusedId } from "./failureKinds";
import { RuntimeActionError } from "./runtimeActionError";
import type {
  ConversationActivity,
  ConversationRuntimePorts,
  ConversationRuntimeSnapshot,
  IssueAction,
  IssueCode,
  RuntimeIssue,
} from "./runtimeTypes";

export const INITIAL_SNAPSHOT: ConversationRuntimeSnapshot = {
  active: false,
  conversations: [],
  conversationsKnown: false,
  listIssue: null,
  activeConversationId: null,
  activeConversation: null,
  conversationDetails: new Map(),
  loading: false,
  activityByConversationId: new Map(),
  issue: null,
};

type SnapshotChanges = Partial<Omit<ConversationRuntimeSnapshot, "activeConversation">>;

/** Said of a record the page refused; the refused member's path follows as the technical detail. */
export const REFUSED_RECORD_TEXT = "服务返回的记录格式不正确，无法显示";

function messageOf(error: unknown, fallback: string, reading: boolean): string {
  if (reading && (isProtocolViolation(error) || error instanceof TaskContractError)) {
    const path = (error as { path?: unknown }).path;
    return `${fallback}：${REFUSED_RECORD_TEXT}${typeof path === "string" && path !== "" ? `（${path}）` : ""}`;
  }
  // What failed leads; why (an id or path the page refused) follows as the detail.
  if (error instanceof SyntaxError || isRefusedId(error))
    return `${fallback}：${readableErrorText(error, (error as Error).message)}`;
  if (error instanceof Error && error.message.trim() !== "") return readableErrorText(error, error.message);
  if (typeof error === "string" && error.trim() !== "") return readableErrorText(error, error);
  return fallback;
}

/** An error for work dropped because the store was deactivated or disposed while it waited. */
export function staleError(): DOMException {
  return new DOMException("The operation was aborted", "AbortError");
}

export class RuntimeCore extends StoreBase<ConversationRuntimeSnapshot> {
  /** Moves on with every activation and deactivation; work begun before answers into nothing. */
  private readonly lifecycles = new StaleGuard();
  disposed = false;
  private pendingLoads = 0;

  constructor(
    readonly ports: ConversationRuntimePorts,
    readonly scheduler: Scheduler,
    readonly now: () => string,
    frames?: FrameBatch,
  ) {
    super(INITIAL_SNAPSHOT, frames);
  }

  override get snapshot(): ConversationRuntimeSnapshot {
    return super.snapshot;
  }

  get lifecycle(): number {
    return this.lifecycles.token;
  }

  /** Starts a new lifecycle: whatever the store was doing no longer lands. */
  beginLifecycle(): void {
    this.lifecycles.begin();
  }

  dispose(): void {
    this.disposed = true;
    this.closeListeners();
  }

  override publish(changes: SnapshotChanges, timing: PublishTiming = "now"): void {
    const next = { ...this.snapshot, ...changes };
    const id = next.activeConversationId;
    next.activeConversation = id === null ? null : (next.conversationDetails.get(id) ?? null);
    this.replace(next, timing);
  }

  /** Answers the lifecycle value the action keeps, or fails when the store cannot act. */
  requireActive(action: IssueAction): number {
    if (this.disposed) throw this.issue(action, "disposed", "运行时已释放");
    if (!this.snapshot.active) throw this.issue(action, "inactive", "运行时尚未激活");
    return this.lifecycle;
  }

  isCurrent(lifecycle: number): boolean {
    return !this.disposed && this.snapshot.active && this.lifecycles.isCurrent(lifecycle);
  }

  issue(
    action: IssueAction,
    code: IssueCode,
    message: string,
    cause?: unknown,
    conversationId?: number,
  ): RuntimeActionError {
    const issue: RuntimeIssue = {
      action,
      code,
      message,
      status: statusOf(cause),
      ...(conversationId === undefined ? {} : { conversationId }),
    };
    this.publish({ issue });
    return new RuntimeActionError(issue, cause);
  }

  failure(action: IssueAction, fallback: string, error: unknown): RuntimeActionError {
    if (error instanceof RuntimeActionError) return error;
    if (error instanceof ApiError && error.status === 402) {
      return this.issue(action, "insufficient_balance", "积分不足，请购买积分", error);
    }
    const code: IssueCode = action === "follow" ? "runtime_failed" : "request_failed";
    // A record refused on reading says so in Chinese; a run's own protocol faults keep their texts.
    const reading = action === "select" || action === "refresh";
    return this.issue(action, code, messageOf(error, fallback, reading), error);
  }

  /** Publishes the error's issue again, now naming the conversation, and answers the matching error. */
  withConversation(error: RuntimeActionError, conversationId: number): RuntimeActionError {
    const issue = { ...error.issue, conversationId };
    this.publish({ issue });
    return new RuntimeActionError(issue, error.cause);
  }

  clearIssue(): void {
    if (!this.disposed && this.snapshot.issue !== null) this.publish({ issue: null });
  }

  beginLoad(): void {
    this.pendingLoads += 1;
    if (this.pendingLoads === 1) this.publish({ loading: true });
  }

  endLoad(): void {
    if (this.pendingLoads === 0) return;
    this.pendingLoads -= 1;
    if (this.pendingLoads === 0) this.publish({ loading: false });
  }

  resetLoads(): void {
    this.pendingLoads = 0;
  }

  detail(conversationId: number): ConversationDetail | null {
    return this.snapshot.conversationDetails.get(conversationId) ?? null;
  }

  /** Stores (or with null removes) a detail; answers false when the held one must be kept. */
  setDetail(conversationId: number, detail: ConversationDetail | null, timing: PublishTiming = "now"): boolean {
    const held = this.detail(conversationId);
    if (detail && held && detail !== held && !mayReplaceDetail(held, detail)) return false;
    if (detail === held) return true;
    const details = new Map(this.snapshot.conversationDetails);
    if (detail) details.set(conversationId, detail);
    else details.delete(conversationId);
    this.publish({ conversationDetails: details }, timing);
    return true;
  }

  activity(conversationId: number): ConversationActivity | null {
    return this.snapshot.activityByConversationId.get(conversationId) ?? null;
  }

  setActivity(conversationId: number, activity: ConversationActivity | null): void {
    const activities = new Map(this.snapshot.activityByConversationId);
    if (activity) activities.set(conversationId, activity);
    else if (!activities.delete(conversationId)) return;
    this.publish({ activityByConversationId: activities });
  }

  /** Waits on the store's scheduler; an abort of the signal ends the wait early. */
  async wait(ms: number, signal: AbortSignal): Promise<void> {
    if (signal.aborted) return;
    const pending = this.scheduler.wait(ms);
    const onAbort = () => pending.cancel();
    signal.addEventListener("abort", onAbort);
    try {
      await pending.completed;
    } finally {
      signal.removeEventListener("abort", onAbort);
    }
  }
}
