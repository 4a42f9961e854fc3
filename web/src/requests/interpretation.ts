// Following the service's interpretation: the request state read on a conversation switch (and when a run
// starts or ends, or the paper project changes), and the reads every 2,000 ms while a request is being
// interpreted.
import { isTransientFailure } from "../api/retry";
import { readableErrorText } from "../lib/readableErrorText";
import { StaleGuard } from "../lib/storeBase";
import type { ScheduledWait } from "../runs/transport/timerScheduler";
import { messageOf, type FlowCore } from "./flowCore";
import type { ClarificationRequest } from "./requestFlowTypes";
import { isRequestRecord, REQUEST_UNREADABLE_TEXT } from "./requestRecord";
import type { RestoringInput } from "./restoringInput";
import type { Sending } from "./sending";

export const POLL_INTERVAL_MS = 2000;

export class Interpretation {
  private loadKey: string | null = null;
  private pollKey: string | null = null;
  private pollWait: ScheduledWait | null = null;
  private readonly pollChains = new StaleGuard();
  /** The read of the latest poll, so that at most one is out at a time, even across chains. */
  private pollRead: Promise<unknown> | null = null;

  constructor(
    private readonly core: FlowCore,
    private readonly sending: Sending,
    private readonly questions: RestoringInput,
  ) {}

  /** Loads on a switch, a run's start or end and a new paper project; polls while the request is interpreted. */
  follow(busy: boolean): void {
    const core = this.core;
    const active = core.activeId();
    const projectId = core.paperWorkspace()?.project?.project_id ?? null;
    const loadKey = `${active}|${core.hasActivity()}|${projectId}`;
    if (loadKey !== this.loadKey) {
      const switched = this.loadKey === null || this.loadKey.split("|")[0] !== String(active);
      this.loadKey = loadKey;
      if (switched) this.stopPoll();
      void this.loadRequestState();
    }

    const current = core.currentRequest();
    const pollKey =
      current && current.status === "interpreting" && !busy
        ? `${current.conversation_id}|${current.request_id}|${current.revision}`
        : null;
    if (pollKey !== this.pollKey) {
      this.stopPoll();
      this.pollKey = pollKey;
      if (current && pollKey) void this.pollInterpretingRequest(current);
    }
  }

  /** Runs on a conversation switch, when a run starts or ends, and when the paper project changes. */
  async loadRequestState(): Promise<void> {
    const core = this.core;
    if (core.disposed) return;
    const conversationId = core.activeId();
    const token = core.loads.begin();
    const generation = core.state.generation;
    const unconfirmed = conversationId === null ? undefined : core.state.unconfirmed.get(conversationId);
    if (unconfirmed) {
      core.publish({
        tracked: { conversationId, requestId: unconfirmed.requestId },
        errorText: unconfirmed.error === null ? null : messageOf(unconfirmed.error),
      });
      return;
    }
    const held = core.state.held;
    if (held && held.conversation_id !== conversationId) core.publish({ errorText: null, regenerationTarget: null });
    if (conversationId === null) return;
    // The running operation adopts its own results; a load answered after it ends would wipe them.
    // Back in a conversation whose operation still runs (its run streams), show that operation's request.
    if (core.state.inFlight.has(conversationId)) {
      const own = core.operationRecords.get(conversationId);
      if (own && core.state.held !== own)
        core.publish({
          held: own,
          tracked: { conversationId, requestId: own.request_id },
          requestLoadedConversationId: conversationId,
        });
      return;
    }

    const tracked = core.state.tracked;
    const askedId = tracked && tracked.conversationId === conversationId ? tracked.requestId : null;
    // A running operation adopts its own results; a load in between must not wipe its error.
    const current = () =>
      !core.disposed &&
      core.loads.isCurrent(token) &&
      core.state.generation === generation &&
      core.activeId() === conversationId &&
      !core.state.inFlight.has(conversationId);
    try {
      const answer =
        askedId !== null
          ? await core.ports.requests.get(conversationId, askedId)
          : await core.ports.requests.latest(conversationId);
      if (!current()) return;
      if (answer !== null && !isRequestRecord(answer)) throw new Error(REQUEST_UNREADABLE_TEXT);
      const now = core.state.tracked;
      const ownTracked = now && now.conversationId === conversationId ? now : null;
      if (ownTracked && ownTracked.requestId !== null && answer?.request_id !== ownTracked.requestId) return;
      if (!ownTracked || ownTracked.requestId === null) {
        core.publish({ tracked: { conversationId, requestId: answer?.request_id ?? null } });
      }
      const held = core.state.held;
      // Nothing changed on the service: keep what the last operation said about it (a failed send's error).
      const unchanged =
        answer !== null &&
        held !== null &&
        held.request_id === answer.request_id &&
        held.revision === answer.revision &&
        held.status === answer.status;
      if (!unchanged) core.adoptRequest(answer);
      core.publish({ requestLoadedConversationId: conversationId });
    } catch (error) {
      if (!current()) return;
      const now = core.state.tracked;
      const stillAsked = !now || now.conversationId !== conversationId || now.requestId === askedId;
      if (stillAsked && !core.state.unconfirmed.has(conversationId)) {
        const errorText = String(error);
        core.publish({ errorText, readFailure: { errorText, message: readableErrorText(error, messageOf(error)) } });
      }
    }
  }

  stopPoll(): void {
    this.pollChains.begin();
    this.pollWait?.cancel();
    this.pollWait = null;
    this.pollKey = null;
  }

  private async pollInterpretingRequest(request: ClarificationRequest): Promise<void> {
    const core = this.core;
    const chain = this.pollChains.token;
    const { conversation_id: conversationId, request_id: requestId } = request;
    const stopped = () => core.disposed || !this.pollChains.isCurrent(chain) || core.activeId() !== conversationId;
    for (;;) {
      const wait = core.ports.scheduler.wait(POLL_INTERVAL_MS);
      this.pollWait = wait;
      await wait.completed;
      if (stopped()) return;
      // The chain that sent the earlier read handles its outcome; this one only waits for it to end.
      if (this.pollRead) await Promise.allSettled([this.pollRead]);
      if (stopped()) return;
      let answer: ClarificationRequest;
      try {
        const read = core.ports.requests.get(conversationId, requestId);
        this.pollRead = read;
        answer = await read;
      } catch (error) {
        if (stopped()) return;
        // A passing fault must not leave the request interpreting for good.
        if (isTransientFailure(error) || typeof error === "string") {
          core.publish({ errorText: messageOf(error) });
          continue;
        }
        this.questions.abandon(request, error);
        return;
      } finally {
        this.pollRead = null;
      }
      if (stopped()) return;
      if (!isRequestRecord(answer)) {
        core.publish({ errorText: REQUEST_UNREADABLE_TEXT });
        return;
      }
      core.adoptRequest(answer);
      if (answer.status === "ready") {
        if (core.state.held === answer) void core.runOperation((op) => this.sending.executeReadyRequest(op, answer));
        return;
      }
      if (answer.status !== "interpreting" || stopped()) return;
    }
  }
}
