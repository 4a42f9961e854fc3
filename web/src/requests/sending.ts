// Preparing and sending: the composer's send, the resumption of a send whose outcome was unknown, requests
// built from something other than the draft, and the execution of a ready request (its message sent, or
// its paper created or continued).
import type { SelectedSkill } from "../api/contracts/skills";
import type { SelectedTemplate } from "../api/contracts/selectedTemplate";
import { RequestAcceptanceError } from "../api/clients/requestClient";
import type { ChapterHandover } from "./chapterHandover";
import type { FlowCore, Operation, RefusalRoute } from "./flowCore";
import type { ClarificationRequest, FlowDraft, RequestFlowState, RequestInput } from "./requestFlowTypes";
import { isRequestRecord, REQUEST_UNREADABLE_TEXT } from "./requestRecord";
import type { RestoringInput } from "./restoringInput";

export type ExtraInput = Partial<Omit<RequestInput, "content" | "attachments" | "skill_codes">>;

/**
 * How long a prepare, or a message post whose run is not accepted yet, may go unanswered before the flow
 * stops waiting: such a post ends as one whose outcome is unknown, with the input kept, as a dropped one
 * does, and no longer holds off an update.
 */
export const HELD_POST_BOUND_MS = 60_000;
export const NO_ANSWER_TEXT = "服务长时间没有答复";

type UnconfirmedEntry = RequestFlowState["unconfirmed"] extends ReadonlyMap<number, infer S> ? S : never;

function recordedTemplate(template: { template_id: number; name: string } | null | undefined): SelectedTemplate | null {
  return template
    ? { status: "recorded", source: "request", template_id: template.template_id, name: template.name }
    : null;
}

export class Sending {
  constructor(
    private readonly core: FlowCore,
    private readonly chapters: ChapterHandover,
    private readonly questions: RestoringInput,
  ) {}

  // ---- preparing ----------------------------------------------------------------------------------

  private withUnconfirmed(conversationId: number, send: UnconfirmedEntry | null) {
    const unconfirmed = new Map(this.core.state.unconfirmed);
    if (send) unconfirmed.set(conversationId, send);
    else unconfirmed.delete(conversationId);
    return unconfirmed;
  }

  private async prepareTracked(
    conversationId: number,
    input: RequestInput,
    requestKey: string,
    restoredRevision: number | null,
  ): Promise<ClarificationRequest> {
    const core = this.core;
    const kept = core.state.unconfirmed.get(conversationId)?.error ?? null;
    core.publish({
      unconfirmed: this.withUnconfirmed(conversationId, {
        requestId: requestKey,
        input,
        error: kept,
        restoredRevision,
      }),
      tracked: { conversationId, requestId: requestKey },
    });
    let record: ClarificationRequest;
    try {
      const prepare = core.ports.requests.prepare(conversationId, input, requestKey);
      record = await this.withinBound(prepare, [prepare], "prepare answered after its bound");
      if (!isRequestRecord(record)) throw new Error(REQUEST_UNREADABLE_TEXT);
    } catch (error) {
      if (error instanceof RequestAcceptanceError && error.acceptance === "rejected") {
        const tracked = core.state.tracked;
        core.publish({
          unconfirmed: this.withUnconfirmed(conversationId, null),
          ...(tracked?.requestId === requestKey && { tracked: null }),
        });
        throw error;
      }
      const first = core.state.unconfirmed.get(conversationId)?.error ?? error;
      core.publish({
        unconfirmed: this.withUnconfirmed(conversationId, {
          requestId: requestKey,
          input,
          error: first,
          restoredRevision,
        }),
      });
      throw first;
    }
    core.publish({ unconfirmed: this.withUnconfirmed(conversationId, null) });
    return record;
  }

  /**
   * Waits for the first of `outcomes` to settle, or for the bound. Past the bound the post's outcome is
   * unknown: `work` is given up when it can be (`giveUp`), else its late answer is superseded (an
   * unconfirmed send resumes with the same key, so the service never takes the question twice) and leaves
   * only a trace.
   */
  private async withinBound<T>(
    work: Promise<unknown>,
    outcomes: Promise<T>[],
    late: string,
    giveUp?: () => void,
  ): Promise<T> {
    const core = this.core;
    const wait = core.ports.scheduler.wait(HELD_POST_BOUND_MS);
    let outcome: { value: T } | null;
    try {
      outcome = await Promise.race([
        ...outcomes.map((settled) => settled.then((value) => ({ value }))),
        wait.completed.then(() => null),
      ]);
    } finally {
      wait.cancel();
    }
    if (outcome !== null) return outcome.value;
    if (giveUp) {
      work.catch(() => {});
      giveUp();
    } else {
      work.then(
        () => core.ports.report(late, null),
        (failure: unknown) => core.ports.report(late, failure),
      );
    }
    throw new RequestAcceptanceError("unknown", new Error(NO_ANSWER_TEXT));
  }

  /** What holds every send: a run, an upload, an operation of this conversation, paper work. */
  private guardsHold(): boolean {
    const core = this.core;
    return core.hasActivity() || core.ports.uploads.isBlocked() || core.isBusy() || core.paperWorkActive();
  }

  /**
   * An operation whose run the service accepted still reads its request once the run has ended; a send in
   * that moment waits for it instead of being dropped.
   */
  private async afterAcceptedOperation(): Promise<void> {
    const core = this.core;
    const active = core.activeId();
    const settling = core.settling.get(active);
    if (settling && core.isBusy() && !core.state.awaitingService.has(active) && !core.hasActivity()) await settling;
  }

  private hasUnconfirmedSend(): boolean {
    const active = this.core.activeId();
    return active !== null && this.core.state.unconfirmed.has(active);
  }

  // ---- the composer's send ------------------------------------------------------------------------

  async submitDraftRequest(): Promise<void> {
    const core = this.core;
    await this.afterAcceptedOperation();
    if (core.disposed || this.guardsHold()) return;
    if (this.hasUnconfirmedSend()) return this.resumeUnconfirmedRequest();
    const drafts = core.ports.drafts;
    const first = drafts.current();
    if (first.content.trim() === "" && first.attachments.length === 0) return;
    core.publish({ regenerationTarget: null, submissionCounter: core.state.submissionCounter + 1 });
    await core.runOperation(async (op) => {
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
          conversationId = await core.ports.conversations.createConversation({ source: "clinical", schoolName: null });
          op.adoptConversation(conversationId);
          drafts.dispatch({ type: "bind-submission", conversationId, expectedRevision: expected });
          draftConversation = conversationId;
          expected += 1;
        }
        core.publish({
          pendingEcho: {
            conversationId,
            content: draft.content,
            selectedSkills: draft.selectedSkills,
            selectedTemplate: recordedTemplate(draft.paper?.template),
          },
          held: null,
          ...(core.state.generation === op.generation && { busyConversationId: conversationId }),
          summaryOpen: true,
        });
        const context = op.conversations[0] === null ? null : await core.freshContext();
        if (core.paperWorkActive()) {
          restore();
          drafts.endSubmission(false);
          core.publish(core.dropEchoOf(conversationId));
          return;
        }
        const requestKey = core.ports.newRequestKey();
        core.publish({ tracked: { conversationId, requestId: requestKey } });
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
      else this.questions.remember(record.request_id, draft);
      drafts.endSubmission(record.status !== "failed");
      core.adoptRequest(record);
      core.publish(core.dropEchoOf(record.conversation_id));
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    });
  }

  /** A send while the active conversation holds an unconfirmed prepare: the same key, the same input. */
  async resumeUnconfirmedRequest(): Promise<void> {
    const core = this.core;
    const active = core.activeId();
    const tracked = core.state.tracked;
    if (core.disposed || active === null || !tracked || tracked.conversationId !== active || tracked.requestId === null)
      return;
    const requestId = tracked.requestId;
    await core.runOperation(async (op) => {
      const send = core.state.unconfirmed.get(active);
      const record = send
        ? await this.prepareTracked(active, send.input, send.requestId, send.restoredRevision)
        : await core.ports.requests.get(active, requestId);
      if (send?.restoredRevision != null && record.status !== "failed") {
        const restored = core.ports.drafts.current();
        if (restored.conversationId === active && restored.revision === send.restoredRevision)
          this.questions.remember(record.request_id, restored);
        core.ports.drafts.dispatch({
          type: "clear-submission",
          conversationId: active,
          expectedRevision: send.restoredRevision,
        });
      }
      core.adoptRequest(record);
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    });
  }

  // ---- requests built from something other than the draft ----------------------------------------

  /**
   * Regeneration, paper setup, chapter research. A refusal by the update installation is shown, or, for
   * a caller that shows failures itself, thrown.
   */
  async derivedRequest(
    content: string,
    attachments: RequestInput["attachments"],
    skills: SelectedSkill[],
    extra: ExtraInput,
    refusal: RefusalRoute = "show",
  ): Promise<void> {
    const core = this.core;
    const conversationId = core.activeId();
    if (core.disposed || conversationId === null || this.guardsHold()) return;
    if (this.hasUnconfirmedSend()) return this.resumeUnconfirmedRequest();
    const regenerating = extra.retry_of_task_id !== undefined;
    if (!regenerating) core.publish({ regenerationTarget: null });
    await core.runOperation(async (op) => {
      const context = await core.freshContext();
      if (core.activeId() !== conversationId) return;
      if (core.paperWorkActive()) {
        core.openPaperPanel();
        return;
      }
      if (!regenerating) {
        const template = core.ports.paper
          .getSnapshot()
          .options?.templates.find((item) => item.template_id === extra.template_id);
        core.publish({
          pendingEcho: {
            conversationId,
            content,
            selectedSkills: skills,
            selectedTemplate: recordedTemplate(template),
          },
        });
      }
      const requestKey = core.ports.newRequestKey();
      core.publish({ held: null, summaryOpen: true, tracked: { conversationId, requestId: requestKey } });
      const input: RequestInput = {
        content,
        attachments,
        skill_codes: skills.map((skill) => skill.code),
        ...extra,
        ...(context && { paper_context: context }),
      };
      const record = await this.prepareTracked(conversationId, input, requestKey, null);
      core.publish(core.dropEchoOf(conversationId));
      core.adoptRequest(record);
      if (Object.keys(extra).length > 0 && core.activeId() === conversationId) core.setPaperSetupOpen(false);
      if (record.status === "ready") await this.executeReadyRequest(op, record);
    }, refusal);
  }

  // ---- executing ----------------------------------------------------------------------------------

  async executeReadyRequest(op: Operation, request: ClarificationRequest): Promise<void> {
    const core = this.core;
    const conversationId = request.conversation_id;
    if (request.status !== "ready" || conversationId !== core.activeId()) return;
    const action = request.decision?.action;
    if (action === "paper_create") {
      const input = request.input ?? {};
      if (input.template_id === undefined && input.chapter_action === undefined && !core.hasProject()) {
        core.setPaperSetupOpen(true);
        return;
      }
      await this.chapters.createPaper(op, request);
      return;
    }
    if (action === "paper_continue") {
      const answer = await core.ports.requests.continuePaper(request);
      core.adoptRequest(answer);
      if (core.activeId() === conversationId) {
        void core.reloadConversation(conversationId);
        void core.refreshPaper();
      }
      return;
    }
    const messages = core.ports.conversations.getSnapshot().activeConversation?.messages ?? [];
    core.publish({
      executionWatch: {
        requestId: request.request_id,
        conversationId,
        priorMessageIds: messages.map((message) => message.id),
        accepted: false,
      },
    });
    let acceptance!: () => void;
    const acceptedRun = new Promise<"accepted">((resolve) => (acceptance = () => resolve("accepted")));
    const accepted = () => {
      const watch = core.state.executionWatch;
      if (watch?.requestId === request.request_id && !watch.accepted)
        core.publish({ executionWatch: { ...watch, accepted: true } });
      op.accepted();
      acceptance();
    };
    const post = new AbortController();
    try {
      const sending = core.ports.conversations.sendMessage({
        target: { type: "existing", conversationId },
        content: request.input.content,
        attachments: request.input.attachments ?? [],
        requestId: request.request_id,
        selectedSkills: Array.isArray(request.selected_skills) ? request.selected_skills : [],
        selectedTemplate: request.selected_template ?? null,
        onAccepted: accepted,
        signal: post.signal,
      });
      // Until the run is accepted the post is bounded; the run itself takes what time it takes.
      await this.withinBound(sending, [sending, acceptedRun], "message post answered after its bound", () =>
        post.abort(),
      );
      await sending;
    } catch (error) {
      if (error instanceof RequestAcceptanceError) {
        this.keepUnknownSend(request, error);
        throw error;
      }
      await this.adoptAfterFailedSend(conversationId, request, error);
      return;
    }
    let fresh: ClarificationRequest;
    try {
      fresh = await core.ports.requests.get(conversationId, request.request_id);
    } catch {
      // The message went through: a failed re-read is no result of this submission. The request is
      // read again once the operation has ended.
      core.reloadAfterOperation = true;
      return;
    }
    core.adoptRequest(fresh);
    if (core.state.executionWatch?.requestId === request.request_id) core.publish({ executionWatch: null });
    if (core.activeId() === conversationId) void core.refreshPaper();
  }

  /**
   * A message post given up unanswered may or may not have reached the service: the request is kept as an
   * unconfirmed send, so the next send prepares it again under the same key (the service answers the request
   * as it stands and never takes the question twice), and its question goes back into the composer.
   */
  private keepUnknownSend(request: ClarificationRequest, error: RequestAcceptanceError): void {
    const core = this.core;
    const conversationId = request.conversation_id;
    const restoredRevision = this.questions.giveBack(request.request_id, conversationId);
    const watch = core.state.executionWatch;
    core.publish({
      unconfirmed: this.withUnconfirmed(conversationId, {
        requestId: request.request_id,
        input: request.input,
        error,
        restoredRevision,
      }),
      tracked: { conversationId, requestId: request.request_id },
      // Not a ready request waiting for 继续执行: the composer offers the send again.
      ...(core.state.held?.request_id === request.request_id && { held: null }),
      ...(watch?.requestId === request.request_id && { executionWatch: null }),
    });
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
    const core = this.core;
    let fresh: ClarificationRequest;
    try {
      fresh = await core.ports.requests.get(conversationId, request.request_id);
    } catch {
      throw failure;
    }
    if (fresh.status === "ready" || fresh.revision <= request.revision) throw failure;
    core.adoptRequest(fresh);
    if (core.activeId() === conversationId) {
      await core.reloadConversation(conversationId);
      void core.refreshPaper();
    }
  }
}
