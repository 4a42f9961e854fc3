// A conversation read turned from the answer's bytes into a checked detail. Pure, so it runs alike in the
// page and in the decoding worker; a refusal crosses the worker boundary as a plain record and is rebuilt
// there as the error it was.
import { RunContractError, TaskContractError } from "./errors";
import { parseConversationDetail } from "./parseConversationDetail";
import type { ConversationDetail, ConversationMessage } from "./records";

/** An answer of no content (HTTP 204) as the reader passes it on. */
export const NO_CONTENT = null;

/** An answer's body: its bytes in a buffer of their own, or no content. */
export type AnswerBody = Uint8Array<ArrayBuffer> | typeof NO_CONTENT;

/**
 * The checked detail of an answer body (null: no content). A body that is not JSON fails with its
 * SyntaxError; a record the checks refuse, with the contract error naming what was refused.
 */
export function decodeConversationDetail(bytes: Uint8Array | typeof NO_CONTENT): ConversationDetail {
  const answer: unknown = bytes === NO_CONTENT ? undefined : JSON.parse(new TextDecoder().decode(bytes));
  try {
    return parseConversationDetail(answer);
  } catch (error) {
    // Every refusal is the record's fault, never a transport failure to retry.
    if (error instanceof RunContractError || error instanceof TaskContractError) throw error;
    const text = error instanceof Error ? error.message : String(error);
    throw new RunContractError(text, /^[\w.[\]]+/.exec(text)?.[0] ?? "conversation", answer);
  }
}

/** A decoding failure as it crosses to the page. */
export type DecodeFailure =
  | { kind: "syntax" | "other"; message: string }
  | { kind: "run" | "task"; message: string; path: string; value: unknown };

export function failureOf(error: unknown): DecodeFailure {
  if (error instanceof RunContractError || error instanceof TaskContractError) {
    const kind = error instanceof RunContractError ? "run" : "task";
    return { kind, message: error.message, path: error.path, value: error.value };
  }
  const message = error instanceof Error ? error.message : String(error);
  return { kind: error instanceof SyntaxError ? "syntax" : "other", message };
}

export function errorOf(failure: DecodeFailure): Error {
  switch (failure.kind) {
    case "run":
      return new RunContractError(failure.message, failure.path, failure.value);
    case "task":
      return new TaskContractError(failure.message, failure.path, failure.value);
    case "syntax":
      return new SyntaxError(failure.message);
    case "other":
      return new Error(failure.message);
  }
}

/** What the page asks the worker, and what it answers. */
export interface DecodeRequest {
  id: number;
  /** Reads of one key (a conversation) are compared with the last one decoded: see `same`. */
  key: number;
  body: AnswerBody;
}

/** Drops every read the worker remembers, as the page drops its details (on signing out). */
export const FORGET = { forget: true } as const;

/** Every message the page sends the worker. */
export type DecodeMessage = DecodeRequest | typeof FORGET;

/**
 * A detail crosses as parts of its messages, then the rest (its last messages in it): the page takes
 * each part in a task of its own, since taking thousands of messages at once would hold its main thread.
 */
export type DecodeAnswer =
  | { ready: true }
  | { id: number; part: ConversationMessage[] }
  | { id: number; detail: ConversationDetail }
  /** The bytes equal those of the last detail decoded for the key: the page holds that detail already. */
  | { id: number; same: true }
  | { id: number; failure: DecodeFailure };

/** Messages per part: a part takes the page a few milliseconds. */
export const MESSAGES_PER_PART = 200;

/** The worker's first word: it runs, so reads may be handed to it. */
export const READY: DecodeAnswer = { ready: true };

/** How many keys' last reads are remembered, on both sides alike. */
export const REMEMBERED_KEYS = 4;

/** Remembers `value` as the key's newest, forgetting the key longest unchanged past `REMEMBERED_KEYS`. */
export function remember<V>(held: Map<number, V>, key: number, value: V): void {
  held.delete(key);
  held.set(key, value);
  if (held.size > REMEMBERED_KEYS) held.delete(held.keys().next().value!);
}

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  // Four bytes a step where both start aligned (a buffer of their own does).
  const words = a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0 ? a.length >> 2 : 0;
  if (words > 0) {
    const wa = new Int32Array(a.buffer, a.byteOffset, words);
    const wb = new Int32Array(b.buffer, b.byteOffset, words);
    for (let i = 0; i < words; i++) if (wa[i] !== wb[i]) return false;
  }
  for (let i = words * 4; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** The worker's side of one message: a read's answers in order (none for a forget); never throws. */
export function workerAnswers(
  message: DecodeMessage,
  held: Map<number, Uint8Array>,
  perPart = MESSAGES_PER_PART,
): DecodeAnswer[] {
  if ("forget" in message) {
    held.clear();
    return [];
  }
  return answersOf(message, held, perPart);
}

/**
 * The answers to one read, in order; never throws. `held` keeps the bytes of the
 * last detail decoded per key, changed only as the page's memory of details is (on a decoded detail).
 */
export function answersOf(
  request: DecodeRequest,
  held: Map<number, Uint8Array>,
  perPart = MESSAGES_PER_PART,
): DecodeAnswer[] {
  const { id, key, body: bytes } = request;
  const before = held.get(key);
  if (bytes !== NO_CONTENT && before && sameBytes(before, bytes)) return [{ id, same: true }];
  let detail: ConversationDetail;
  try {
    detail = decodeConversationDetail(bytes);
  } catch (error) {
    return [{ id, failure: failureOf(error) }];
  }
  // A detail is never decoded from no content, so the bytes are there.
  if (bytes !== NO_CONTENT) remember(held, key, bytes);
  const answers: DecodeAnswer[] = [];
  const { messages } = detail;
  let start = 0;
  for (; messages.length - start > perPart; start += perPart) {
    answers.push({ id, part: messages.slice(start, start + perPart) });
  }
  answers.push({ id, detail: start === 0 ? detail : { ...detail, messages: messages.slice(start) } });
  return answers;
}
