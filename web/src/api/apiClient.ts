import { ApiError, isUnauthorizedError, readApiError } from "./apiError";

/** A fetch-compatible function: the service fetch in the program, a recording fake in tests. */
export type FetchLike = (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>;

/** Where the client reads the access token; null when signed out. */
export interface TokenReader {
  getToken(): string | null | Promise<string | null>;
}

export interface ApiClientOptions {
  /** The service's API origin; request paths are appended to it unchanged. */
  baseUrl: string;
  fetch: FetchLike;
  tokenStore: TokenReader;
  /** Called with the error of a signed request the service no longer accepts. */
  onUnauthorized?: ((error: ApiError) => void) | null;
}

export interface ApiClient {
  /** Resolves to the parsed JSON answer, or to undefined for HTTP 204. */
  request<T = unknown>(path: string, init?: RequestInit): Promise<T>;
  /** Resolves to the answer's bytes, typed with its Content-Type. */
  requestBlob(path: string, init?: RequestInit): Promise<Blob>;
}

const ERROR_PREFIX = "请求失败";

function isMultipart(body: RequestInit["body"]): boolean {
  return typeof FormData !== "undefined" && body instanceof FormData;
}

/**
 * Sends one service request: the JSON type unless told otherwise, the bearer token when signed in. An
 * answer outside 200-299 rejects with its ApiError, after a refused token was reported to onUnauthorized.
 */
export async function sendServiceRequest(
  options: ApiClientOptions,
  path: string,
  init: RequestInit | undefined,
  json: boolean,
  errorPrefix = ERROR_PREFIX,
): Promise<Response> {
  const token = await options.tokenStore.getToken();
  const headers = new Headers(init?.headers);
  if (json && !headers.has("Content-Type") && !isMultipart(init?.body)) {
    headers.set("Content-Type", "application/json");
  }
  if (token) headers.set("Authorization", `Bearer ${token}`);

  const response = await options.fetch(options.baseUrl + path, { ...init, headers });
  if (response.status < 200 || response.status > 299) {
    const error = await readApiError(response, errorPrefix);
    if (token && isUnauthorizedError(error)) options.onUnauthorized?.(error);
    throw error;
  }
  return response;
}

export function createApiClient(options: ApiClientOptions): ApiClient {
  const send = (path: string, init: RequestInit | undefined, json: boolean) =>
    sendServiceRequest(options, path, init, json);

  return {
    async request<T>(path: string, init?: RequestInit): Promise<T> {
      const response = await send(path, init, true);
      if (response.status === 204) return undefined as T;
      return (await response.json()) as T;
    },
    async requestBlob(path: string, init?: RequestInit): Promise<Blob> {
      const response = await send(path, init, false);
      const bytes = await response.arrayBuffer();
      return new Blob([bytes], { type: response.headers.get("Content-Type") ?? "" });
    },
  };
}
