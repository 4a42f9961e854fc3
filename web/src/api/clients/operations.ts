import type { ApiClient } from "../apiClient";

/**
 * An id or a path from the service that the page will not put into a request. Never a TypeError: that is
 * how a failed transfer shows, which callers retry; this one no retry can change.
 */
export class RefusedPathError extends Error {
  override readonly name = "RefusedPathError";
}

/**
 * Puts an id into a path as one percent-encoded segment. A dot segment would be resolved away by the URL
 * (".." climbs to the parent path), so it is refused before anything is sent.
 */
export function segment(id: string | number): string {
  const text = String(id);
  if (text === "." || text === "..")
    throw new RefusedPathError(`path segment ${JSON.stringify(text)} is not an identifier`);
  return encodeURIComponent(text);
}

/** "." or "..", written plain or percent-encoded, as the URL standard reads a path segment. */
function isDotSegment(text: string): boolean {
  const plain = text.toLowerCase().replaceAll("%2e", ".");
  return plain === "." || plain === "..";
}

/**
 * A path the service gave (a file's address), kept on the API origin and on the very path given: it must
 * be absolute, and no segment of it a dot segment, which the URL would resolve away ("/../x" and
 * "/%2e%2e/x" both ask for "/x", with the token). Read as the URL reads it: tabs and line breaks dropped,
 * a backslash a separator.
 */
export function servicePath(path: string): string {
  const read = path.replace(/[\t\n\r]/g, "");
  const end = read.search(/[?#]/);
  const pathPart = end < 0 ? read : read.slice(0, end);
  if (!pathPart.startsWith("/") || pathPart.split(/[/\\]/).some(isDotSegment))
    throw new RefusedPathError("服务给出的文件地址无效");
  return path;
}

export function jsonInit(method: string, body: unknown): RequestInit {
  return { method, body: JSON.stringify(body) };
}

// requestBlob sets no type of its own; these calls still carry the JSON type every service call carries.
const JSON_TYPE = { "Content-Type": "application/json" };

/** A call whose answer is not used: only success or failure counts, so the body is never parsed. */
export async function sendIgnoringAnswer(api: ApiClient, path: string, init: RequestInit): Promise<void> {
  await api.requestBlob(path, { ...init, headers: JSON_TYPE });
}

/** A call with a JSON body whose answer is bytes. */
export function requestBytesWithJson(api: ApiClient, path: string, method: string, body: unknown): Promise<Blob> {
  return api.requestBlob(path, { ...jsonInit(method, body), headers: JSON_TYPE });
}
