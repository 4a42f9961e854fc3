import type { ConversationMessage } from "../../runs/protocol/records";

export interface ProcessEntry {
  question: string;
  answer: string;
}

export interface GroupedRow {
  message: ConversationMessage;
  processEntries: ProcessEntry[];
}

function groupOf(message: ConversationMessage): string | null {
  const group = message.process_group;
  return typeof group === "string" && group !== "" ? group : typeof group === "number" ? String(group) : null;
}

/** A clarification question or answer of a request (folded into the request's reply). */
export const isProcessMessage = (message: ConversationMessage) =>
  message.presentation === "request_process" && groupOf(message) !== null;
const isProcess = isProcessMessage;
const isReply = (message: ConversationMessage) =>
  message.role === "assistant" && message.presentation !== "request_process" && message.presentation !== "paper_status";

const NO_ENTRIES: ProcessEntry[] = [];

/** Folds the answered clarification questions of a request into the reply that followed them. */
export function groupRequestProcess(messages: readonly ConversationMessage[]): GroupedRow[] {
  const groups = new Map<string, ConversationMessage[]>();
  for (const message of messages) {
    if (!isProcess(message)) continue;
    const key = groupOf(message)!;
    groups.set(key, [...(groups.get(key) ?? []), message]);
  }
  const accepted = new Map<string, ProcessEntry[]>();
  for (const [key, members] of groups) {
    const replies = messages.filter((message) => isReply(message) && groupOf(message) === key).length;
    const alternates = members.every((message, i) => message.role === (i % 2 === 0 ? "assistant" : "user"));
    if (replies !== 1 || members.length % 2 !== 0 || !alternates) continue;
    const entries: ProcessEntry[] = [];
    for (let i = 0; i < members.length; i += 2)
      entries.push({ question: members[i]!.content, answer: members[i + 1]!.content });
    accepted.set(key, entries);
  }
  const rows: GroupedRow[] = [];
  for (const message of messages) {
    if (message.presentation === "paper_status") continue;
    const key = groupOf(message);
    if (isProcess(message) && accepted.has(key!)) continue;
    rows.push({
      message,
      processEntries: key !== null && !isProcess(message) ? (accepted.get(key) ?? NO_ENTRIES) : NO_ENTRIES,
    });
  }
  return rows;
}
