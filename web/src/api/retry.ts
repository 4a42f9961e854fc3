import { ApiError } from "./apiError";

/**
 * The one rule for retrying live data: transport type errors and the service's answers that say
 * "try again" (no status, time-out, too many requests, server side).
 */
export function isTransientFailure(error: unknown): boolean {
  if (error instanceof TypeError) return true;
  if (!(error instanceof ApiError)) return false;
  const { status } = error;
  return status === 0 || status === 408 || status === 429 || status >= 500;
}
