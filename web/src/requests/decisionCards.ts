// What the decision card and the chapter-selection card do: an answer, 继续执行, a cancel, the paper
// template choice and the chapter range, each a request operation over the current request.
import type { ChapterHandover } from "./chapterHandover";
import type { FlowCore } from "./flowCore";
import type { Sending } from "./sending";

export class DecisionCards {
  constructor(
    private readonly core: FlowCore,
    private readonly sending: Sending,
    private readonly chapters: ChapterHandover,
  ) {}

  answerRequest(answer: string): Promise<void> {
    const core = this.core;
    const request = core.currentRequest();
    if (!request) return Promise.resolve();
    return core.runOperation(async (op) => {
      core.publish({ tracked: { conversationId: request.conversation_id, requestId: request.request_id } });
      const record = await core.ports.requests.answer(request, answer);
      core.adoptRequest(record);
      if (record.status === "ready") await this.sending.executeReadyRequest(op, record);
    });
  }

  continueRequest(): Promise<void> {
    const request = this.core.currentRequest();
    if (!request) return Promise.resolve();
    return this.core.runOperation((op) => this.sending.executeReadyRequest(op, request));
  }

  cancelRequest(): Promise<void> {
    const core = this.core;
    const request = core.currentRequest();
    if (!request) {
      core.publish({ errorText: null, pendingEcho: null });
      return Promise.resolve();
    }
    return core.runOperation(async () => {
      core.adoptRequest(await core.ports.requests.cancel(request));
    });
  }

  choosePaperTemplate(): Promise<void> {
    const core = this.core;
    const request = core.currentRequest();
    if (request?.input?.template_id === undefined || request.input.template_id === null) {
      core.setPaperSetupOpen(true);
      return Promise.resolve();
    }
    return core.runOperation((op) => this.chapters.createPaper(op, request));
  }

  submitChapterSelection(sectionKeys: string[]): Promise<void> {
    const core = this.core;
    const request = core.currentRequest();
    if (!request) return Promise.resolve();
    return core.runOperation(async (op) => {
      const record = await core.ports.requests.selectChapters(request, sectionKeys);
      core.adoptRequest(record);
      if (record.status === "ready") {
        await this.sending.executeReadyRequest(op, record);
      } else if (record.status === "completed" && core.activeId() === record.conversation_id) {
        await this.chapters.showPaper(record.conversation_id);
      }
    });
  }
}
