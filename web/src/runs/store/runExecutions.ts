// Sending messages and driving their runs: the inline stream, the end of a run, and the records of the
// executions; the background replay (backgroundFollow.ts) and the stop (runStop.ts) work on them.
// At most one execution per conversation.
import { ApiError } from "../../api/apiError";
import { RunStateRegistry } from "../protocol/runState";
import {
  adoptStreamIdentities,
  applyEventToConversation,
  findActiveRun,
  mergeAcceptedRun,
  upsertRun,
} from "../protocol/conversationMerge";
import {
  isActiveRunStatus,
  type ConversationDetail,
  type RunEvent,
  type RunEventOf,
  type RunRecord,
  type RunState,
} from "../protocol/records";
import type { ConversationMessageBody, SendConversationMessageResult } from "../transport/runStreamClient";
import { bumpConversation, conversationSummaryOf, isConversationId, sortConversations } from "./conversationList";
import { isAbortError } from "./failureKinds";
import { placeholderMessages } from "./placeholderMessages";
import { BackgroundFollow } from "./backgroundFollow";
import { createTerminal, emptyActivity, type MessageIds, type RunExecution } from "./runExecution";
import { RunStop } from "./runStop";
import { RuntimeCore, staleError } from "./runtimeCore";
import type {
  ConversationActivity,
  ConversationSummary,
  CreateConversationInput,
  SendMessageInput,
} from "./runtimeTypes";
import { sameActivity, timingOfEvent } from "./streamTiming";

export class RunExecutions {
  readonly executions = new Map<number, RunExecution>();
  readonly cancelPromises = new Map<number, Promise<void>>();
  private nextOptimisticMessageId = -1;
  private readonly follow: BackgroundFollow;
  private readonly stopper: RunStop;

  constructor(readonly core: RuntimeCore) {
    this.follow = new BackgroundFollow(this);
    this.stopper = new RunStop(this);
  }

  // ---- execution records -------------------------------------------------------------------------

  isLive(execution: RunExecution): boolean {
    return this.core.isCurrent(execution.lifecycle) && this.executions.get(execution.conversationId) === execution;
  }

  create(
    conversationId: number,
    lifecycle: number,
    ids: MessageIds,
    basePhase: RunExecution["basePhase"],
  ): RunExecution {
    const execution: RunExecution = {
      conversationId,
      lifecycle,
      controller: new AbortController(),
      runId: null,
      runManager: null,
      ...ids,
      basePhase,
      terminal: createTerminal(),
      timingRefreshPending: false,
    };
    this.executions.set(conversationId, execution);
    return execution;
  }

  /** Ends an execution: its activity goes, its waiters learn the outcome, its requests stop. */
  remove(execution: RunExecution, error?: unknown): void {
    if (this.executions.get(execution.conversationId) === execution) {
      this.executions.delete(execution.conversationId);
      this.core.setActivity(execution.conversationId, null);
    }
    if (error === undefined) execution.terminal.resolve();
    else execution.terminal.reject(error);
    execution.controller.abort();
  }

  /** Deactivation: every execution is aborted and forgotten, stops under way too. */
  abortAll(): void {
    for (const execution of [...this.executions.values()]) {
      execution.controller.abort();
      execution.terminal.reject(execution.controller.signal.reason);
    }
    this.executions.clear();
    this.cancelPromises.clear();
  }

  /** Deletion of a conversation aborts its execution. */
  abortConversation(conversationId: number): void {
    const execution = this.executions.get(conversationId);
    if (!execution) return;
    execution.controller.abort();
    this.remove(execution, execution.controller.signal.reason);
  }

  isExecuting(conversationId: number): boolean {
    return this.executions.has(conversationId);
  }

  // ---- send --------------------------------------------------------------------------------------

  async send(
    input: SendMessageInput,
    createConversation: (input: CreateConversationInput) => Promise<number>,
  ): Promise<number> {
    const core = this.core;
    const lifecycle = core.requireActive("send");
    const attachments = input.attachments ?? [];
    if (input.content.trim() === "" && attachments.length === 0) {
      throw core.issue("send", "invalid_input", "消息内容和附件不能同时为空");
    }
    if (input.target.type === "existing" && !isConversationId(input.target.conversationId)) {
      throw core.issue("send", "invalid_input", "会话编号无效");
    }

    const conversationId =
      input.target.type === "new"
        ? await createConversation(input.target.conversation ?? {})
        : input.target.conversationId;
    if (!core.isCurrent(lifecycle)) throw staleError();
    let detail = core.detail(conversationId);
    // A held run that nobody follows (its follow gave up) may have ended since: ask before refusing.
    const unfollowed = !this.executions.has(conversationId) && findActiveRun(detail) !== null;
    if (!detail || unfollowed) {
      try {
        detail = await core.ports.conversation.getConversation(conversationId);
      } catch (error) {
        if (!core.isCurrent(lifecycle)) throw error;
        // Reported like every other failed send, so the user learns why nothing was sent.
        throw core.failure("send", "发送消息失败", error);
      }
      if (!core.isCurrent(lifecycle)) throw staleError();
      core.setDetail(conversationId, detail);
      detail = core.detail(conversationId) ?? detail;
    }
    if (this.executions.has(conversationId) || findActiveRun(detail)) {
      throw core.issue("send", "run_active", "当前会话已有任务正在运行");
    }

    const ids: MessageIds = {
      userMessageId: this.nextOptimisticMessageId--,
      assistantMessageId: this.nextOptimisticMessageId--,
    };
    const now = core.now();
    const placeholders = placeholderMessages({
      ...ids,
      content: input.content,
      attachments,
      selectedSkills: input.selectedSkills ?? [],
      selectedTemplate: input.selectedTemplate ?? null,
      now,
    });
    core.setDetail(conversationId, { ...detail, messages: [...detail.messages, ...placeholders] });
    core.publish({
      conversations: bumpConversation(core.snapshot.conversations, conversationId, now),
      activeConversationId: conversationId,
      issue: null,
    });

    const execution = this.create(conversationId, lifecycle, ids, "sending");
    core.setActivity(conversationId, emptyActivity("sending", "正在发送请求"));
    const callerSignal = input.signal;
    const givenUp = () => callerSignal?.aborted === true && execution.runId === null;
    const giveUp = () => {
      if (givenUp()) execution.controller.abort(callerSignal!.reason);
    };
    callerSignal?.addEventListener("abort", giveUp, { once: true });
    giveUp();

    let acceptedCalled = false;
    const accept = () => {
      if (acceptedCalled) return;
      acceptedCalled = true;
      input.onAccepted?.();
    };
    const body: ConversationMessageBody = {
      content: input.content,
      attachments,
      skill_codes: (input.selectedSkills ?? []).map((skill) => skill.code),
      ...(input.paperContext === undefined ? {} : { paper_context: input.paperContext }),
      ...(input.requestId === undefined ? {} : { request_id: input.requestId }),
    };

    let result: SendConversationMessageResult;
    try {
      result = await core.ports.stream.sendConversationMessage(
        conversationId,
        body,
        (events) => {
          const started = events.findIndex((event) => event.type === "run.started");
          if (started < 0) return this.applyEvents(execution, events);
          this.applyEvents(execution, events.slice(0, started + 1));
          accept();
          this.applyEvents(execution, events.slice(started + 1));
        },
        execution.controller.signal,
      );
      if (this.isLive(execution) && result.mode === "background") {
        accept();
        const { accepted } = result;
        execution.runId = accepted.run.run_id;
        const held = core.detail(conversationId);
        if (held) {
          const placeholderIds = {
            userMessageId: execution.userMessageId,
            assistantMessageId: execution.assistantMessageId,
          };
          core.setDetail(conversationId, mergeAcceptedRun(held, placeholderIds, accepted).detail);
        }
        execution.userMessageId = accepted.user_message.id;
        execution.assistantMessageId = accepted.assistant_message.id;
      }
    } catch (error) {
      if (givenUp()) return this.sendGivenUp(execution, error);
      return this.sendFailed(execution, error);
    } finally {
      callerSignal?.removeEventListener("abort", giveUp);
    }

    if (!this.isLive(execution)) {
      if (!core.isCurrent(lifecycle)) throw staleError();
      return conversationId;
    }
    if (result.mode === "background") this.startBackgroundFollow(execution, result.accepted.run);
    else await this.finish(execution);
    return conversationId;
  }

  private async sendFailed(execution: RunExecution, error: unknown): Promise<number> {
    const core = this.core;
    const { conversationId, lifecycle } = execution;
    // Deactivated, or the conversation was deleted: the caller gets the underlying error, nothing is shown.
    if (!this.isLive(execution)) throw error;

    let reread: ConversationDetail | null = null;
    if (execution.runId !== null) {
      try {
        reread = await core.ports.conversation.getConversation(conversationId);
      } catch {
        reread = null;
      }
      if (!this.isLive(execution)) throw error;
      // A read older than the held copy is not kept, so nothing is decided on it either.
      if (reread && !core.setDetail(conversationId, reread)) reread = null;
    }

    // The reply broke off but the service still runs it: go on by replay instead of locking the
    // conversation behind a run nobody follows.
    const goingOn = reread?.runs.find((run) => run.run_id === execution.runId && isActiveRunStatus(run.status));
    if (goingOn && !isAbortError(error)) {
      execution.runManager = null;
      this.startBackgroundFollow(execution, goingOn);
      return conversationId;
    }
    // The reply broke off after the service had finished it: the re-read holds it whole, so the send
    // succeeded and ends as a finished run does.
    const finished = reread?.runs.find((run) => run.run_id === execution.runId && run.status === "completed");
    if (finished && !isAbortError(error)) {
      await this.finish(execution);
      return conversationId;
    }

    if (!reread) this.dropSentMessages(execution);
    this.remove(execution, error);
    if (error instanceof ApiError && error.status === 402) {
      try {
        await core.ports.onAccountChanged();
      } catch {
        // The balance shown may stay stale; the send's own failure is what the user must see.
      }
      if (!core.isCurrent(lifecycle)) throw error;
    }
    throw core.failure("send", "发送消息失败", error);
  }

  /** The caller gave up before the run was known: the send ends quietly, as if never made. */
  private sendGivenUp(execution: RunExecution, error: unknown): never {
    if (this.isLive(execution)) {
      this.dropSentMessages(execution);
      this.remove(execution, error);
    }
    throw error;
  }

  private dropSentMessages(execution: RunExecution): void {
    const core = this.core;
    const held = core.detail(execution.conversationId);
    if (!held) return;
    const dropped = new Set([execution.userMessageId, execution.assistantMessageId]);
    // What the stream told of the run goes with its messages: nothing confirms it any more.
    core.setDetail(execution.conversationId, {
      ...held,
      messages: held.messages.filter((message) => !dropped.has(message.id)),
      tasks: held.tasks.filter((task) => task.run_id !== execution.runId || execution.runId === null),
      runs: held.runs.filter((run) => run.run_id !== execution.runId),
    });
  }

  // ---- events ------------------------------------------------------------------------------------

  /**
   * Applies events in order. Text pieces in a row that go on a reply already showing text are checked one
   * by one and then added to the reply as one piece: a burst of thousands costs one change, not one each.
   */
  applyEvents(execution: RunExecution, events: readonly RunEvent[]): void {
    let at = 0;
    while (at < events.length) {
      const pieces: RunEventOf<"content.delta">[] = [];
      for (let next = events[at]; next && this.mayJoin(execution, next); next = events[at + pieces.length]) {
        pieces.push(next);
      }
      if (pieces.length < 2) {
        this.applyEvent(execution, events[at]!);
        at += 1;
        continue;
      }
      let first = 0;
      for (; first < pieces.length && !this.replyHasText(execution); first += 1)
        this.applyEvent(execution, pieces[first]!);
      if (first < pieces.length) this.applyPieces(execution, pieces.slice(first));
      at += pieces.length;
    }
  }

  /** A text piece of the execution's own run and reply, once the run is known. */
  private mayJoin(execution: RunExecution, event: RunEvent): event is RunEventOf<"content.delta"> {
    return (
      event.type === "content.delta" &&
      execution.runManager !== null &&
      event.run_id === execution.runId &&
      event.payload.assistant_message_id === execution.assistantMessageId
    );
  }

  /** The reply's first text also sets when it began, so that piece goes alone. */
  private replyHasText(execution: RunExecution): boolean {
    const reply = this.core
      .detail(execution.conversationId)
      ?.messages.find((message) => message.id === execution.assistantMessageId);
    return reply !== undefined && reply.content !== "";
  }

  /** Checks each piece; those before one that fails are added all the same, as one at a time would have. */
  private applyPieces(execution: RunExecution, pieces: readonly RunEventOf<"content.delta">[]): void {
    if (!this.isLive(execution)) return;
    const { state, taken, text, fault } = execution.runManager!.applyTextPieces(execution.runId!, pieces);
    if (taken > 0) {
      const last = pieces[taken - 1]!;
      this.applyToDetail(execution, { ...last, payload: { ...last.payload, delta: text } }, state);
    }
    if (fault) throw fault;
  }

  private applyEvent(execution: RunExecution, event: RunEvent): void {
    if (!this.isLive(execution)) return;
    const core = this.core;
    if (execution.runId !== null && execution.runId !== event.run_id) {
      throw core.issue("follow", "runtime_failed", "运行事件与当前会话任务不一致");
    }
    execution.runId = event.run_id;
    if (!execution.runManager) {
      execution.runManager = new RunStateRegistry();
      execution.runManager.start(event.run_id);
    }
    this.applyToDetail(execution, event, execution.runManager.apply(event));
  }

  /** What an event checked against the run's state changes in the conversation and the activity. */
  private applyToDetail(execution: RunExecution, event: RunEvent, state: RunState): void {
    const core = this.core;
    const { conversationId } = execution;
    let detail = core.detail(conversationId);
    if (event.type === "run.started") {
      const previousAssistant = execution.assistantMessageId;
      const assistantId = event.payload.assistant_message_id;
      if (detail && assistantId !== previousAssistant) {
        const placeholders = { userMessageId: execution.userMessageId, assistantMessageId: previousAssistant };
        detail = adoptStreamIdentities(detail, placeholders, event).detail;
      }
      execution.userMessageId = event.payload.user_message_id;
      execution.assistantMessageId = assistantId;
    }
    if (detail && event.type === "run.started" && !detail.runs.some((run) => run.run_id === event.run_id)) {
      // An inline stream's run is in no detail read so far: hold its record from the first event, so the
      // reply is known as the followed run's while it streams.
      detail = upsertRun(detail, streamedRunRecord(conversationId, event)).detail;
    }
    if (detail) {
      const timing = timingOfEvent(event, detail, execution.assistantMessageId);
      core.setDetail(
        conversationId,
        applyEventToConversation(detail, execution.assistantMessageId, event).detail,
        timing,
      );
    }

    if ((event.type === "run.started" || event.type === "status.updated") && event.payload.status === "running") {
      const task = core.detail(conversationId)?.tasks.find((held) => held.run_id === event.run_id);
      // Without its task (an inline stream) the reply cannot tell its kind or its start: read them too.
      if ((!task || task.started_at === null) && !execution.timingRefreshPending) {
        void this.refreshTaskTiming(execution, event.run_id);
      }
    }

    if (!state.isTerminal) {
      const current = core.activity(conversationId);
      const cancelling = current?.phase === "cancelling";
      const activity = {
        runId: event.run_id,
        phase: cancelling ? "cancelling" : state.stage === "finalizing" ? "finalizing" : execution.basePhase,
        stage: state.stage,
        statusText: cancelling ? "正在停止生成" : state.statusText,
        progressEntries: state.progressEntries,
        tools: state.toolActivities,
        researchPlan: state.researchPlan,
        researchPlanIssue: state.researchPlanIssue,
        planChanges: state.planChanges,
      } satisfies ConversationActivity;
      // Published at once when it changed, the reply's waiting text with it.
      if (!sameActivity(current, activity)) core.setActivity(conversationId, activity);
    }
  }

  private async refreshTaskTiming(execution: RunExecution, runId: string): Promise<void> {
    const core = this.core;
    const { conversationId } = execution;
    execution.timingRefreshPending = true;
    try {
      const heldBefore = core.detail(conversationId);
      const hadTask = Boolean(heldBefore?.tasks.some((task) => task.run_id === runId));
      const fresh = await core.ports.conversation.getConversation(conversationId);
      if (!this.isLive(execution)) return;
      const freshTask = fresh.tasks.find((task) => task.run_id === runId);
      // The service may not have recorded an inline run's task yet; the end of the run reads it.
      if (!freshTask && !hadTask) return;
      const startedAt = freshTask?.started_at;
      if (!startedAt) throw new Error("任务运行中，但服务器未返回运行开始时间");
      const held = core.detail(conversationId);
      if (!held) return;
      core.setDetail(conversationId, adoptRunRecords(held, fresh, runId, startedAt));
    } catch (error) {
      if (core.isCurrent(execution.lifecycle)) core.failure("refresh", "同步任务开始时间失败", error);
    } finally {
      execution.timingRefreshPending = false;
    }
  }

  // ---- end of a run ------------------------------------------------------------------------------

  /** Reads the finished conversation, ends the execution and refreshes the list and the account. */
  async finish(execution: RunExecution): Promise<void> {
    if (!this.isLive(execution)) return;
    const core = this.core;
    const { conversationId, lifecycle } = execution;
    let detail: ConversationDetail;
    try {
      detail = await core.ports.conversation.getConversation(conversationId);
    } catch (error) {
      if (!this.isLive(execution)) throw error;
      this.remove(execution, error);
      throw core.failure("follow", "任务完成后的会话同步失败", error);
    }
    if (!this.isLive(execution)) return;
    core.setDetail(conversationId, detail);
    this.remove(execution);
    const results = await Promise.allSettled([this.reloadList(lifecycle), core.ports.onAccountChanged()]);
    const failed = results.find((result): result is PromiseRejectedResult => result.status === "rejected");
    if (failed && core.isCurrent(lifecycle))
      core.failure("refresh", "任务完成，但刷新账户或会话信息失败", failed.reason);
  }

  /** Reads the conversation list and publishes it when still current (no issue handling). */
  async reloadList(lifecycle: number): Promise<void> {
    const list = await readConversationList(this.core);
    if (this.core.isCurrent(lifecycle)) {
      this.core.publish({ conversations: list, conversationsKnown: true, listIssue: null });
    }
  }

  // ---- background follow and stop ----------------------------------------------------------------

  /** Starts an execution that follows the run by replay, unless one already exists. */
  followRun(conversationId: number, run: RunRecord, lifecycle: number): void {
    this.follow.followRun(conversationId, run, lifecycle);
  }

  startBackgroundFollow(execution: RunExecution, run: RunRecord): void {
    this.follow.startBackgroundFollow(execution, run);
  }

  stop(conversationId: number): Promise<void> {
    return this.stopper.stop(conversationId);
  }
}

/** From this many conversations on, the list read is put in order in a task of its own. */
const LONG_LIST = 5_000;

/** The conversation list, sorted; an answer that is not a list fails with the list's own text. */
export async function readConversationList(core: RuntimeCore): Promise<ConversationSummary[]> {
  const answer = await core.ports.conversation.listConversations();
  if (!Array.isArray(answer)) throw new Error("加载会话失败");
  // Reading the answer of a hundred thousand held the page a while already: the window may paint first.
  if (answer.length >= LONG_LIST) await new Promise((resolve) => setTimeout(resolve));
  return sortConversations(
    answer.map(conversationSummaryOf).filter((entry): entry is ConversationSummary => entry !== null),
  );
}

/** The run record an inline stream's "run.started" stands for, until the service's own is read. */
export function streamedRunRecord(conversationId: number, event: RunEventOf<"run.started">): RunRecord {
  return {
    run_id: event.run_id,
    task_id: null,
    conversation_id: conversationId,
    user_message_id: event.payload.user_message_id,
    assistant_message_id: event.payload.assistant_message_id,
    transport: event.payload.transport,
    status: event.payload.status,
    last_event_seq: event.seq,
    platform_model_id: null,
    model_name: null,
    llm_source: null,
    cancel_requested_at: null,
    started_at: null,
    finished_at: null,
    created_at: event.created_at,
    updated_at: event.created_at,
  };
}

/**
 * The held detail with the start time of a live run, and the service's task and run records of it where the
 * held detail lacks them (an inline stream); the streamed status and event count stay, they are newer.
 */
export function adoptRunRecords(
  held: ConversationDetail,
  fresh: ConversationDetail,
  runId: string,
  startedAt: string,
): ConversationDetail {
  const freshTask = fresh.tasks.find((task) => task.run_id === runId);
  const freshRun = fresh.runs.find((run) => run.run_id === runId);
  const tasks = held.tasks.some((task) => task.run_id === runId)
    ? held.tasks.map((task) => (task.run_id === runId ? { ...task, started_at: startedAt } : task))
    : freshTask
      ? [...held.tasks, { ...freshTask, started_at: startedAt }]
      : held.tasks;
  const runs = held.runs.map((run) => {
    if (run.run_id !== runId) return run;
    const known = freshRun ? { ...freshRun, status: run.status, last_event_seq: run.last_event_seq } : run;
    return { ...known, finished_at: run.finished_at, started_at: startedAt };
  });
  return { ...held, tasks, runs };
}
