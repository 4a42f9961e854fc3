import { parseSelectedSkills } from "../../api/contracts/skills";
import { parseSelectedTemplate } from "../../api/contracts/selectedTemplate";
import { RunContractError } from "./errors";
import { parseResearchPlan } from "./parseResearchPlan";
import { parseRun } from "./parseRun";
import { parseTask } from "./parseTask";
import type { ConversationDetail, ConversationMessage } from "./records";

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function parseDetailMessage(value: unknown, index: number): ConversationMessage {
  const path = `conversation.messages[${index}]`;
  // Not a transport failure: a plain TypeError here would be retried as if the network had failed.
  if (!isObject(value)) throw new RunContractError(`${path} must be an object`, path, value);
  const message = value;
  const plan = message.research_plan;
  return {
    ...message,
    research_plan: plan === null || plan === undefined ? null : parseResearchPlan(plan, `${path}.research_plan`),
    selected_skills: parseSelectedSkills(message.selected_skills, `${path}.selected_skills`),
    selected_template: parseSelectedTemplate(message.selected_template),
  } as unknown as ConversationMessage;
}

/** The answer of a conversation read: the envelope checked here, tasks and runs by their own validators. */
export function parseConversationDetail(value: unknown): ConversationDetail {
  if (!isObject(value)) throw new RunContractError("conversation must be an object", "conversation", value);
  const { messages, tasks, runs } = value;
  if (!Array.isArray(messages) || !Array.isArray(tasks) || !Array.isArray(runs)) {
    throw new RunContractError("conversation messages, tasks, and runs must be arrays", "conversation", value);
  }
  return {
    ...value,
    messages: messages.map((message: unknown, index) => parseDetailMessage(message, index)),
    tasks: tasks.map((task: unknown, index) => parseTask(task, `conversation.tasks[${index}]`)),
    runs: runs.map((run: unknown, index) => parseRun(run, `conversation.runs[${index}]`)),
  } as ConversationDetail;
}
