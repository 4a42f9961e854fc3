import { isoNow, opaqueId } from "../clock.js";
import { addTransaction } from "../account/charges.js";
import { HttpError, invalidField } from "../http/errors.js";
import type { ServiceOptions } from "../http/router.js";
import { PAPER_TEMPLATES } from "../state/seed.js";
import type { ServiceState } from "../state/store.js";
import type { Conversation, Json } from "../state/types.js";
import { newAssistantMessage } from "../runs/records.js";
import { PaperSpace, templateHash } from "./space.js";

export interface NewPaper {
  templateId: unknown;
  topic: unknown;
  sourceTaskIds: unknown;
  referenceMaterial: unknown;
  sectionIds: unknown;
  /** The clarification request that asked for the paper, if one did. */
  requestId?: string | null;
}

interface TemplateSection {
  id: string;
  title: string;
  role?: string;
  requires_user_material?: boolean;
}

/** Creates the conversation's paper project and starts writing the whole paper. */
export function createPaper(
  state: ServiceState,
  options: ServiceOptions,
  conversation: Conversation,
  input: NewPaper,
): PaperSpace {
  if (state.papers.has(conversation.id)) throw new HttpError(409, "当前会话已创建论文，请查看论文进度。");
  const template = PAPER_TEMPLATES.find((t) => t.template_id === input.templateId);
  if (!template) throw invalidField(["template_id"], "论文模板不存在");
  const topic = typeof input.topic === "string" ? input.topic.trim() : "";
  if (topic === "") throw invalidField(["topic"], "论文主题不能为空。");
  const material = typeof input.referenceMaterial === "string" ? input.referenceMaterial.trim() : "";
  if (material.length > 100_000) throw invalidField(["reference_material"], "参考材料不能超过 100000 字符。");
  const taskIds = Array.isArray(input.sourceTaskIds) ? input.sourceTaskIds : [];
  const tasks = taskIds.map((id) => {
    const task = conversation.tasks.find((t) => t.task_id === id);
    if (!task || task.task_kind !== "research" || task.status !== "succeeded") {
      throw invalidField(["source_task_ids"], "所选研究成果无效");
    }
    return task;
  });
  if (new Set(taskIds).size !== taskIds.length) throw invalidField(["source_task_ids"], "研究成果不能重复");
  if (tasks.length === 0 && material === "")
    throw invalidField(["source_task_ids"], "请提供参考材料，或选择研究成果。");
  const wanted =
    Array.isArray(input.sectionIds) && input.sectionIds.length > 0
      ? input.sectionIds
      : template.sections.filter((s) => s.required).map((s) => s.id);
  const sections = (template.sections as TemplateSection[])
    .filter((s) => wanted.includes(s.id))
    .map((s, i) => ({
      section_key: s.id,
      title: s.title,
      order_index: i + 1,
      constraints: { section_role: s.role ?? "research", requires_user_material: s.requires_user_material ?? false },
    }));
  if (sections.length === 0) throw invalidField(["selected_section_ids"], "请选择至少一个章节");
  const packages: Json[] = tasks.map((t) => ({
    source_task_id: t.task_id,
    narrative: { classification: "agent_verified" },
    attachments: [],
  }));
  if (material !== "")
    packages.push({ source_task_id: null, narrative: { classification: "user_provided_unverified" }, attachments: [] });
  const now = isoNow();
  const project: Json = {
    project_id: opaqueId("paper"),
    conversation_id: conversation.id,
    state_version: 1,
    status: "active",
    current_phase: "drafting",
    autopilot_pending: false,
    topic,
    template_id: template.template_id,
    template_name: template.name,
    template_snapshot_hash: templateHash(template),
    paper_type: template.paper_type,
    degree: template.degree,
    created_at: now,
    updated_at: now,
    sections,
    research_package_count: packages.length,
    research_packages: packages,
  };
  const script = state.nextPaperScript;
  state.nextPaperScript = null;
  const account = state.accounts.get(conversation.userId)!;
  const space = new PaperSpace(
    conversation.id,
    conversation.userId,
    project,
    () => script?.stepDelayMs ?? options.eventDelayMs * 4,
    {
      balance: () => account.platformBalance,
      charge: (amount, note) =>
        addTransaction(state, account, {
          accountType: "platform_balance",
          type: "paper_charge",
          note,
          amount: -amount,
          now: isoNow(),
        }),
    },
    {
      postReply: (content) => {
        const now = isoNow();
        const message = newAssistantMessage({ id: state.nextId("message"), conversationId: conversation.id, now });
        message.content = content;
        conversation.messages.push(message);
        conversation.updated_at = now;
        return message.id as number;
      },
    },
  );
  state.papers.set(conversation.id, space);
  const keys = sections.map((s) => s.section_key);
  if (script?.handoff || script?.commandPhase)
    space.startLater("initial_generation", keys, script, input.requestId ?? null);
  else space.startJob("initial_generation", keys, script);
  return space;
}
