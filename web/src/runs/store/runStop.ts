// Stopping a conversation's run: the service is asked to cancel it, and the stop is done once the run
// has ended. One stop per conversation at a time.
import { findActiveRun, upsertRun } from "../protocol/conversationMerge";
import { isActiveRunStatus, type RunRecord } from "../protocol/records";
import { isConversationId } from "./conversationList";
import { emptyActivity, type RunExecution } from "./runExecution";
import type { RuntimeCore } from "./runtimeCore";
import type { ConversationActivity } from "./runtimeTypes";

/** What the stop needs of the executions. */
export interface StopHost {
  readonly core: RuntimeCore;
  readonly executions: Map<number, RunExecution>;
  readonly cancelPromises: Map<number, Promise<void>>;
  followRun(conversationId: number, run: RunRecord, lifecycle: number): void;
  finish(execution: RunExecution): Promise<void>;
  reloadList(lifecycle: number): Promise<void>;
}

export class RunStop {
  constructor(private readonly host: StopHost) {}

  stop(conversationId: number): Promise<void> {
    const core = this.host.core;
    const lifecycle = core.requireActive("cancel");
    if (!isConversationId(conversationId)) return Promise.reject(core.issue("cancel", "invalid_input", "会话编号无效"));
    const running = this.host.cancelPromises.get(conversationId);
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
      if (this.host.cancelPromises.get(conversationId) === promise) this.host.cancelPromises.delete(conversationId);
    });
    this.host.cancelPromises.set(conversationId, promise);
    return promise;
  }

  private async runStop(
    conversationId: number,
    lifecycle: number,
    previous: ConversationActivity | null,
  ): Promise<void> {
    const core = this.host.core;
    try {
      let runId =
        this.host.executions.get(conversationId)?.runId ?? findActiveRun(core.detail(conversationId))?.run_id ?? null;
      if (runId === null) {
        const detail = await core.ports.conversation.getConversation(conversationId);
        if (!core.isCurrent(lifecycle)) return;
        const stored = core.setDetail(conversationId, detail) ? detail : core.detail(conversationId);
        const active = findActiveRun(stored);
        if (active) this.host.followRun(conversationId, active, lifecycle);
        runId = active?.run_id ?? null;
      }
      if (runId === null) throw core.issue("cancel", "run_not_found", "当前会话没有正在运行的任务");

      const run = await core.ports.run.cancelRun(runId);
      if (!core.isCurrent(lifecycle)) return;
      const held = core.detail(conversationId);
      if (held) core.setDetail(conversationId, upsertRun(held, run).detail);

      if (isActiveRunStatus(run.status)) {
        this.host.followRun(conversationId, run, lifecycle);
        // The stop is done once the run has ended; how it ended is the follow's to report.
        await this.host.executions.get(conversationId)?.terminal.promise.catch(() => {});
        return;
      }
      const execution = this.host.executions.get(conversationId);
      if (execution) {
        await this.host.finish(execution);
        return;
      }
      const detail = await core.ports.conversation.getConversation(conversationId);
      if (!core.isCurrent(lifecycle)) return;
      core.setDetail(conversationId, detail);
      core.setActivity(conversationId, null);
      await Promise.allSettled([this.host.reloadList(lifecycle), core.ports.onAccountChanged()]);
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      if (core.activity(conversationId)?.phase === "cancelling") core.setActivity(conversationId, previous);
      throw core.failure("cancel", "停止生成失败", error);
    }
  }
}
