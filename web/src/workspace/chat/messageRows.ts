import type { ConversationDetail, ConversationMessage, TaskRecord } from "../../runs/protocol/records";
import { buildMessageSlots } from "../../runs/view/messageSlots";
import { groupRequestProcess, isProcessMessage, type GroupedRow } from "../chrome/groupRequestProcess";

/** The rows of a conversation and the messages and tasks they were built from. */
export interface MessageRows {
  messages: readonly ConversationMessage[];
  tasks: readonly TaskRecord[];
  rows: readonly GroupedRow[];
}

/** Rows as last built for a message list: switching back to a conversation the store still holds finds them. */
const builtFor = new WeakMap<readonly ConversationMessage[], MessageRows>();

/** Past this many changed messages the rows are built again from the start. */
const PATCHED_AT_MOST = 8;

/** Whether a message changed only in what its own row shows (a reply's text, thought, files). */
function sameShape(before: ConversationMessage, after: ConversationMessage): boolean {
  return (
    before.id === after.id &&
    before.role === after.role &&
    before.presentation === after.presentation &&
    before.process_group === after.process_group &&
    !isProcessMessage(before) &&
    !isProcessMessage(after)
  );
}

/**
 * A streamed delta changes one message, yet folding retries and request questions reads them all.
 * When the tasks are the same and the changed messages keep their place in the folding, the rows
 * before are kept and only the changed messages are swapped in; otherwise they are built anew. The
 * rows of a message list built once are answered again for it (a conversation switched back to).
 * Throws as `buildMessageSlots` does for an invalid retry chain.
 */
export function messageRowsOf(detail: ConversationDetail, before: MessageRows | null): MessageRows {
  const { messages, tasks } = detail;
  if (before && before.messages === messages && before.tasks === tasks) return before;
  const held = builtFor.get(messages);
  if (held && held.tasks === tasks) return held;
  const rows = patchedRows(detail, before) ?? {
    messages,
    tasks,
    rows: groupRequestProcess(buildMessageSlots(detail).map((slot) => slot.message)),
  };
  builtFor.set(messages, rows);
  return rows;
}

/** The rows built before for this conversation's messages and tasks, if any. */
export function heldRowsOf({ messages, tasks }: ConversationDetail): MessageRows | null {
  const held = builtFor.get(messages);
  return held && held.tasks === tasks ? held : null;
}

/** The rows before with the changed messages swapped in, when they keep their places; else null. */
function patchedRows({ messages, tasks }: ConversationDetail, before: MessageRows | null): MessageRows | null {
  if (!before || before.tasks !== tasks || before.messages.length !== messages.length) return null;
  const changed: number[] = [];
  for (let i = 0; i < messages.length; i++) {
    if (before.messages[i] === messages[i]) continue;
    if (changed.length === PATCHED_AT_MOST || !sameShape(before.messages[i]!, messages[i]!)) return null;
    changed.push(i);
  }
  const rows = before.rows.slice();
  for (const i of changed) {
    // Rows mostly keep the messages' order and leave some out: a message's row is looked for from its
    // index back first (a delta into the newest reply finds it at once), then the rest.
    const was = before.messages[i]!;
    let at = Math.min(i, rows.length - 1);
    while (at >= 0 && rows[at]!.message !== was) at -= 1;
    if (at < 0) at = rows.findIndex((row, index) => index > i && row.message === was);
    if (at >= 0) rows[at] = { ...rows[at]!, message: messages[i]! };
  }
  return { messages, tasks, rows };
}
