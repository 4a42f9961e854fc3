import { wordTechnicalFailure } from "./technicalFailure";
import { wordServiceDetail, wordTransportFailure } from "./transportFailure";

/** What a failure from the service says when its own text cannot be shown as it is. */
export const SERVICE_FAILURE_TEXT = "服务暂时无法正常响应，请稍后重试。";
/** An answer that should have been JSON but could not be read as such. */
export const UNREADABLE_ANSWER_TEXT = "服务返回的内容无法识别，请稍后重试。";

// A card shows a few lines; anything longer is a dump (a stack, a page), not a message.
const MAX_LENGTH = 300;
const MAX_LINES = 4;

function looksLikeMarkup(text: string): boolean {
  const start = text.trimStart().slice(0, 200).toLowerCase();
  return start.startsWith("<") || start.includes("<html") || start.includes("<!doctype") || start.includes("<body");
}

function statusOf(error: unknown): number | undefined {
  if (typeof error !== "object" || error === null || !("status" in error)) return undefined;
  const status = (error as { status: unknown }).status;
  return typeof status === "number" && Number.isInteger(status) ? status : undefined;
}

/**
 * The text shown for a failure. A message that is markup (a gateway's error page) or longer than a
 * few lines becomes the status and a short sentence; a JSON answer that could not be parsed (the
 * engine's own English parse message) becomes a Chinese sentence; a network failure says what happened
 * and what to do, without the shell's technical text; a failure the shell or the engine reports in technical
 * English gets its Chinese text; a service's refusal in English alone gets a Chinese sentence before it.
 * Anything else stays as it is.
 */
export function readableErrorText(error: unknown, text: string): string {
  if (error instanceof SyntaxError) return UNREADABLE_ANSWER_TEXT;
  const worded = wordTransportFailure(text);
  if (worded !== text) return worded;
  const technical = wordTechnicalFailure(text);
  if (technical !== text) return technical;
  const tooLong = text.length > MAX_LENGTH || text.split("\n").length > MAX_LINES;
  const status = statusOf(error);
  if (!looksLikeMarkup(text) && !tooLong) return status === undefined ? text : wordServiceDetail(status, text);
  return status === undefined ? SERVICE_FAILURE_TEXT : `服务请求失败（HTTP ${status}）：${SERVICE_FAILURE_TEXT}`;
}

/**
 * A text shown as a store kept it (an error text, not the error): its transport or technical failure put in
 * the user's words, the rest unchanged.
 */
export function wordFailureText(text: string): string {
  return wordTechnicalFailure(wordTransportFailure(text));
}
