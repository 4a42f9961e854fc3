import { isoNow } from "../clock.js";
import type { RunHandle, RunScript, ServiceState } from "../state/store.js";
import type { Account, Conversation, Json } from "../state/types.js";
import { answerText, type PlanInput, type PlannedEvent } from "./script.js";
import { chargeRun, priceOf } from "../account/charges.js";
import { artifactView } from "../conversations/fileViews.js";
import { HttpError } from "../http/errors.js";

export interface RunListener {
  onEvent(event: Json): void;
  /** The run was dropped (service reset, conversation deleted) before its end. */
  onDispose(): void;
}

export const TERMINAL_EVENTS = new Set(["run.completed", "run.failed", "run.cancelled"]);

/**
 * Drives one run: emits its planned events over time, keeps the conversation's task, run and
 * messages in step with every event, and replays the event log to late readers.
 */
export class RunExecution implements RunHandle {
  readonly events: Json[] = [];
  private readonly listeners = new Set<RunListener>();
  private timer: { cancel(): void } | null = null;
  private disposed = false;
  private nextIndex = 0;
  /** A research result held back because the balance could not pay for it. */
  private held = false;

  constructor(
    private readonly state: ServiceState,
    private readonly account: Account,
    readonly conversation: Conversation,
    readonly run: Json,
    readonly task: Json,
    readonly userMessage: Json,
    readonly assistantMessage: Json,
    private plan: PlannedEvent[],
    private readonly planInput: PlanInput,
    readonly script: RunScript,
    private readonly eventDelayMs: number,
    private readonly requestId: string | null,
  ) {}

  get runId(): string {
    return this.run.run_id as string;
  }
  get conversationId(): number {
    return this.conversation.id;
  }
  get userId(): number {
    return this.account.user.id;
  }

  isActive(): boolean {
    return this.run.status === "queued" || this.run.status === "running";
  }

  isTerminal(): boolean {
    const last = this.events[this.events.length - 1];
    return last !== undefined && TERMINAL_EVENTS.has(last.type as string);
  }

  subscribe(listener: RunListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Starts emitting; the first event comes after `firstDelayMs`. */
  start(firstDelayMs: number): void {
    this.schedule(firstDelayMs);
  }

  private schedule(delayMs: number): void {
    if (this.disposed || this.timer) return;
    const fire = () => {
      this.timer = null;
      this.emitNext();
    };
    // Without a pause, events follow each other as fast as the loop allows (long benchmark streams).
    if (delayMs <= 0) {
      const handle = setImmediate(fire);
      this.timer = { cancel: () => clearImmediate(handle) };
    } else {
      const handle = setTimeout(fire, delayMs);
      this.timer = { cancel: () => clearTimeout(handle) };
    }
  }

  private emitNext(): void {
    if (this.disposed) return;
    const stall = this.script.stallAfterEvents?.[this.stallsLifted];
    if (stall !== undefined && this.events.length >= stall && !this.cancelPending) return;
    let planned = this.plan[this.nextIndex];
    if (!planned) return;
    if (planned.type === "content.delta" && this.shouldHoldResult()) {
      // The answer is not streamed: it waits for the user to pay for it.
      this.held = true;
      this.plan = this.plan.filter((e, i) => i < this.nextIndex || e.type !== "content.delta");
      planned = this.plan[this.nextIndex]!;
    }
    this.nextIndex++;
    this.emit(planned.type, planned.payload);
    const following = this.plan[this.nextIndex];
    if (following) this.schedule(this.eventDelayMs * following.pace);
  }

  private cancelPending = false;

  /**
   * A run held by its script's stall goes on to its next stall, or to its end (a test has seen what it
   * shows meanwhile).
   */
  resume(): void {
    const stalls = this.script.stallAfterEvents;
    if (stalls === null || this.stallsLifted >= stalls.length || !this.isActive()) return;
    this.stallsLifted++;
    const next = this.plan[this.nextIndex];
    if (next) this.schedule(this.eventDelayMs * next.pace);
  }

  private stallsLifted = 0;

  private shouldHoldResult(): boolean {
    return (
      !this.held &&
      this.planInput.kind === "research" &&
      this.planInput.outcome === "completed" &&
      this.account.platformBalance < priceOf("research")
    );
  }

  isHeld(): boolean {
    return this.held && this.task.delivery_status === "awaiting_balance";
  }

  /** Hands over a held result once the balance can pay for it. */
  release(): void {
    if (!this.isHeld()) return;
    if (this.account.platformBalance < priceOf(this.planInput.kind)) throw new HttpError(402, "积分不足，请购买积分");
    const now = isoNow();
    this.assistantMessage.content = answerText(this.planInput);
    this.task.updated_at = now;
    this.conversation.updated_at = now;
    this.deliver(now);
  }

  /** Asks the run to stop: it is marked at once and ends with run.cancelled shortly after. */
  cancel(): void {
    if (!this.isActive() || this.cancelPending) return;
    const now = isoNow();
    this.cancelPending = true;
    this.run.cancel_requested_at = now;
    this.run.updated_at = now;
    this.task.cancel_requested_at = now;
    this.task.status = "cancel_requested";
    this.task.updated_at = now;
    this.timer?.cancel();
    this.timer = null;
    const a = this.assistantMessage.id as number;
    // A run that never started still reports run.started first: the sequence always opens with it.
    const rest: PlannedEvent[] = [];
    if (this.events.length === 0) rest.push(this.plan[0]!);
    rest.push({
      type: "run.cancelled",
      payload: { assistant_message_id: a, terminal_reason: "user_cancelled" },
      pace: 1,
    });
    this.plan = [...this.plan.slice(0, this.nextIndex), ...rest];
    this.schedule(Math.min(this.eventDelayMs, 300));
  }

  private emit(type: string, payload: Json): void {
    const now = isoNow();
    const event: Json = {
      run_id: this.runId,
      seq: this.events.length + 1,
      created_at: now,
      type,
      payload,
    };
    this.events.push(event);
    this.apply(event, now);
    for (const listener of [...this.listeners]) listener.onEvent(event);
  }

  private apply(event: Json, now: string): void {
    const payload = event.payload as Json;
    const run = this.run;
    const task = this.task;
    const message = this.assistantMessage;
    run.last_event_seq = event.seq;
    run.updated_at = now;
    task.updated_at = now;
    this.conversation.updated_at = now;
    switch (event.type) {
      case "run.started":
        run.status = "running";
        run.started_at = now;
        if (task.status === "pending") task.status = "running";
        task.started_at = now;
        task.phase = "initializing";
        task.queued_ahead_count = null;
        task.attempt_count = 1;
        task.worker_id = "devservice-worker-1";
        break;
      case "status.updated":
        task.phase = payload.stage;
        task.latest_status_text = payload.message;
        if (payload.stage === "finalizing" && task.status === "running") task.status = "finalizing";
        break;
      case "progress.appended": {
        const thought = message.thought as Json | null;
        const previous = thought && typeof thought.content === "string" ? thought.content : "";
        message.thought = { content: previous ? `${previous}\n\n${payload.content}` : payload.content };
        if (payload.research_plan) {
          message.research_plan = payload.research_plan;
          task.plan_steps = planSteps(payload.research_plan as Json);
        }
        break;
      }
      case "content.delta":
        if (message.content === "") {
          message.created_at = event.created_at;
          task.first_token_at = now;
        }
        message.content = `${message.content as string}${payload.delta as string}`;
        break;
      case "tool.started":
        task.phase = "tool";
        break;
      case "tool.completed":
        break;
      case "run.completed":
        this.finish("completed", now);
        task.status = "succeeded";
        task.terminal_reason = "completed";
        task.phase = "completed";
        task.latest_status_text = null;
        if (this.held) task.delivery_status = "awaiting_balance";
        else this.deliver(now);
        break;
      case "run.failed":
        this.finish("failed", now);
        message.content = this.planInput.errorMessage ?? "";
        task.status = "failed";
        task.terminal_reason = payload.terminal_reason;
        task.error_message = this.planInput.errorMessage;
        task.phase = "error";
        if (task.delivery_status !== null) task.delivery_status = null;
        break;
      case "run.cancelled":
        this.finish("cancelled", now);
        if (message.content === "") message.content = "本次生成已手动结束。";
        if (message.thought === null) message.thought = { content: "生成已由用户手动结束。" };
        task.status = "cancelled";
        task.terminal_reason = "user_cancelled";
        task.phase = "cancelled";
        if (task.delivery_status !== null) task.delivery_status = null;
        break;
    }
  }

  private finish(status: string, now: string): void {
    this.run.status = status;
    this.run.finished_at = now;
    this.task.finished_at = now;
    this.task.worker_id = null;
    if (this.requestId) {
      const request = this.state.requests.get(this.requestId);
      if (request) {
        const decision = request.record.decision as Json | null;
        const offerPaper = status === "completed" && decision?.action === "research_then_paper";
        // A stop the user asked for ends the request cancelled, as the service does; only a failure carries an error.
        request.record.status = offerPaper
          ? "paper_confirmation"
          : status === "completed" || status === "cancelled"
            ? status
            : "failed";
        if (status === "failed") request.record.error = { message: "任务执行失败" };
        request.record.revision = (request.record.revision as number) + 1;
        request.record.updated_at = now;
      }
    }
  }

  /** A finished run is charged and, for research, hands over its report and follow-up actions. */
  private deliver(now: string): void {
    chargeRun(this.state, this.account, {
      conversationId: this.conversation.id,
      taskId: this.task.task_id as string,
      kind: this.planInput.kind,
      outputChars: (this.assistantMessage.content as string).length,
      now,
    });
    if (this.planInput.kind !== "research") return;
    this.task.delivery_status = "released";
    this.state.papers.get(this.conversation.id)?.addResearch(this.task.task_id as string);
    const report = new TextEncoder().encode(answerText(this.planInput));
    const file = this.state.keepFile("artifact", {
      ownerId: this.account.user.id,
      filename: "研究摘要.md",
      mimeType: "text/markdown; charset=utf-8",
      bytes: report,
      previewable: true,
      createdAt: now,
    });
    this.assistantMessage.artifacts = [artifactView(file, "markdown", "text/markdown")];
    this.assistantMessage.structured_result = {
      version: "v1",
      actions: [
        {
          kind: "send_user_message",
          id: "follow-up-sensitivity",
          label: "做敏感性分析",
          prompt: "请在排除缺失值后重复分析，作为敏感性分析。",
          source: "agent",
          safety_level: "normal",
        },
        {
          kind: "send_user_message",
          id: "follow-up-figure",
          label: "Draw a forest plot",
          prompt: "Please draw a forest plot of the subgroup effects.",
          source: "agent",
          safety_level: "normal",
        },
      ],
      render_hints: { action_group_label: "继续追问" },
      safety_notice: {
        code: "research_disclaimer",
        level: "info",
        title: "结果需复核",
        message: "示例结果仅供开发调试，请结合原始资料复核。",
      },
    };
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.timer?.cancel();
    this.timer = null;
    for (const listener of [...this.listeners]) listener.onDispose();
    this.listeners.clear();
  }
}

function planSteps(plan: Json): Json[] {
  const statusOf: Record<string, string> = {
    pending: "pending",
    active: "running",
    completed: "succeeded",
    incomplete: "failed",
    skipped: "cancelled",
  };
  return (plan.steps as Json[]).map((step, i) => ({
    number: i + 1,
    summary: step.title,
    status: statusOf[step.status as string] ?? "pending",
  }));
}
