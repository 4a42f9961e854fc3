import { parseSelectedSkills } from "../../api/contracts/skills";
import { parseSelectedTemplate } from "../../api/contracts/selectedTemplate";
import { runChecks as check } from "./fieldChecks";
import type { ConversationMessage, MessageThought } from "./records";

const ROLES = ["user", "assistant"] as const;

/** Admits a conversation message: every member stays, the checked ones are validated or replaced. */
export function parseMessage(value: unknown, path = "message"): ConversationMessage {
  const message = check.object(value, path);
  const role = check.oneOf(message.role, `${path}.role`, ROLES);
  if (!Array.isArray(message.attachments) || !Array.isArray(message.artifacts)) {
    check.fail(`${path} attachments/artifacts must be arrays`, path, value);
  }
  let thought: MessageThought | null = null;
  if (message.thought !== null) {
    const raw = check.object(message.thought, `${path}.thought`);
    check.nonEmptyText(raw.content, `${path}.thought.content`);
    thought = raw as MessageThought;
  }
  const id = check.integer(message.id, `${path}.id`, 1);
  const selectedSkills = parseSelectedSkills(message.selected_skills, `${path}.selected_skills`);
  const selectedTemplate = parseSelectedTemplate(message.selected_template);
  if (typeof message.content !== "string")
    check.fail(`${path}.content must be a string`, `${path}.content`, message.content);
  const createdAt = check.nonEmptyText(message.created_at, `${path}.created_at`);
  return {
    ...message,
    role,
    thought,
    id,
    selected_skills: selectedSkills,
    selected_template: selectedTemplate,
    content: message.content as string,
    created_at: createdAt,
  } as ConversationMessage;
}
