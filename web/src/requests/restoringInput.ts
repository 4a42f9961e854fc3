// Giving a question back to the composer: a question the service took and then failed before it became a
// task is in no conversation, so it returns to the draft; one that can no longer be read is rebuilt from
// the request the service stored, naming what could not be rebuilt.
import type { FlowCore } from "./flowCore";
import { messageOf } from "./flowCore";
import type { ClarificationRequest, FlowDraft, FlowPaperTemplate } from "./requestFlowTypes";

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

export class RestoringInput {
  /** Questions sent from the composer, by request id, until their request settles. */
  private readonly sentQuestions = new Map<string, FlowDraft>();

  constructor(private readonly core: FlowCore) {}

  /** The composer's question is now the service's, under this request. */
  remember(requestId: string, question: FlowDraft): void {
    this.sentQuestions.set(requestId, question);
  }

  /**
   * A composer question whose request failed before it became a task is not in the conversation: it goes
   * back into the composer. Once the request has a task, or ends otherwise, the question is on record.
   */
  settle(record: ClarificationRequest): void {
    const question = this.sentQuestions.get(record.request_id);
    if (!question) return;
    const hasTask = typeof record.task_id === "string" && record.task_id !== "";
    if (record.status === "failed" && !hasTask) this.restore(record.conversation_id, question);
    if (hasTask || SETTLED_STATUSES.has(record.status)) this.sentQuestions.delete(record.request_id);
  }

  /**
   * The request being interpreted can no longer be read (gone, or not ours): stop waiting for it, say
   * why, and give the question back so the conversation can go on.
   */
  abandon(request: ClarificationRequest, error: unknown): void {
    const core = this.core;
    const tracked = core.state.tracked;
    const held = core.state.held;
    const sent = this.sentQuestions.get(request.request_id);
    const rebuilt = sent
      ? { question: sent, lost: [] }
      : questionOfRequest(request, core.ports.paper.getSnapshot().options?.templates ?? []);
    this.sentQuestions.delete(request.request_id);
    core.publish({
      errorText: [messageOf(error), ...rebuilt.lost].join(" "),
      ...(held?.request_id === request.request_id && { held: null }),
      ...(tracked?.requestId === request.request_id && { tracked: null }),
      ...core.dropEchoOf(request.conversation_id),
    });
    this.restore(request.conversation_id, rebuilt.question);
  }

  /**
   * A question whose message post has an unknown outcome goes back into the composer, if the composer is
   * still untouched. Answers the draft's revision once it holds the question, else null.
   */
  giveBack(requestId: string, conversationId: number): number | null {
    const question = this.sentQuestions.get(requestId);
    if (!question) return null;
    this.sentQuestions.delete(requestId);
    const drafts = this.core.ports.drafts;
    const before = drafts.current().revision;
    this.restore(conversationId, question);
    const after = drafts.current();
    return after.revision !== before && after.conversationId === conversationId ? after.revision : null;
  }

  private restore(conversationId: number, question: FlowDraft): void {
    this.core.ports.drafts.dispatch({ type: "restore-question", conversationId, draft: question });
  }
}
