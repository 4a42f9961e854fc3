// Test-only: a conversation of many finished exchanges at once, for measuring how the page opens a
// long one (asking thousands of questions through runs would take minutes).
import { isoNow } from "../clock.js";
import { createConversation } from "../conversations/routes.js";
import { HttpError } from "../http/errors.js";
import { newAssistantMessage, newUserMessage } from "../runs/records.js";
import type { ServiceState } from "../state/store.js";
import type { Json } from "../state/types.js";

/** Past this a seeded conversation is a fault of the caller, not a measurement. */
const MAX_EXCHANGES = 50_000;
/** Past this a seeded list is a fault of the caller too. */
const MAX_CONVERSATIONS = 200_000;
/** A reply built here may be far larger than a control body may be; past this it is a fault too. */
const MAX_REPLY_CHARS = 50_000_000;

export function seedConversation(state: ServiceState, body: Record<string, unknown>): Json {
  const username = typeof body.username === "string" ? body.username : "demo";
  const account = state.findAccountByUsername(username);
  if (!account) throw new HttpError(404, `no user ${username}`);
  const { title, exchanges, reply } = body;
  if (typeof title !== "string" || title.trim() === "") throw new HttpError(422, "title must be a non-empty string");
  if (typeof exchanges !== "number" || !Number.isInteger(exchanges) || exchanges < 1 || exchanges > MAX_EXCHANGES) {
    throw new HttpError(422, `exchanges must be a whole number from 1 to ${MAX_EXCHANGES}`);
  }
  if (reply !== undefined && typeof reply !== "string") throw new HttpError(422, "reply must be a string");
  const text = replyText(reply ?? "回答", body.repeat, body.tail, body.head);
  // Exchanges may follow those of a conversation seeded before (one whose first reply has files).
  const existing = body.conversationId === undefined ? null : state.conversations.get(Number(body.conversationId));
  if (body.conversationId !== undefined && (!existing || existing.userId !== account.user.id)) {
    throw new HttpError(404, "conversation not found");
  }
  const conversation =
    existing ??
    createConversation(state, account, {
      title,
      source: "academic",
      schoolName: account.user.school_name,
    });
  const now = isoNow();
  for (let i = 1; i <= exchanges; i++) {
    conversation.messages.push(
      newUserMessage({
        id: state.nextId("message"),
        conversationId: conversation.id,
        content: `问题 ${i}`,
        attachments: [],
        selectedSkills: [],
        selectedTemplate: null,
        now,
      }),
      {
        ...newAssistantMessage({ id: state.nextId("message"), conversationId: conversation.id, now }),
        content: `${i} ${text}`,
      },
    );
  }
  return { ok: true, conversationId: conversation.id, messages: conversation.messages.length };
}

/**
 * `count` empty conversations at once, titled "<title> 1" to "<title> <count>", for measuring a long
 * conversation list; made in order, so the list shows the last one first.
 */
export function seedConversations(state: ServiceState, body: Record<string, unknown>): Json {
  const username = typeof body.username === "string" ? body.username : "demo";
  const account = state.findAccountByUsername(username);
  if (!account) throw new HttpError(404, `no user ${username}`);
  const { title, count } = body;
  if (typeof title !== "string" || title.trim() === "") throw new HttpError(422, "title must be a non-empty string");
  if (typeof count !== "number" || !Number.isInteger(count) || count < 1 || count > MAX_CONVERSATIONS) {
    throw new HttpError(422, `count must be a whole number from 1 to ${MAX_CONVERSATIONS}`);
  }
  const ids: number[] = [];
  for (let n = 1; n <= count; n++) {
    ids.push(
      createConversation(state, account, {
        title: `${title} ${n}`,
        source: "academic",
        schoolName: account.user.school_name,
      }).id,
    );
  }
  return { ok: true, first: ids[0]!, last: ids.at(-1)! };
}

/**
 * `head`, then the reply `repeat` times over, then `tail`: a reply of megabytes is built here, since the body
 * that asks for it may hold only a megabyte.
 */
function replyText(reply: string, repeat: unknown, tail: unknown, head: unknown): string {
  if (repeat !== undefined && (typeof repeat !== "number" || !Number.isInteger(repeat) || repeat < 1)) {
    throw new HttpError(422, "repeat must be a whole number from 1");
  }
  if (tail !== undefined && typeof tail !== "string") throw new HttpError(422, "tail must be a string");
  if (head !== undefined && typeof head !== "string") throw new HttpError(422, "head must be a string");
  const times = repeat ?? 1;
  const start = head ?? "";
  const end = tail ?? "";
  if (start.length + reply.length * times + end.length > MAX_REPLY_CHARS) {
    throw new HttpError(422, `a reply may hold at most ${MAX_REPLY_CHARS} characters`);
  }
  return start + reply.repeat(times) + end;
}
