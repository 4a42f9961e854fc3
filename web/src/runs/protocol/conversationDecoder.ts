// Where conversation reads are decoded: in a worker once it has said it runs, in place otherwise (before
// then, where the page has no workers, or after the worker failed).
import {
  FORGET,
  NO_CONTENT,
  type AnswerBody,
  decodeConversationDetail,
  errorOf,
  remember,
  type DecodeAnswer,
  type DecodeMessage,
} from "./conversationDecoding";
import type { ConversationDetail, ConversationMessage } from "./records";

/**
 * Decodes a read of the conversation `key`. A read whose bytes equal the last decoded for its key may
 * answer that very detail object, so a store holding it sees no change.
 */
export type DecodeDetail = (body: AnswerBody, key: number) => Promise<ConversationDetail>;

export interface ConversationDecoder {
  decode: DecodeDetail;
  /** Drops every read remembered, on both sides: one user's conversations do not outlive their sign-out. */
  forget(): void;
}

/** The part of a worker the decoder uses. */
export interface DecodeWorker {
  postMessage(message: DecodeMessage, transfer: Transferable[]): void;
  addEventListener(type: "message", listener: (event: MessageEvent<DecodeAnswer>) => void): void;
  addEventListener(type: "error", listener: (event: Event) => void): void;
  terminate(): void;
}

export const decodeInPlace: DecodeDetail = async (body) => decodeConversationDetail(body);

/** Decodes every read in place and remembers none. */
export const inPlaceDecoder: ConversationDecoder = { decode: decodeInPlace, forget: () => {} };

/** The text a read fails with when the worker stopped before answering it. */
export const WORKER_FAILED_TEXT = "会话内容解析中断，请重试";

interface Pending {
  key: number;
  /** The forgets before it was asked: a read asked before the last forget is not remembered. */
  forgets: number;
  /** The messages of the parts taken so far. */
  parts: ConversationMessage[][];
  resolve: (detail: ConversationDetail) => void;
  reject: (error: Error) => void;
}

/**
 * Starts the worker at once and decodes there once it said it runs; until then, and for good after it
 * failed, reads are decoded in place. A read handed over gives the worker its buffer: the worker's parts
 * are taken one task each and joined into the detail.
 */
export function workerDecoder(start: () => DecodeWorker): ConversationDecoder {
  let worker: DecodeWorker | null = null;
  let ready = false;
  let nextId = 1;
  let forgets = 0;
  const pending = new Map<number, Pending>();
  // The last detail decoded per key, remembered as the worker remembers its bytes.
  const decoded = new Map<number, ConversationDetail>();

  const fail = () => {
    worker?.terminate();
    worker = null;
    ready = false;
    const held = [...pending.values()];
    pending.clear();
    decoded.clear();
    for (const entry of held) entry.reject(new Error(WORKER_FAILED_TEXT));
  };

  try {
    worker = start();
    worker.addEventListener("message", (event) => {
      const answer = event.data;
      if ("ready" in answer) {
        ready = true;
        return;
      }
      const entry = pending.get(answer.id);
      if (!entry) return;
      if ("part" in answer) {
        entry.parts.push(answer.part);
        return;
      }
      pending.delete(answer.id);
      if ("failure" in answer) {
        entry.reject(errorOf(answer.failure));
        return;
      }
      if ("same" in answer) {
        const known = decoded.get(entry.key);
        if (known) entry.resolve(known);
        else entry.reject(new Error(WORKER_FAILED_TEXT));
        return;
      }
      const detail =
        entry.parts.length === 0
          ? answer.detail
          : { ...answer.detail, messages: entry.parts.flat().concat(answer.detail.messages) };
      // The worker remembered its bytes too, and drops them at the forget it takes after this read.
      if (entry.forgets === forgets) remember(decoded, entry.key, detail);
      entry.resolve(detail);
    });
    worker.addEventListener("error", fail);
  } catch {
    worker = null;
  }

  const decode: DecodeDetail = (body, key) => {
    if (!worker || !ready) return decodeInPlace(body, key);
    const target = worker;
    return new Promise<ConversationDetail>((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { key, forgets, parts: [], resolve, reject });
      // Handed over, not copied: a copy of megabytes into the message costs the page tens of milliseconds.
      target.postMessage({ id, key, body }, body === NO_CONTENT ? [] : [body.buffer]);
    });
  };
  const forget = () => {
    forgets += 1;
    decoded.clear();
    // Taken after every read already asked, so the worker's memory ends as the page's does.
    worker?.postMessage(FORGET, []);
  };
  return { decode, forget };
}

/** The page's decoder: the decoding worker where workers exist. */
export function pageDecoder(): ConversationDecoder {
  if (typeof Worker === "undefined") return inPlaceDecoder;
  return workerDecoder(
    () =>
      new Worker(new URL("./conversationDecoding.worker.ts", import.meta.url), {
        type: "module",
        name: "conversation-decoding",
      }),
  );
}
