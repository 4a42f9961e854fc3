import { ApiError } from "../../api/apiError";
import { RefusedPathError } from "../../api/clients/operations";
import { isTransientFailure } from "../../api/retry";
import { AgentProtocolError, RunContractError, TaskContractError } from "../protocol/errors";
import { RunTransportProtocolError } from "../transport/errors";

/** Opening a conversation also retries the HTTP plugin's own failure texts. */
export function isTransientLoadFailure(error: unknown): boolean {
  return typeof error === "string" || isTransientFailure(error);
}

export function isProtocolViolation(error: unknown): boolean {
  return (
    error instanceof AgentProtocolError ||
    error instanceof RunContractError ||
    error instanceof RunTransportProtocolError
  );
}

/** A record the page refused on reading: a broken shape, or an answer that was not JSON at all. */
export function isRefusedRecord(error: unknown): boolean {
  return isProtocolViolation(error) || error instanceof TaskContractError || error instanceof SyntaxError;
}

/**
 * An id of the service's that the page will not or cannot put into a request (a dot segment, or half a
 * character): no retry changes it.
 */
export function isRefusedId(error: unknown): boolean {
  return error instanceof RefusedPathError || error instanceof URIError;
}

/** A 4xx answer that retrying cannot change (time-outs and rate limits can). */
export function isFinalClientError(error: unknown): boolean {
  return (
    error instanceof ApiError &&
    error.status >= 400 &&
    error.status <= 499 &&
    error.status !== 408 &&
    error.status !== 429
  );
}

export function isAbortError(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { name?: unknown }).name === "AbortError";
}
