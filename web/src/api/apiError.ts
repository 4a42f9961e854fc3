/** The error of a service request answered with a status outside 200-299. */
export class ApiError extends Error {
  override readonly name = "ApiError";
  readonly status: number;
  /** The `detail` member of the JSON error body as received; absent when there was none. */
  readonly detail: unknown;

  constructor(status: number, message: string, detail?: unknown) {
    super(message);
    this.status = status;
    this.detail = detail;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isNonBlankText(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

/**
 * Picks the message from a parsed error body, or undefined when the body text itself should stay the
 * message. The first rule that applies decides, even when it then falls back to the body text.
 */
function messageFromJson(json: unknown, detail: unknown): string | undefined {
  if (isNonBlankText(detail)) return detail;
  if (isObject(detail) && typeof detail.message === "string") return detail.message;
  if (Array.isArray(detail) && detail.length > 0) {
    const first: unknown = detail[0];
    if (isNonBlankText(first)) return first;
    if (isObject(first) && isNonBlankText(first.msg)) return first.msg;
    return undefined;
  }
  if (isObject(detail) && Array.isArray(detail.reasons)) {
    const reasons = detail.reasons.filter(isNonBlankText);
    return reasons.length > 0 ? reasons.join("；") : undefined;
  }
  if (isObject(json) && isNonBlankText(json.message)) return json.message;
  return undefined;
}

/** Builds the ApiError of an answer outside 200-299, reading its whole body. */
export async function readApiError(response: Response, fallbackPrefix: string): Promise<ApiError> {
  let text = "";
  try {
    text = await response.text();
  } catch {
    // An unreadable body is treated like an empty one: the status still tells the user something.
  }
  if (text === "") return new ApiError(response.status, `${fallbackPrefix}: ${response.status}`);

  let json: unknown;
  try {
    json = JSON.parse(text);
  } catch {
    return new ApiError(response.status, text);
  }
  const detail = isObject(json) ? json.detail : undefined;
  return new ApiError(response.status, messageFromJson(json, detail) ?? text, detail);
}

/** Whether a service error means the access token is no longer accepted. */
export function isUnauthorizedError(error: unknown): error is ApiError {
  if (!(error instanceof ApiError)) return false;
  if (error.status === 401) return true;
  if (error.message.includes("无效的访问令牌")) return true;
  const lower = error.message.toLowerCase();
  return lower.includes("invalid token") || lower.includes("could not validate credentials");
}

/** The HTTP status an issue reports: the service's answer status, or null for any other failure. */
export function statusOf(error: unknown): number | null {
  return error instanceof ApiError ? error.status : null;
}
