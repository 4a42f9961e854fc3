// Following a run by replay when its reply is not streamed inline, with the recovery of a broken
// follow: the conversation is read again and the replay retried a few times before the follow gives up.
import { resetFollowedAssistant } from "../protocol/conversationMerge";
import { isActiveRunStatus, type ConversationDetail, type RunEvent, type RunRecord } from "../protocol/records";
import { isAbortError, isFinalClientError, isProtocolViolation, isRefusedId } from "./failureKinds";
import { emptyActivity, type MessageIds, type RunExecution } from "./runExecution";
import type { RuntimeCore } from "./runtimeCore";

const MAX_FOLLOW_RETRIES = 3;

/** What the follow needs of the executions it drives. */
export interface FollowHost {
  readonly core: RuntimeCore;
  readonly executions: Map<number, RunExecution>;
  isLive(execution: RunExecution): boolean;
  create(
    conversationId: number,
    lifecycle: number,
    ids: MessageIds,
    basePhase: RunExecution["basePhase"],
  ): RunExecution;
  remove(execution: RunExecution, error?: unknown): void;
  applyEvents(execution: RunExecution, events: readonly RunEvent[]): void;
  finish(execution: RunExecution): Promise<void>;
}

export class BackgroundFollow {
  constructor(private readonly host: FollowHost) {}

  /** Starts an execution that follows the run by replay, unless one already exists. */
  followRun(conversationId: number, run: RunRecord, lifecycle: number): void {
    if (this.host.executions.has(conversationId)) return;
    const ids = { userMessageId: run.user_message_id, assistantMessageId: run.assistant_message_id };
    this.startBackgroundFollow(this.host.create(conversationId, lifecycle, ids, "following"), run);
  }

  startBackgroundFollow(execution: RunExecution, run: RunRecord): void {
    const core = this.host.core;
    const { conversationId } = execution;
    if (this.host.executions.get(conversationId) !== execution) return;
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
    this.host.remove(execution, error);
    if (!this.host.core.isCurrent(execution.lifecycle)) return;
    this.host.core.withConversation(
      this.host.core.failure("follow", "后台运行状态同步失败", error),
      execution.conversationId,
    );
  }

  private async followWithRecovery(execution: RunExecution): Promise<void> {
    const core = this.host.core;
    const { conversationId } = execution;
    const signal = execution.controller.signal;
    const going = () => this.host.isLive(execution) && !signal.aborted;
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
            await this.host.finish(execution);
            return;
          }
          reread = { detail, run };
        }
        let first = true;
        await core.ports.background.follow(
          execution.runId!,
          // The events of one answer go to the store together, as an inline stream's read does.
          (events) => {
            if (!going()) return;
            if (first && reread) {
              // The replay starts again from the first event: rebuild from the service's view, or, when
              // that read is older than what is shown, from the held copy, its reply emptied all the same.
              execution.runManager = null;
              if (!core.setDetail(conversationId, resetFollowedAssistant(reread.detail, reread.run).detail)) {
                const held = core.detail(conversationId);
                if (held) core.setDetail(conversationId, resetFollowedAssistant(held, reread.run).detail);
              }
            }
            first = false;
            this.host.applyEvents(execution, events);
            // Anything that fails while applying is a protocol fault, which ends the follow uncounted.
            const seq = events[events.length - 1]!.seq;
            if (seq > highestSeq) {
              highestSeq = seq;
              retries = 0;
            }
          },
          { after: 0, signal },
        );
        if (going()) await this.host.finish(execution);
        return;
      } catch (error) {
        if (!going() || isAbortError(error)) return;
        const hopeless = isProtocolViolation(error) || isFinalClientError(error) || isRefusedId(error);
        if (hopeless || retries >= MAX_FOLLOW_RETRIES) {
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
}
