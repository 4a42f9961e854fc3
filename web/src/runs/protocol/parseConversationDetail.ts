import { parseSelectedSkills } from "../../api/contracts/skills";
import { parseSelectedTemplate } from "../../api/contracts/selectedTemplate";
import { RunContractError } from "./errors";
import { runChecks as check } from "./fieldChecks";
import { parseResearchPlan } from "./parseResearchPlan";
import { parseRun } from "./parseRun";
import { parseTask } from "./parseTask";
import type { ConversationDetail, ConversationMessage, MessageThought } from "./records";

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const ROLES = ["user", "assistant"] as const;

/** A list member the service may leave out; anything but an array of objects is refused. */
function objectList(value: unknown, path: string): unknown[] {
  if (value === undefined || value === null) return [];
  if (!Array.isArray(value)) check.fail(`${path} must be an array`, path, value);
  (value as unknown[]).forEach((entry, index) => check.object(entry, `${path}[${index}]`));
  return value as unknown[];
}

/**
 * A message of a conversation read. The members the views draw are checked here, so a refused record
 * fails the read (and shows as that conversation's error) instead of failing a render.
 */
function parseDetailMessage(value: unknown, index: number): ConversationMessage {
  const path = `conversation.messages[${index}]`;
  // Not a transport failure: a plain TypeError here would be retried as if the network had failed.
  if (!isObject(value)) throw new RunContractError(`${path} must be an object`, path, value);
  const message = value;
  const id = check.integer(message.id, path, 1, "id");
  const role = check.oneOf(message.role, path, ROLES, "role");
  const content = message.content ?? "";
  if (typeof content !== "string") return check.fail(`${path}.content must be a string`, `${path}.content`, content);
  const createdAt = message.created_at;
  if (createdAt !== undefined && (typeof createdAt !== "string" || Number.isNaN(Date.parse(createdAt)))) {
    return check.fail(`${path}.created_at must be a date`, `${path}.created_at`, createdAt);
  }
  if (message.presentation !== undefined && message.presentation !== null) {
    check.nonEmptyText(message.presentation, path, "presentation");
  }
  let thought: MessageThought | null = null;
  if (message.thought !== undefined && message.thought !== null) {
    const raw = check.object(message.thought, path, "thought");
    thought = { ...raw, content: check.nonEmptyText(raw.content, `${path}.thought`, "content") };
  }
  const plan = message.research_plan;
  return {
    ...message,
    id,
    role,
    content,
    created_at: createdAt,
    thought,
    attachments: objectList(message.attachments, `${path}.attachments`),
    artifacts: objectList(message.artifacts, `${path}.artifacts`),
    research_plan: plan === null || plan === undefined ? null : parseResearchPlan(plan, `${path}.research_plan`),
    selected_skills: parseSelectedSkills(message.selected_skills, `${path}.selected_skills`),
    selected_template: parseSelectedTemplate(message.selected_template),
  };
}

/** The answer of a conversation read: the envelope checked here, tasks and runs by their own validators. */
export function parseConversationDetail(value: unknown): ConversationDetail {
  if (!isObject(value)) throw new RunContractError("conversation must be an object", "conversation", value);
  const { messages, tasks, runs } = value;
  if (!Array.isArray(messages) || !Array.isArray(tasks) || !Array.isArray(runs)) {
    throw new RunContractError("conversation messages, tasks, and runs must be arrays", "conversation", value);
  }
  const text = (member: unknown) => (typeof member === "string" ? member : null);
  return {
    ...value,
    id: check.integer(value.id, "conversation", 1, "id"),
    title: text(value.title),
    messages: messages.map((message: unknown, index) => parseDetailMessage(message, index)),
    tasks: tasks.map((task: unknown, index) => parseTask(task, `conversation.tasks[${index}]`)),
    runs: runs.map((run: unknown, index) => parseRun(run, `conversation.runs[${index}]`)),
  };
}
