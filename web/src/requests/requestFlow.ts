// The clarification-request flow of one mounted chat workspace: every send becomes a request on the
// service that is prepared, polled, answered, confirmed or cancelled, and only then executed.
import { ApiError } from "../api/apiError";
import { RequestAcceptanceError } from "../api/clients/requestClient";
import type { SelectedSkill } from "../api/contracts/skills";
import type { SelectedTemplate } from "../api/contracts/selectedTemplate";
import { isTransientFailure } from "../api/retry";
import { StaleGuard, StoreBase } from "../lib/storeBase";
import type { ScheduledWait } from "../runs/transport/timerScheduler";
import { UPDATE_BLOCKER_TEXTS } from "../updates/updateBlockerTexts";
import {
  INITIAL_REQUEST_FLOW_STATE,
  type ClarificationRequest,
  type FlowDraft,
  type FlowPaperTemplate,
  type RequestFlowPorts,
  type RequestFlowState,
  type RequestInput,
} from "./requestFlowTypes";
import { isRequestRecord, REQUEST_FAILED_TEXT, REQUEST_UNREADABLE_TEXT } from "./requestRecord";

export const POLL_INTERVAL_MS = 2000;

export const REGENERATION_TEXTS = Object.freeze({
  running: "当前任务仍在运行，请结束后再重新生成。",
  noTask: "当前回复没有可重新生成的任务",
  noPrompt: "未找到原始提示词，无法重新生成",
  noRecordedChapters: "历史任务没有保存原选章记录，无法安全重新生成。请在论文章节中选择范围。",
  noSavedSections: "原任务未保存已选章节，不能代替你重新选择。请在论文章节中指定范围。",
});

export const CHAPTER_WRITING_NOT_ACCEPTED_TEXT = "章节写作尚未受理，请重试或同步请求状态。";

/** The content of a chapters-view research choice. */
export function researchRequestContent(topic: string, title: string): string {
  return `围绕“${topic}”研究${title}，根据研究结果撰写对应章节，保留其他章节。`;
}

/** Statuses after which a request never fails before its task. */
const SETTLED_STATUSES: ReadonlySet<string> = new Set(["completed", "cancelled", "failed", "dispatched"]);

export const QUESTION_TEMPLATE_LOST_TEXT = "原问题选择的论文模板已不可用，请重新选择。";
export const QUESTION_CHAPTERS_LOST_TEXT = "原问题选择的章节未能恢复，请在论文章节中重新选择。";

/**
 * The question of a request as the service stored it, for when the composer's own copy is gone (the
 * program was restarted). What cannot be rebuilt is named, so the user knows to pick it again.
 */
function questionOfRequest(
  request: ClarificationRequest,
  templates: readonly FlowPaperTemplate[],
): { question: FlowDraft; lost: string[] } {
  const input = request.input;
  const intent = input.task_intent;
  const lost: string[] = [];
  const templateId = input.template_id;
  let paper: FlowDraft["paper"] = null;
  if (templateId !== undefined && templateId !== null) {
    const template = templates.find((item) => item.template_id === templateId);
    if (template) {
      const material = input.reference_material;
      paper = { template, referenceMaterial: typeof material === "string" ? material : "" };
    } else lost.push(QUESTION_TEMPLATE_LOST_TEXT);
  }
  if (Array.isArray(input.section_keys) && input.section_keys.length > 0) lost.push(QUESTION_CHAPTERS_LOST_TEXT);
  const skills = Array.isArray(request.selected_skills) ? request.selected_skills : [];
  return {
    question: {
      conversationId: request.conversation_id,
      revision: 0,
      content: typeof input.content === "string" ? input.content : "",
      attachments: Array.isArray(input.attachments) ? input.attachments.map((attachment) => ({ ...attachment })) : [],
      selectedSkills: skills.map(({ code, name, version }) => ({ code, name, version })),
      paper,
      ...((intent === "research" || intent === "image_generation") && { taskIntent: intent }),
    },
    lost,
  };
}

interface Operation {
  conversationId: number | null;
  readonly conversations: (number | null)[];
  readonly generation: number;
  release(): void;
  adoptConversation(conversationId: number): void;
}

type ExtraInput = Partial<Omit<RequestInput, "content" | "attachments" | "skill_codes">>;

function messageOf(error: unknown): string {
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

function recordedTemplate(template: { template_id: number; name: string } | null | undefined): SelectedTemplate | null {
  return template
    ? { status: "recorded", source: "request", template_id: template.template_id, name: template.name }
    : null;
}

export class RequestFlow extends StoreBase<RequestFlowState> {
  private readonly ports: RequestFlowPorts;
  private unsubscribers: (() => void)[] = [];
  private disposed = false;
  private syncing = false;
  private syncAgain = false;
  private loadKey: string | null = null;
  private readonly loads = new StaleGuard();
  private pollKey: string | null = null;
  private pollWait: ScheduledWait | null = null;
  private readonly pollChains = new StaleGuard();
  /** The request whose paper was last created on its own, so a re-read does not create it twice. */
  private autoCreateMarker: string | null = null;
  private pollRead: Promise<unknown> | null = null;
  /** The request each running operation last adopted, to show again when the user comes back to it. */
  private readonly operationRecords = new Map<number, ClarificationRequest>();
  /** Per conversation, the end of its request operation in flight. */
  private readonly settling = new Map<number | null, Promise<void>>();
  /** A sent request whose re-read failed: read it again once no operation holds the conversation. */
  private reloadAfterOperation = false;
  /** Questions sent from the composer, by request id, until their request settles. */
  private readonly sentQuestions = new Map<string, FlowDraft>();

  constructor(ports: RequestFlowPorts) {
    super(INITIAL_REQUEST_FLOW_STATE);
    this.ports = ports;
  }

  private get state(): RequestFlowState {
    return this.snapshot;
  }

  /** Follows the conversation and paper stores until `dispose`. */
  start(): void {
    if (this.disposed || this.unsubscribers.length > 0) return;
    const follow = () => this.sync();
    this.unsubscribers.push(this.ports.conversations.subscribe(follow));
    this.unsubscribers.push(this.ports.paper.subscribe(follow));
    this.sync();
  }

  /** The workspace is gone: stop polling and drop every late result. */
  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    for (const unsubscribe of this.unsubscribers) unsubscribe();
    this.unsubscribers = [];
    this.stopPoll();
    this.closeListeners();
  }

  // ---- reading the other stores -------------------------------------------------------------------

  private activeId(): number | null {
    return this.ports.conversations.getSnapshot().activeConversationId;
  }

  private hasActivity(): boolean {
    const snapshot = this.ports.conversations.getSnapshot();
    return (
      snapshot.activeConversationId !== null && snapshot.activityByConversationId.has(snapshot.activeConversationId)
    );
  }

  private paperWorkspace() {
    return this.ports.paper.getSnapshot().workspace;
  }

  private paperWorkActive(): boolean {
    return this.ports.paper.isWorkActive();
  }

  private hasProject(): boolean {
    return Boolean(this.paperWorkspace()?.project);
  }

  private isBusy(): boolean {
    const busy = this.state.busyConversationId;
    return busy !== undefined && busy === this.activeId();
  }

  /** The held request while it belongs to the active conversation. */
  currentRequest(): ClarificationRequest | null {
    const held = this.state.held;
    return held && held.conversation_id === this.activeId() ? held : null;
  }

  private async freshContext(): Promise<Record<string, unknown> | null> {
    return (await this.ports.paper.freshContext()) ?? null;
  }

  private refreshPaper(): void {
    void this.ports.paper.refresh().catch(() => {});
  }

  // ---- state --------------------------------------------------------------------------------------

  protected override publish(changes: Partial<RequestFlowState>): void {
    if (this.disposed) return;
    super.publish(changes);
    this.sync();
  }

  private dropEchoOf(conversationId: number | null): Partial<RequestFlowState> {
    const echo = this.state.pendingEcho;
    return echo && echo.conversationId === conversationId ? { pendingEcho: null } : {};
  }

  private setUnconfirmed(
    conversationId: number,
    send: RequestFlowState["unconfirmed"] extends ReadonlyMap<number, infer S> ? S | null : never,
  ) {
    const unconfirmed = new Map(this.state.unconfirmed);
    if (send) unconfirmed.set(conversationId, send);
    else unconfirmed.delete(conversationId);
    return unconfirmed;
  }

  /** Reacts to the other stores: loads on a switch, polls, creates papers, drops the rejected-paper note. */
  private sync(): void {
    if (this.disposed) return;
    if (this.syncing) {
      this.syncAgain = true;
      return;
    }
    this.syncing = true;
    try {
      do {
        this.syncAgain = false;
        this.syncOnce();
      } while (this.syncAgain && !this.disposed);
    } finally {
      this.syncing = false;
    }
  }

  private syncOnce(): void {
    const active = this.activeId();
    const projectId = this.paperWorkspace()?.project?.project_id ?? null;
    const loadKey = `${active}|${this.hasActivity()}|${projectId}`;
    if (loadKey !== this.loadKey) {
      const switched = this.loadKey === null || this.loadKey.split("|")[0] !== String(active);
      this.loadKey = loadKey;
      if (switched) this.stopPoll();
      void this.loadRequestState();
    }

    const current = this.currentRequest();
    const busy = this.isBusy();
    const pollKey =
      current && current.status === "interpreting" && !busy
        ? `${current.conversation_id}|${current.request_id}|${current.revision}`
        : null;
    if (pollKey !== this.pollKey) {
      this.stopPoll();
      this.pollKey = pollKey;
      if (current && pollKey) void this.pollInterpretingRequest(current);
    }

    if (
      current &&
      current.status === "paper_confirmation" &&
      current.input?.template_id !== undefined &&
      current.input?.template_id !== null &&
      !this.hasProject() &&
      !busy &&
      this.autoCreateMarker !== current.request_id
    ) {
      this.autoCreateMarker = current.request_id;
      void this.runRequestOperation((op) => this.createPaper(op, current)).catch(() => {});
    }

    const note = this.state.rejectedPaperNote;
    if (note) {
      const jobId = this.paperWorkspace()?.latest_auto_draft_job?.job_id ?? null;
      if (jobId !== note.jobId || (note.active && !this.paperWorkActive())) {
        this.publish({
          rejectedPaperNote: null,
          ...(this.state.errorText === note.message && { errorText: null }),
        });
      }
    }
  }

  // ---- the operation frame ------------------------------------------------------------------------

  /** Runs one request operation; rejects only when an update installation refuses it. */
  private async runRequestOperation(body: (op: Operation) => Promise<void>): Promise<void> {
    if (this.disposed) return;
    const conversationId = this.activeId();
    if (this.state.inFlight.has(conversationId)) return;
    let settled = () => {};
    this.settling.set(
      conversationId,
      new Promise<void>((resolve) => {
        settled = resolve;
      }),
    );
    const release = once(
      this.ports.beginLocalOperation?.(UPDATE_BLOCKER_TEXTS.conversationRequestSubmitting) ?? (() => {}),
    );
    const generation = this.state.generation + 1;
    const op: Operation = {
      conversationId,
      conversations: [conversationId],
      generation,
      release,
      adoptConversation: (id) => {
        // A load the new conversation started before this point would answer over the operation's results.
        this.loads.begin();
        op.conversationId = id;
        op.conversations.push(id);
        const inFlight = new Set(this.state.inFlight).add(id);
        this.publish({ inFlight, ...(this.state.generation === generation && { busyConversationId: id }) });
      },
    };
    this.publish({
      inFlight: new Set(this.state.inFlight).add(conversationId),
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
      const inFlight = new Set(this.state.inFlight);
      for (const id of op.conversations) {
        inFlight.delete(id);
        if (id !== null) this.operationRecords.delete(id);
      }
      this.publish({ inFlight, ...(this.state.generation === generation && { busyConversationId: undefined }) });
      this.settling.delete(conversationId);
      settled();
      if (this.reloadAfterOperation) {
        this.reloadAfterOperation = false;
        void this.loadRequestState();
      }
    }
  }

  // ---- adopting and loading -----------------------------------------------------------------------

  private adoptRequest(record: ClarificationRequest | null): void {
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
    if (record) this.settleSentQuestion(record);
  }

  /**
   * A composer question whose request failed before it became a task is not in the conversation: it goes
   * back into the composer. Once the request has a task, or ends otherwise, the question is on record.
   */
  private settleSentQuestion(record: ClarificationRequest): void {
    const question = this.sentQuestions.get(record.request_id);
    if (!question) return;
    const hasTask = typeof record.task_id === "string" && record.task_id !== "";
    if (record.status === "failed" && !hasTask) this.restoreQuestion(record.conversation_id, question);
    if (hasTask || SETTLED_STATUSES.has(record.status)) this.sentQuestions.delete(record.request_id);
  }

  private restoreQuestion(conversationId: number, question: FlowDraft): void {
    this.ports.drafts.dispatch({ type: "restore-question", conversationId, draft: question });
  }

  /**
   * The request being interpreted can no longer be read (gone, or not ours): stop waiting for it, say
   * why, and give the question back so the conversation can go on.
   */
  private abandonInterpreting(request: ClarificationRequest, error: unknown): void {
    const tracked = this.state.tracked;
    const held = this.state.held;
    const sent = this.sentQuestions.get(request.request_id);
    const rebuilt = sent
      ? { question: sent, lost: [] }
      : questionOfRequest(request, this.ports.paper.getSnapshot().options?.templates ?? []);
    this.sentQuestions.delete(request.request_id);
    this.publish({
      errorText: [messageOf(error), ...rebuilt.lost].join(" "),
      ...(held?.request_id === request.request_id && { held: null }),
      ...(tracked?.requestId === request.request_id && { tracked: null }),
      ...this.dropEchoOf(request.conversation_id),
    });
    this.restoreQuestion(request.conversation_id, rebuilt.question);
  }

  /** Runs on a conversation switch, when a run starts or ends, and when the paper project changes. */
  async loadRequestState(): Promise<void> {
    if (this.disposed) return;
    const conversationId = this.activeId();
    const token = this.loads.begin();
    const generation = this.state.generation;
    const unconfirmed = conversationId === null ? undefined : this.state.unconfirmed.get(conversationId);
    if (unconfirmed) {
      this.publish({
        tracked: { conversationId, requestId: unconfirmed.requestId },
        errorText: unconfirmed.error === null ? null : messageOf(unconfirmed.error),
      });
      return;
    }
    const held = this.state.held;
    if (held && held.conversation_id !== conversationId) this.publish({ errorText: null, regenerationTarget: null });
    if (conversationId === null) return;
    // The running operation adopts its own results; a load answered after it ends would wipe them.
    // Back in a conversation whose operation still runs (its run streams), show that operation's request.
    if (this.state.inFlight.has(conversationId)) {
      const own = this.operationRecords.get(conversationId);
      if (own && this.state.held !== own)
        this.publish({
          held: own,
          tracked: { conversationId, requestId: own.request_id },
          requestLoadedConversationId: conversationId,
        });
      return;
    }

    const tracked = this.state.tracked;
    const askedId = tracked && tracked.conversationId === conversationId ? tracked.requestId : null;
    // A running operation adopts its own results; a load in between must not wipe its error.
    const current = () =>
      !this.disposed &&
      this.loads.isCurrent(token) &&
      this.state.generation === generation &&
      this.activeId() === conversationId &&
      !this.state.inFlight.has(conversationId);
    try {
      const answer =
        askedId !== null
          ? await this.ports.requests.get(conversationId, askedId)
          : await this.ports.requests.latest(conversationId);
      if (!current()) return;
      if (answer !== null && !isRequestRecord(answer)) throw new Error(REQUEST_UNREADABLE_TEXT);
      const now = this.state.tracked;
      const ownTracked = now && now.conversationId === conversationId ? now : null;
      if (ownTracked && ownTracked.requestId !== null && answer?.request_id !== ownTracked.requestId) return;
      if (!ownTracked || ownTracked.requestId === null) {
        this.publish({ tracked: { conversationId, requestId: answer?.request_id ?? null } });
      }
      const held = this.state.held;
      // Nothing changed on the service: keep what the last operation said about it (a failed send's error).
      const unchanged =
        answer !== null &&
        held !== null &&
        held.request_id === answer.request_id &&
        held.revision === answer.revision &&
        held.status === answer.status;
      if (!unchanged) this.adoptRequest(answer);
      this.publish({ requestLoadedConversationId: conversationId });
    } catch (error) {
      if (!current()) return;
      const now = this.state.tracked;
      const stillAsked = !now || now.conversationId !== conversationId || now.requestId === askedId;
      if (stillAsked && !this.state.unconfirmed.has(conversationId)) this.publish({ errorText: String(error) });
    }
  }

  // ---- polling ------------------------------------------------------------------------------------

  private stopPoll(): void {
    this.pollChains.begin();
    this.pollWait?.cancel();
    this.pollWait = null;
    this.pollKey = null;
  }

  private async pollInterpretingRequest(request: ClarificationRequest): Promise<void> {
    const chain = this.pollChains.token;
    const { conversation_id: conversationId, request_id: requestId } = request;
    const stopped = () => this.disposed || !this.pollChains.isCurrent(chain) || this.activeId() !== conversationId;
    for (;;) {
      const wait = this.ports.scheduler.wait(POLL_INTERVAL_MS);
      this.pollWait = wait;
      await wait.completed;
      if (stopped()) return;
      // At most one read is out at a time, even across chains.
      if (this.pollRead) await this.pollRead.catch(() => {});
      if (stopped()) return;
      let answer: ClarificationRequest;
      try {
        const read = this.ports.requests.get(conversationId, requestId);
        this.pollRead = read;
        answer = await read;
      } catch (error) {
        if (stopped()) return;
        // A passing fault must not leave the request interpreting for good.
        if (isTransientFailure(error) || typeof error === "string") {
          this.publish({ errorText: messageOf(error) });
          continue;
        }
        this.abandonInterpreting(request, error);
        return;
      } finally {
        this.pollRead = null;
      }
      if (stopped()) return;
      if (!isRequestRecord(answer)) {
        this.publish({ errorText: REQUEST_UNREADABLE_TEXT });
        return;
      }
      this.adoptRequest(answer);
      if (answer.status === "ready") {
        if (this.state.held === answer) {
          void this.runRequestOperation((op) => this.executeReadyRequest(op, answer)).catch(() => {});
        }
        return;
      }
      if (answer.status !== "interpreting" || stopped()) return;
    }
  }

  // ---- preparing ----------------------------------------------------------------------------------

  private async prepareTracked(
    conversationId: number,
    input: RequestInput,
    requestKey: string,
    restoredRevision: number | null,
  ): Promise<ClarificationRequest> {
    const kept = this.state.unconfirmed.get(conversationId)?.error ?? null;
    this.publish({
      unconfirmed: this.setUnconfirmed(conversationId, { requestId: requestKey, input, error: kept, restoredRevision }),
      tracked: { conversationId, requestId: requestKey },
    });
    let record: ClarificationRequest;
    try {
      record = await this.ports.requests.prepare(conversationId, input, requestKey);
      if (!isRequestRecord(record)) throw new Error(REQUEST_UNREADABLE_TEXT);
    } catch (error) {
      if (error instanceof RequestAcceptanceError && error.acceptance === "rejected") {
        const tracked = this.state.tracked;
        this.publish({
          unconfirmed: this.setUnconfirmed(conversationId, null),
          ...(tracked?.requestId === requestKey && { tracked: null }),
        });
        throw error;
      }
      const first = this.state.unconfirmed.get(conversationId)?.error ?? error;
      this.publish({
        unconfirmed: this.setUnconfirmed(conversationId, {
          requestId: requestKey,
          input,
          error: first,
          restoredRevision,
        }),
      });
      throw first;
    }
    this.publish({ unconfirmed: this.setUnconfirmed(conversationId, null) });
    return record;
  }

  private sendGuardsHold(): boolean {
    return this.hasActivity() || this.ports.uploads.isBlocked() || this.isBusy() || this.paperWorkActive();
  }

  private hasUnconfirmedSend(): boolean {
    const active = this.activeId();
    return active !== null && this.state.unconfirmed.has(active);
  }

  /** The composer's send. */
  async submitDraftRequest(): Promise<void> {
    if (this.disposed || this.sendGuardsHold()) return;
    if (this.hasUnconfirmedSend()) return this.resumeUnconfirmedRequest();
    const drafts = this.ports.drafts;
    const first = drafts.current();
    if (first.content.trim() === "" && first.attachments.length === 0) return;
    this.publish({ regenerationTarget: null, submissionCounter: this.state.submissionCounter + 1 });
    await this.runRequestOperation(async (op) => {
      const draft: FlowDraft = drafts.current();
      let expected = draft.revision + 1;
      let draftConversation = draft.conversationId;
      drafts.beginSubmission();
      drafts.dispatch({ type: "clear" });
      const restore = () =>
        drafts.dispatch({
          type: "restore-submission",
          conversationId: draftConversation,
          expectedRevision: expected,
          draft,
        });
      let record: ClarificationRequest | null;
      try {
        let conversationId = op.conversationId;
        if (conversationId === null) {
          conversationId = await this.ports.conversations.createConversation({ source: "clinical", schoolName: null });
          op.adoptConversation(conversationId);
          drafts.dispatch({ type: "bind-submission", conversationId, expectedRevision: expected });
          draftConversation = conversationId;
          expected += 1;
        }
        this.publish({
          pendingEcho: {
            conversationId,
            content: draft.content,
            selectedSkills: draft.selectedSkills,
            selectedTemplate: recordedTemplate(draft.paper?.template),
          },
          held: null,
          ...(this.state.generation === op.generation && { busyConversationId: conversationId }),
          summaryOpen: true,
        });
        const context = op.conversations[0] === null ? null : await this.freshContext();
        if (this.paperWorkActive()) {
          restore();
          drafts.endSubmission(false);
          this.publish(this.dropEchoOf(conversationId));
          return;
        }
        const requestKey = this.ports.newRequestKey();
        this.publish({ tracked: { conversationId, requestId: requestKey } });
        const input: RequestInput = {
          content: draft.content,
          attachments: draft.attachments.map((attachment) => ({ ...attachment })),
          skill_codes: draft.selectedSkills.map((skill) => skill.code),
          ...(draft.taskIntent && { task_intent: draft.taskIntent }),
          ...(draft.paper && {
            template_id: draft.paper.template.template_id,
            reference_material: draft.paper.referenceMaterial,
          }),
          ...(draft.chapter && { section_keys: draft.chapter.sectionKeys, chapter_action: draft.chapter.action }),
          ...(context && { paper_context: context }),
        };
        record = await this.prepareTracked(conversationId, input, requestKey, expected + 1);
      } catch (error) {
        restore();
        drafts.endSubmission(false);
        throw error;
      }
      if (!record) return;
      // From here the service holds the question; it comes back only if the request fails before its task.
      if (record.status === "failed") restore();
      else this.sentQuestions.set(record.request_id, draft);
      drafts.endSubmission(record.status !== "failed");
      this.adoptRequest(record);
      this.publish(this.dropEchoOf(record.conversation_id));
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    }).catch(() => {});
  }

  /** A send while the active conversation holds an unconfirmed prepare: the same key, the same input. */
  async resumeUnconfirmedRequest(): Promise<void> {
    const active = this.activeId();
    const tracked = this.state.tracked;
    if (this.disposed || active === null || !tracked || tracked.conversationId !== active || tracked.requestId === null)
      return;
    const requestId = tracked.requestId;
    await this.runRequestOperation(async (op) => {
      const send = this.state.unconfirmed.get(active);
      const record = send
        ? await this.prepareTracked(active, send.input, send.requestId, send.restoredRevision)
        : await this.ports.requests.get(active, requestId);
      if (send?.restoredRevision != null && record.status !== "failed") {
        const restored = this.ports.drafts.current();
        if (restored.conversationId === active && restored.revision === send.restoredRevision)
          this.sentQuestions.set(record.request_id, restored);
        this.ports.drafts.dispatch({
          type: "clear-submission",
          conversationId: active,
          expectedRevision: send.restoredRevision,
        });
      }
      this.adoptRequest(record);
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    }).catch(() => {});
  }

  /** A request built from something other than the draft: regeneration, paper setup, chapter research. */
  submitDerivedRequest(
    content: string,
    attachments: RequestInput["attachments"] = [],
    skills: SelectedSkill[] = [],
    extra: ExtraInput = {},
  ): Promise<void> {
    return this.derivedRequest(content, attachments, skills, extra).catch(() => {});
  }

  private async derivedRequest(
    content: string,
    attachments: RequestInput["attachments"],
    skills: SelectedSkill[],
    extra: ExtraInput,
  ): Promise<void> {
    const conversationId = this.activeId();
    if (this.disposed || conversationId === null || this.sendGuardsHold()) return;
    if (this.hasUnconfirmedSend()) return this.resumeUnconfirmedRequest();
    const regenerating = extra.retry_of_task_id !== undefined;
    if (!regenerating) this.publish({ regenerationTarget: null });
    await this.runRequestOperation(async (op) => {
      const context = await this.freshContext();
      if (this.activeId() !== conversationId) return;
      if (this.paperWorkActive()) {
        this.openPaperPanel();
        return;
      }
      if (!regenerating) {
        const template = this.ports.paper
          .getSnapshot()
          .options?.templates.find((item) => item.template_id === extra.template_id);
        this.publish({
          pendingEcho: {
            conversationId,
            content,
            selectedSkills: skills,
            selectedTemplate: recordedTemplate(template),
          },
        });
      }
      const requestKey = this.ports.newRequestKey();
      this.publish({ held: null, summaryOpen: true, tracked: { conversationId, requestId: requestKey } });
      const input: RequestInput = {
        content,
        attachments,
        skill_codes: skills.map((skill) => skill.code),
        ...extra,
        ...(context && { paper_context: context }),
      };
      const record = await this.prepareTracked(conversationId, input, requestKey, null);
      this.publish(this.dropEchoOf(conversationId));
      this.adoptRequest(record);
      if (Object.keys(extra).length > 0 && this.activeId() === conversationId) this.setPaperSetupOpen(false);
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    });
  }

  // ---- executing ----------------------------------------------------------------------------------

  private async executeReadyRequest(op: Operation, request: ClarificationRequest): Promise<void> {
    const conversationId = request.conversation_id;
    if (request.status !== "ready" || conversationId !== this.activeId()) return;
    const action = request.decision?.action;
    if (action === "paper_create") {
      const input = request.input ?? {};
      if (input.template_id === undefined && input.chapter_action === undefined && !this.hasProject()) {
        this.setPaperSetupOpen(true);
        return;
      }
      await this.createPaper(op, request);
      return;
    }
    if (action === "paper_continue") {
      const answer = await this.ports.requests.continuePaper(request);
      this.adoptRequest(answer);
      if (this.activeId() === conversationId) {
        void this.ports.conversations.selectConversation(conversationId).catch(() => {});
        this.refreshPaper();
      }
      return;
    }
    const messages = this.ports.conversations.getSnapshot().activeConversation?.messages ?? [];
    this.publish({
      executionWatch: {
        requestId: request.request_id,
        conversationId,
        priorMessageIds: messages.map((message) => message.id),
      },
    });
    try {
      await this.ports.conversations.sendMessage({
        target: { type: "existing", conversationId },
        content: request.input.content,
        attachments: request.input.attachments ?? [],
        requestId: request.request_id,
        selectedSkills: Array.isArray(request.selected_skills) ? request.selected_skills : [],
        selectedTemplate: request.selected_template ?? null,
        onAccepted: () => op.release(),
      });
    } catch (error) {
      await this.adoptAfterFailedSend(conversationId, request, error);
      return;
    }
    let fresh: ClarificationRequest;
    try {
      fresh = await this.ports.requests.get(conversationId, request.request_id);
    } catch {
      // The message went through: a failed re-read is no result of this submission. The request is
      // read again once the operation has ended.
      this.reloadAfterOperation = true;
      return;
    }
    this.adoptRequest(fresh);
    if (this.state.executionWatch?.requestId === request.request_id) this.publish({ executionWatch: null });
    if (this.activeId() === conversationId) this.refreshPaper();
  }

  /**
   * A reply that broke off before the page learnt its run (a malformed stream, say) fails the send, yet
   * the service may have taken the message. When the request has moved on from `ready`, show it and the
   * conversation as the service has them; offering 继续执行 would only be refused. Otherwise the send's
   * failure stands.
   */
  private async adoptAfterFailedSend(
    conversationId: number,
    request: ClarificationRequest,
    failure: unknown,
  ): Promise<void> {
    let fresh: ClarificationRequest;
    try {
      fresh = await this.ports.requests.get(conversationId, request.request_id);
    } catch {
      throw failure;
    }
    if (fresh.status === "ready" || fresh.revision <= request.revision) throw failure;
    this.adoptRequest(fresh);
    if (this.activeId() === conversationId) {
      await this.ports.conversations.selectConversation(conversationId).catch(() => {});
      this.refreshPaper();
    }
  }

  private async createPaper(
    _op: Operation,
    request: ClarificationRequest,
    templateId?: number,
    topic?: string,
    sectionKeys?: string[],
  ): Promise<void> {
    const answer = await this.ports.requests.createPaper(request, templateId, topic, sectionKeys);
    const conversationId = answer.conversation_id;
    if (
      answer.status === "waiting" &&
      answer.chapter_selection &&
      answer.chapter_selection.selected_section_keys === null
    ) {
      // The service asks which chapters to write; the card takes over from here.
      this.adoptRequest(answer);
      if (this.activeId() === conversationId) this.setPaperSetupOpen(false);
      return;
    }
    if (answer.status !== "completed") throw new Error(CHAPTER_WRITING_NOT_ACCEPTED_TEXT);
    this.adoptRequest(answer);
    if (this.activeId() !== conversationId) return;
    await this.ports.conversations.selectConversation(conversationId).catch(() => {});
    await this.ports.paper.refresh().catch(() => {});
    if (this.activeId() !== conversationId) return;
    this.setPaperSetupOpen(false);
    this.openPaperPanel();
  }

  // ---- card operations ----------------------------------------------------------------------------

  answerRequest(answer: string): Promise<void> {
    const request = this.currentRequest();
    if (!request) return Promise.resolve();
    return this.runRequestOperation(async (op) => {
      this.publish({ tracked: { conversationId: request.conversation_id, requestId: request.request_id } });
      const record = await this.ports.requests.answer(request, answer);
      this.adoptRequest(record);
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    }).catch(() => {});
  }

  continueRequest(): Promise<void> {
    const request = this.currentRequest();
    if (!request) return Promise.resolve();
    return this.runRequestOperation((op) => this.executeReadyRequest(op, request)).catch(() => {});
  }

  cancelRequest(): Promise<void> {
    const request = this.currentRequest();
    if (!request) {
      this.publish({ errorText: null, pendingEcho: null });
      return Promise.resolve();
    }
    return this.runRequestOperation(async () => {
      this.adoptRequest(await this.ports.requests.cancel(request));
    }).catch(() => {});
  }

  choosePaperTemplate(): Promise<void> {
    const request = this.currentRequest();
    if (request?.input?.template_id === undefined || request.input.template_id === null) {
      this.setPaperSetupOpen(true);
      return Promise.resolve();
    }
    return this.runRequestOperation((op) => this.createPaper(op, request)).catch(() => {});
  }

  /** The paper setup dialog's submission for a prepared request. */
  createPaperFromRequest(request: ClarificationRequest, templateId?: number, topic?: string): Promise<void> {
    return this.runRequestOperation((op) => this.createPaper(op, request, templateId, topic)).catch(() => {});
  }

  submitChapterSelection(sectionKeys: string[]): Promise<void> {
    const request = this.currentRequest();
    if (!request) return Promise.resolve();
    return this.runRequestOperation(async (op) => {
      const record = await this.ports.requests.selectChapters(request, sectionKeys);
      this.adoptRequest(record);
      if (record.status === "ready") {
        await this.executeReadyRequest(op, record);
      } else if (record.status === "completed" && this.activeId() === record.conversation_id) {
        await this.ports.conversations.selectConversation(record.conversation_id).catch(() => {});
        await this.ports.paper.refresh().catch(() => {});
        if (this.activeId() === record.conversation_id) this.openPaperPanel();
      }
    }).catch(() => {});
  }

  /** The chapters view's hand-over retry; not a request operation. */
  async resumeChapterHandoff(requestId: string): Promise<void> {
    const conversationId = this.activeId();
    if (conversationId === null) return;
    await this.ports.requests.resumeChapterHandoff(conversationId, requestId);
    await this.ports.paper.refresh();
  }

  /** The chat's paper setup dialog opens and closes through the flow, which also opens it for a request. */
  readonly setPaperSetupOpen = (open: boolean): void => {
    if (this.state.paperSetupOpen !== open) this.publish({ paperSetupOpen: open });
  };

  private openPaperPanel(): void {
    this.publish({ paperPanelOpenings: this.state.paperPanelOpenings + 1 });
  }

  toggleSummary(): void {
    this.publish({ summaryOpen: !this.state.summaryOpen });
  }

  /** The operation-issue block's "关闭". */
  clearErrorText(): void {
    this.publish({ errorText: null });
  }

  // ---- regeneration -------------------------------------------------------------------------------

  /** Regenerates a failed or stopped reply; its refusals reach the caller, which shows them in the row. */
  async regenerateReply(assistantMessageId: number): Promise<void> {
    // A run that has just ended still settles its request (the final read): wait for that, not refuse.
    const settling = this.settling.get(this.activeId());
    if (settling && !this.hasActivity()) await settling;
    const snapshot = this.ports.conversations.getSnapshot();
    const conversation = snapshot.activeConversation;
    if (this.hasActivity() || this.isBusy() || this.paperWorkActive()) throw new Error(REGENERATION_TEXTS.running);
    const task = conversation?.tasks.find((item) => item.assistant_message_id === assistantMessageId);
    if (!conversation || !task || (task.status !== "failed" && task.status !== "cancelled"))
      throw new Error(REGENERATION_TEXTS.noTask);
    this.publish({ regenerationTarget: task.task_id, errorText: null });
    const message = conversation.messages.find((item) => item.id === task.user_message_id && item.role === "user");
    if (!message || typeof message.content !== "string" || message.content.trim() === "")
      throw new Error(REGENERATION_TEXTS.noPrompt);

    let found: ClarificationRequest | null = null;
    try {
      found = await this.ports.requests.forTask(conversation.id, task.task_id);
    } catch (error) {
      if (!(error instanceof ApiError && error.status === 404)) throw error;
      // Any template, named or not, means chapters were chosen that nothing recorded.
      if (message.selected_template !== null && message.selected_template !== undefined)
        throw new Error(REGENERATION_TEXTS.noRecordedChapters, { cause: error });
    }
    const input = found?.input;
    const recorded = found?.chapter_selection?.selected_section_keys;
    const sections = Array.isArray(recorded) ? recorded : Array.isArray(input?.section_keys) ? input.section_keys : [];
    if (input?.template_id !== undefined && input.template_id !== null && sections.length === 0)
      throw new Error(REGENERATION_TEXTS.noSavedSections);

    const attachments = (message.attachments as Record<string, unknown>[]).map((attachment) => ({
      stored_path: String(attachment.relative_path ?? attachment.stored_path ?? ""),
      original_filename: String(attachment.original_filename ?? ""),
      mime_type: (attachment.mime_type as string | null | undefined) ?? null,
      size_bytes: (attachment.size_bytes as number | null | undefined) ?? null,
    }));
    const extra: ExtraInput = {
      retry_of_task_id: task.task_id,
      ...(input?.task_intent !== undefined && { task_intent: input.task_intent }),
      ...(input?.template_id !== undefined && { template_id: input.template_id }),
      ...(input?.reference_material !== undefined && { reference_material: input.reference_material }),
      ...(sections.length > 0 && { section_keys: sections }),
      ...(found?.decision?.action === "research_then_paper" && sections.length > 0 && { chapter_action: "research" }),
    };
    await this.derivedRequest(message.content, attachments, message.selected_skills ?? [], extra);
  }
}

export function createRequestFlow(ports: RequestFlowPorts): RequestFlow {
  return new RequestFlow(ports);
}
