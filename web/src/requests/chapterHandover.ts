// The hand-over from a request to the paper: creating the paper through the request (by hand, or on its own
// once research is done and a template was chosen), the chapters view's hand-over retry, and the note that
// clears a rejection once the paper work that caused it has ended.
import type { FlowCore, Operation } from "./flowCore";
import type { ClarificationRequest } from "./requestFlowTypes";

export const CHAPTER_WRITING_NOT_ACCEPTED_TEXT = "章节写作尚未受理，请重试或同步请求状态。";

export class ChapterHandover {
  /** The request whose paper was last created on its own, so a re-read does not create it twice. */
  private autoCreateMarker: string | null = null;

  constructor(private readonly core: FlowCore) {}

  async createPaper(
    _op: Operation,
    request: ClarificationRequest,
    templateId?: number,
    topic?: string,
    sectionKeys?: string[],
  ): Promise<void> {
    const core = this.core;
    const answer = await core.ports.requests.createPaper(request, templateId, topic, sectionKeys);
    const conversationId = answer.conversation_id;
    if (
      answer.status === "waiting" &&
      answer.chapter_selection &&
      answer.chapter_selection.selected_section_keys === null
    ) {
      // The service asks which chapters to write; the card takes over from here.
      core.adoptRequest(answer);
      if (core.activeId() === conversationId) core.setPaperSetupOpen(false);
      return;
    }
    if (answer.status !== "completed") throw new Error(CHAPTER_WRITING_NOT_ACCEPTED_TEXT);
    core.adoptRequest(answer);
    if (core.activeId() !== conversationId) return;
    await core.reloadConversation(conversationId);
    await core.refreshPaper();
    if (core.activeId() !== conversationId) return;
    core.setPaperSetupOpen(false);
    core.openPaperPanel();
  }

  /** The conversation and the paper as the service has them now, with the paper panel open. */
  async showPaper(conversationId: number): Promise<void> {
    const core = this.core;
    await core.reloadConversation(conversationId);
    await core.refreshPaper();
    if (core.activeId() === conversationId) core.openPaperPanel();
  }

  /** The paper setup dialog's submission for a prepared request. */
  createPaperFromRequest(request: ClarificationRequest, templateId?: number, topic?: string): Promise<void> {
    return this.core.runOperation((op) => this.createPaper(op, request, templateId, topic));
  }

  /** The chapters view's hand-over retry; not a request operation. Its failure is the caller's to show. */
  async resumeChapterHandoff(requestId: string): Promise<void> {
    const core = this.core;
    const conversationId = core.activeId();
    if (conversationId === null) return;
    await core.ports.requests.resumeChapterHandoff(conversationId, requestId);
    await core.ports.paper.refresh();
  }

  /** Creates the paper of a finished research once, and drops the rejected-paper note when it no longer holds. */
  follow(busy: boolean): void {
    const core = this.core;
    const current = core.currentRequest();
    if (
      current &&
      current.status === "paper_confirmation" &&
      current.input?.template_id !== undefined &&
      current.input?.template_id !== null &&
      !core.hasProject() &&
      !busy &&
      this.autoCreateMarker !== current.request_id
    ) {
      this.autoCreateMarker = current.request_id;
      void core.runOperation((op) => this.createPaper(op, current));
    }

    const note = core.state.rejectedPaperNote;
    if (note) {
      const jobId = core.paperWorkspace()?.latest_auto_draft_job?.job_id ?? null;
      if (jobId !== note.jobId || (note.active && !core.paperWorkActive())) {
        core.publish({
          rejectedPaperNote: null,
          ...(core.state.errorText === note.message && { errorText: null }),
        });
      }
    }
  }
}
