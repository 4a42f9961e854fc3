// Sending messages and driving their runs: the inline stream, the background replay with its recovery,
// the stop, and the end of a run. At most one execution per conversation.
import { ApiError } from "../../api/apiError";
import { RunStateRegistry } from "../protocol/runState";
import {
  adoptStreamIdentities,
  applyEventToConversation,
  findActiveRun,
  mergeAcceptedRun,
  resetFollowedAssistant,
  upsertRun,
} from "../protocol/conversationMerge";
import { isActiveRunStatus, type ConversationDetail, type RunEvent, type RunRecord } from "../protocol/records";
import type { ConversationMessageBody, SendConversationMessageResult } from "../transport/runStreamClient";
import { bumpConversation, isConversationId, isConversationSummary, sortConversations } from "./conversationList";
import { isAbortError, isFinalClientError, isProtocolViolation } from "./failureKinds";
import { placeholderMessages } from "./placeholderMessages";
import { RuntimeCore, staleError } from "./runtimeCore";
import type {
  ConversationActivity,
  ConversationSummary,
  CreateConversationInput,
  SendMessageInput,
} from "./runtimeTypes";

const MAX_FOLLOW_RETRIES = 3;

interface Terminal {
  promise: Promise<void>;
  resolve(): void;
  reject(error: unknown): void;
}

/** The store's record of one run it is driving. */
export interface RunExecution {
  conversationId: number;
  lifecycle: number;
  controller: AbortController;
  runId: string | null;
  runManager: RunStateRegistry | null;
  userMessageId: number;
  assistantMessageId: number;
  basePhase: "sending" | "following";
  terminal: Terminal;
  timingRefreshPending: boolean;
}

interface MessageIds {
  userMessageId: number;
  assistantMessageId: number;
}

function createTerminal(): Terminal {
  let resolve!: () => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  promise.catch(() => {}); // nobody has to wait for an execution's end
  return { promise, resolve, reject };
}

function emptyActivity(phase: ConversationActivity["phase"], statusText: string | null): ConversationActivity {
  return {
    runId: null,
    phase,
    stage: null,
    statusText,
    progressEntries: [],
    tools: [],
    researchPlan: null,
    researchPlanIssue: null,
    planChanges: [],
  };
}

export class RunExecutions {
  readonly executions = new Map<number, RunExecution>();
  readonly cancelPromises = new Map<number, Promise<void>>();
  private nextOptimisticMessageId = -1;

  constructor(private readonly core: RuntimeCore) {}

  // ---- execution records -------------------------------------------------------------------------

  private isLive(execution: RunExecution): boolean {
    return this.core.isCurrent(execution.lifecycle) && this.executions.get(execution.conversationId) === execution;
  }

  private create(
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
  private remove(execution: RunExecution, error?: unknown): void {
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
    if (!detail) {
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
        (event) => {
          this.applyEvent(execution, event);
          if (event.type === "run.started") accept();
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
      return this.sendFailed(execution, error);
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
      if (reread) core.setDetail(conversationId, reread);
    }

    // The reply broke off but the service still runs it: go on by replay instead of locking the
    // conversation behind a run nobody follows.
    const goingOn = reread?.runs.find((run) => run.run_id === execution.runId && isActiveRunStatus(run.status));
    if (goingOn && !isAbortError(error)) {
      execution.runManager = null;
      this.startBackgroundFollow(execution, goingOn);
      return conversationId;
    }

    if (!reread) {
      const held = core.detail(conversationId);
      if (held) {
        const dropped = new Set([execution.userMessageId, execution.assistantMessageId]);
        core.setDetail(conversationId, {
          ...held,
          messages: held.messages.filter((message) => !dropped.has(message.id)),
        });
      }
    }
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

  // ---- events ------------------------------------------------------------------------------------

  applyEvent(execution: RunExecution, event: RunEvent): void {
    if (!this.isLive(execution)) return;
    const core = this.core;
    const { conversationId } = execution;
    if (execution.runId !== null && execution.runId !== event.run_id) {
      throw core.issue("follow", "runtime_failed", "运行事件与当前会话任务不一致");
    }
    execution.runId = event.run_id;
    if (!execution.runManager) {
      execution.runManager = new RunStateRegistry();
      execution.runManager.start(event.run_id);
    }
    const state = execution.runManager.apply(event);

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
    if (detail)
      core.setDetail(conversationId, applyEventToConversation(detail, execution.assistantMessageId, event).detail);

    if ((event.type === "run.started" || event.type === "status.updated") && event.payload.status === "running") {
      const task = core.detail(conversationId)?.tasks.find((held) => held.run_id === event.run_id);
      if (task && task.started_at === null && !execution.timingRefreshPending) {
        void this.refreshTaskTiming(execution, event.run_id);
      }
    }

    if (!state.isTerminal) {
      const current = core.activity(conversationId);
      const cancelling = current?.phase === "cancelling";
      core.setActivity(conversationId, {
        runId: event.run_id,
        phase: cancelling ? "cancelling" : state.stage === "finalizing" ? "finalizing" : execution.basePhase,
        stage: state.stage,
        statusText: cancelling ? "正在停止生成" : state.statusText,
        progressEntries: state.progressEntries,
        tools: state.toolActivities,
        researchPlan: state.researchPlan,
        researchPlanIssue: state.researchPlanIssue,
        planChanges: state.planChanges,
      });
    }
  }

  private async refreshTaskTiming(execution: RunExecution, runId: string): Promise<void> {
    const core = this.core;
    const { conversationId } = execution;
    execution.timingRefreshPending = true;
    try {
      const fresh = await core.ports.conversation.getConversation(conversationId);
      if (!this.isLive(execution)) return;
      const startedAt = fresh.tasks.find((task) => task.run_id === runId)?.started_at;
      if (!startedAt) throw new Error("任务运行中，但服务器未返回运行开始时间");
      const held = core.detail(conversationId);
      if (!held) return;
      core.setDetail(conversationId, {
        ...held,
        tasks: held.tasks.map((task) => (task.run_id === runId ? { ...task, started_at: startedAt } : task)),
        runs: held.runs.map((run) => (run.run_id === runId ? { ...run, started_at: startedAt } : run)),
      });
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
    if (this.core.isCurrent(lifecycle)) this.core.publish({ conversations: list });
  }

  // ---- background follow -------------------------------------------------------------------------

  /** Starts an execution that follows the run by replay, unless one already exists. */
  followRun(conversationId: number, run: RunRecord, lifecycle: number): void {
    if (this.executions.has(conversationId)) return;
    const ids = { userMessageId: run.user_message_id, assistantMessageId: run.assistant_message_id };
    this.startBackgroundFollow(this.create(conversationId, lifecycle, ids, "following"), run);
  }

  startBackgroundFollow(execution: RunExecution, run: RunRecord): void {
    const core = this.core;
    const { conversationId } = execution;
    if (this.executions.get(conversationId) !== execution) return;
    if (execution.runId === run.run_id && execution.runManager?.get(run.run_id)) return;
    execution.runId = run.run_id;
    execution.basePhase = "following";
    execution.userMessageId = run.user_message_id;
    execution.assistantMessageId = run.assistant_message_id;
    execution.runManager = null;

    const current = core.activity(conversationId);
    const cancelling = current?.phase === "cancelling";
    core.setActivity(conversationId, {
      ...emptyActivity(cancelling ? "cancelling" : "following", null),
      runId: run.run_id,
      stage: current?.stage ?? null,
      statusText: cancelling ? "正在停止生成" : (current?.statusText ?? "正在继续研究"),
      progressEntries: current?.progressEntries ?? [],
    });
    try {
      const held = core.detail(conversationId);
      if (held) core.setDetail(conversationId, resetFollowedAssistant(held, run).detail);
    } catch (error) {
      this.followFailed(execution, error);
      return;
    }
    void this.followWithRecovery(execution);
  }

  private followFailed(execution: RunExecution, error: unknown): void {
    this.remove(execution, error);
    if (!this.core.isCurrent(execution.lifecycle)) return;
    this.core.withConversation(this.core.failure("follow", "后台运行状态同步失败", error), execution.conversationId);
  }

  private async followWithRecovery(execution: RunExecution): Promise<void> {
    const core = this.core;
    const { conversationId } = execution;
    const signal = execution.controller.signal;
    const going = () => this.isLive(execution) && !signal.aborted;
    let retries = 0;
    let highestSeq = 0;
    while (going()) {
      try {
        let reread: { detail: ConversationDetail; run: RunRecord } | null = null;
        if (retries > 0) {
          const detail = await core.ports.conversation.getConversation(conversationId);
          if (!going()) return;
          const run = detail.runs.find((held) => held.run_id === execution.runId);
          if (!run) throw new Error("重新同步失败：会话中找不到原任务");
          if (!isActiveRunStatus(run.status)) {
            core.setDetail(conversationId, detail);
            await this.finish(execution);
            return;
          }
          reread = { detail, run };
        }
        let first = true;
        await core.ports.background.follow(
          execution.runId!,
          (event) => {
            if (!going()) return;
            if (first && reread) {
              // The replay starts again from the first event: rebuild from the service's view.
              execution.runManager = null;
              core.setDetail(conversationId, resetFollowedAssistant(reread.detail, reread.run).detail);
            }
            first = false;
            this.applyEvent(execution, event);
            if (event.seq > highestSeq) {
              highestSeq = event.seq;
              retries = 0;
            }
          },
          { after: 0, signal },
        );
        if (going()) await this.finish(execution);
        return;
      } catch (error) {
        if (!going() || isAbortError(error)) return;
        if (isProtocolViolation(error) || isFinalClientError(error) || retries >= MAX_FOLLOW_RETRIES) {
          this.followFailed(execution, error);
          return;
        }
        retries += 1;
        const current = core.activity(conversationId);
        if (current)
          core.setActivity(conversationId, { ...current, statusText: `进度连接中断，正在重新同步（${retries}/3）` });
        await core.wait(1000 * 2 ** (retries - 1), signal);
      }
    }
  }

  // ---- stop --------------------------------------------------------------------------------------

  stop(conversationId: number): Promise<void> {
    const core = this.core;
    const lifecycle = core.requireActive("cancel");
    if (!isConversationId(conversationId)) return Promise.reject(core.issue("cancel", "invalid_input", "会话编号无效"));
    const running = this.cancelPromises.get(conversationId);
    if (running) return running;

    const previous = core.activity(conversationId);
    core.setActivity(conversationId, {
      ...emptyActivity("cancelling", "正在停止生成"),
      runId: previous?.runId ?? findActiveRun(core.detail(conversationId))?.run_id ?? null,
      stage: previous?.stage ?? null,
      progressEntries: previous?.progressEntries ?? [],
      tools: previous?.tools ?? [],
      researchPlan: previous?.researchPlan ?? null,
      researchPlanIssue: previous?.researchPlanIssue ?? null,
      planChanges: previous?.planChanges ?? [],
    });
    const promise: Promise<void> = this.runStop(conversationId, lifecycle, previous).finally(() => {
      if (this.cancelPromises.get(conversationId) === promise) this.cancelPromises.delete(conversationId);
    });
    this.cancelPromises.set(conversationId, promise);
    return promise;
  }

  private async runStop(
    conversationId: number,
    lifecycle: number,
    previous: ConversationActivity | null,
  ): Promise<void> {
    const core = this.core;
    try {
      let runId =
        this.executions.get(conversationId)?.runId ?? findActiveRun(core.detail(conversationId))?.run_id ?? null;
      if (runId === null) {
        const detail = await core.ports.conversation.getConversation(conversationId);
        if (!core.isCurrent(lifecycle)) return;
        core.setDetail(conversationId, detail);
        const active = findActiveRun(detail);
        if (active) this.followRun(conversationId, active, lifecycle);
        runId = active?.run_id ?? null;
      }
      if (runId === null) throw core.issue("cancel", "run_not_found", "当前会话没有正在运行的任务");

      const run = await core.ports.run.cancelRun(runId);
      if (!core.isCurrent(lifecycle)) return;
      const held = core.detail(conversationId);
      if (held) core.setDetail(conversationId, upsertRun(held, run).detail);

      if (isActiveRunStatus(run.status)) {
        this.followRun(conversationId, run, lifecycle);
        // The stop is done once the run has ended; how it ended is the follow's to report.
        await this.executions.get(conversationId)?.terminal.promise.catch(() => {});
        return;
      }
      const execution = this.executions.get(conversationId);
      if (execution) {
        await this.finish(execution);
        return;
      }
      const detail = await core.ports.conversation.getConversation(conversationId);
      if (!core.isCurrent(lifecycle)) return;
      core.setDetail(conversationId, detail);
      core.setActivity(conversationId, null);
      await Promise.allSettled([this.reloadList(lifecycle), core.ports.onAccountChanged()]);
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      if (core.activity(conversationId)?.phase === "cancelling") core.setActivity(conversationId, previous);
      throw core.failure("cancel", "停止生成失败", error);
    }
  }
}

/** The conversation list, sorted; an answer that is not a list fails with the list's own text. */
export async function readConversationList(core: RuntimeCore): Promise<ConversationSummary[]> {
  const answer = await core.ports.conversation.listConversations();
  if (!Array.isArray(answer)) throw new Error("加载会话失败");
  return sortConversations(answer.filter(isConversationSummary));
}
