// Checks on the request records the flow takes in; the client checks only identity.
import type { ClarificationRequest } from "../api/clients/requestClient";

export const REQUEST_UNREADABLE_TEXT = "请求记录无法识别，输入已保留，请稍后再次发送。";
/** Shown for a failed request the service gave no reason for, so a failure is never silent. */
export const REQUEST_FAILED_TEXT = "请求处理失败，输入已保留，请修改后重新发送。";

export const KNOWN_REQUEST_STATUSES: ReadonlySet<string> = new Set([
  "interpreting",
  "waiting",
  "ready",
  "paper_confirmation",
  "dispatched",
  "completed",
  "cancelled",
  "failed",
]);

/** The members the flow relies on: identity, revision, a status text and an input object. */
export function isRequestRecord(value: unknown): value is ClarificationRequest {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.request_id === "string" &&
    typeof record.conversation_id === "number" &&
    typeof record.revision === "number" &&
    typeof record.status === "string" &&
    typeof record.input === "object" &&
    record.input !== null &&
    !Array.isArray(record.input)
  );
}

/** The decision's options when they are a list of texts; anything else offers none. */
export function requestOptions(request: ClarificationRequest): string[] {
  const options = request.decision?.options;
  return Array.isArray(options) ? options.filter((option): option is string => typeof option === "string") : [];
}

export function textOr(value: unknown, fallback: string | null = null): string | null {
  return typeof value === "string" && value !== "" ? value : fallback;
}
