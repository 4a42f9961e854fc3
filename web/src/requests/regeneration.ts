// Regenerating a failed or stopped reply: the original question and, where it wrote a paper, the chapters
// it chose, sent again as a request that names the task it repeats.
import { ApiError } from "../api/apiError";
import type { FlowCore } from "./flowCore";
import type { ClarificationRequest } from "./requestFlowTypes";
import type { ExtraInput, Sending } from "./sending";

export const REGENERATION_TEXTS = Object.freeze({
  running: "当前任务仍在运行，请结束后再重新生成。",
  noTask: "当前回复没有可重新生成的任务",
  noPrompt: "未找到原始提示词，无法重新生成",
  noRecordedChapters: "历史任务没有保存原选章记录，无法安全重新生成。请在论文章节中选择范围。",
  noSavedSections: "原任务未保存已选章节，不能代替你重新选择。请在论文章节中指定范围。",
});

export class Regeneration {
  constructor(
    private readonly core: FlowCore,
    private readonly sending: Sending,
  ) {}

  /** Regenerates a failed or stopped reply; its refusals reach the caller, which shows them in the row. */
  async regenerateReply(assistantMessageId: number): Promise<void> {
    const core = this.core;
    // A run that has just ended still settles its request (the final read): wait for that, not refuse.
    const settling = core.settling.get(core.activeId());
    if (settling && !core.hasActivity()) await settling;
    const snapshot = core.ports.conversations.getSnapshot();
    const conversation = snapshot.activeConversation;
    if (core.hasActivity() || core.isBusy() || core.paperWorkActive()) throw new Error(REGENERATION_TEXTS.running);
    const task = conversation?.tasks.find((item) => item.assistant_message_id === assistantMessageId);
    if (!conversation || !task || (task.status !== "failed" && task.status !== "cancelled"))
      throw new Error(REGENERATION_TEXTS.noTask);
    core.publish({ regenerationTarget: task.task_id, errorText: null });
    const message = conversation.messages.find((item) => item.id === task.user_message_id && item.role === "user");
    if (!message || typeof message.content !== "string" || message.content.trim() === "")
      throw new Error(REGENERATION_TEXTS.noPrompt);

    let found: ClarificationRequest | null = null;
    try {
      found = await core.ports.requests.forTask(conversation.id, task.task_id);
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
    await this.sending.derivedRequest(message.content, attachments, message.selected_skills ?? [], extra, "throw");
  }
}
