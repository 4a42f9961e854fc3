// The clarification-request flow of one mounted chat workspace: every send becomes a request on the
// service that is prepared, polled, answered, confirmed or cancelled, and only then executed. This class is
// its one face; the shared state is the core's, and each concern works in a file of its own.
import type { SelectedSkill } from "../api/contracts/skills";
import { ChapterHandover } from "./chapterHandover";
import { DecisionCards } from "./decisionCards";
import { FlowCore } from "./flowCore";
import { Interpretation } from "./interpretation";
import { Regeneration } from "./regeneration";
import type { ClarificationRequest, RequestFlowPorts, RequestFlowState, RequestInput } from "./requestFlowTypes";
import { RestoringInput } from "./restoringInput";
import { Sending, type ExtraInput } from "./sending";

/** The content of a chapters-view research choice. */
export function researchRequestContent(topic: string, title: string): string {
  return `围绕“${topic}”研究${title}，根据研究结果撰写对应章节，保留其他章节。`;
}

export class RequestFlow {
  private readonly core: FlowCore;
  private readonly chapters: ChapterHandover;
  private readonly sending: Sending;
  private readonly interpretation: Interpretation;
  private readonly cards: DecisionCards;
  private readonly regeneration: Regeneration;
  private unsubscribers: (() => void)[] = [];
  private syncing = false;
  private syncAgain = false;

  constructor(ports: RequestFlowPorts) {
    const core = new FlowCore(ports);
    const questions = new RestoringInput(core);
    this.core = core;
    this.chapters = new ChapterHandover(core);
    this.sending = new Sending(core, this.chapters, questions);
    this.interpretation = new Interpretation(core, this.sending, questions);
    this.cards = new DecisionCards(core, this.sending, this.chapters);
    this.regeneration = new Regeneration(core, this.sending);
    core.attach({
      sync: () => this.sync(),
      reload: () => void this.interpretation.loadRequestState(),
      adopted: (record) => questions.settle(record),
    });
  }

  readonly subscribe = (listener: () => void): (() => void) => this.core.subscribe(listener);

  readonly getSnapshot = (): RequestFlowState => this.core.getSnapshot();

  /** Follows the conversation and paper stores until `dispose`. */
  readonly start = (): void => {
    const core = this.core;
    if (core.disposed || this.unsubscribers.length > 0) return;
    const follow = () => this.sync();
    this.unsubscribers.push(core.ports.conversations.subscribe(follow));
    this.unsubscribers.push(core.ports.paper.subscribe(follow));
    this.sync();
  };

  /** The workspace is gone: stop polling and drop every late result. */
  readonly dispose = (): void => {
    const core = this.core;
    if (core.disposed) return;
    core.disposed = true;
    for (const unsubscribe of this.unsubscribers) unsubscribe();
    this.unsubscribers = [];
    this.interpretation.stopPoll();
    core.closeListeners();
  };

  /** The held request while it belongs to the active conversation. */
  readonly currentRequest = (): ClarificationRequest | null => {
    return this.core.currentRequest();
  };

  /** Reacts to the other stores and to the flow's own changes, one pass at a time. */
  private sync(): void {
    if (this.core.disposed) return;
    if (this.syncing) {
      this.syncAgain = true;
      return;
    }
    this.syncing = true;
    try {
      do {
        this.syncAgain = false;
        const busy = this.core.isBusy();
        this.interpretation.follow(busy);
        this.chapters.follow(busy);
      } while (this.syncAgain && !this.core.disposed);
    } finally {
      this.syncing = false;
    }
  }

  // ---- operations ---------------------------------------------------------------------------------

  /** Runs on a conversation switch, when a run starts or ends, and when the paper project changes. */
  readonly loadRequestState = (): Promise<void> => {
    return this.interpretation.loadRequestState();
  };

  /** The composer's send. */
  readonly submitDraftRequest = (): Promise<void> => {
    return this.sending.submitDraftRequest();
  };

  /** A send while the active conversation holds an unconfirmed prepare: the same key, the same input. */
  readonly resumeUnconfirmedRequest = (): Promise<void> => {
    return this.sending.resumeUnconfirmedRequest();
  };

  /** A request built from something other than the draft: regeneration, paper setup, chapter research. */
  readonly submitDerivedRequest = (
    content: string,
    attachments: RequestInput["attachments"] = [],
    skills: SelectedSkill[] = [],
    extra: ExtraInput = {},
  ): Promise<void> => {
    return this.sending.derivedRequest(content, attachments, skills, extra);
  };

  readonly answerRequest = (answer: string): Promise<void> => {
    return this.cards.answerRequest(answer);
  };

  readonly continueRequest = (): Promise<void> => {
    return this.cards.continueRequest();
  };

  readonly cancelRequest = (): Promise<void> => {
    return this.cards.cancelRequest();
  };

  readonly choosePaperTemplate = (): Promise<void> => {
    return this.cards.choosePaperTemplate();
  };

  /** The paper setup dialog's submission for a prepared request. */
  readonly createPaperFromRequest = (
    request: ClarificationRequest,
    templateId?: number,
    topic?: string,
  ): Promise<void> => {
    return this.chapters.createPaperFromRequest(request, templateId, topic);
  };

  readonly submitChapterSelection = (sectionKeys: string[]): Promise<void> => {
    return this.cards.submitChapterSelection(sectionKeys);
  };

  /** The chapters view's hand-over retry; not a request operation. */
  readonly resumeChapterHandoff = (requestId: string): Promise<void> => {
    return this.chapters.resumeChapterHandoff(requestId);
  };

  /** Regenerates a failed or stopped reply; its refusals reach the caller, which shows them in the row. */
  readonly regenerateReply = (assistantMessageId: number): Promise<void> => {
    return this.regeneration.regenerateReply(assistantMessageId);
  };

  // ---- view state the flow keeps ------------------------------------------------------------------

  /** The chat's paper setup dialog opens and closes through the flow, which also opens it for a request. */
  readonly setPaperSetupOpen = (open: boolean): void => this.core.setPaperSetupOpen(open);

  readonly toggleSummary = (): void => {
    this.core.publish({ summaryOpen: !this.core.state.summaryOpen });
  };

  /** The operation-issue block's "关闭". */
  readonly clearErrorText = (): void => {
    this.core.publish({ errorText: null });
  };
}

export function createRequestFlow(ports: RequestFlowPorts): RequestFlow {
  return new RequestFlow(ports);
}
