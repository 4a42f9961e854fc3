import { ApiError, isUnauthorizedError, readApiError } from "./apiError";

/** A request's init, plus how much of its body went out so far (uploads sent in pieces). */
export type ServiceRequestInit = RequestInit & { onUploadProgress?: (sent: number, total: number) => void };

/** A fetch-compatible function: the service fetch in the program, a recording fake in tests. */
export type FetchLike = (input: RequestInfo | URL, init?: ServiceRequestInit) => Promise<Response>;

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
  /** How long a request may receive nothing (no head, no body bytes) before it fails. */
  responseTimeoutMs?: number;
}

export const RESPONSE_TIMEOUT_MS = 30_000;
export const RESPONSE_TIMEOUT_TEXT = "服务长时间没有响应，请检查网络后重试。";

/** A request that received nothing from the service for the response time-out. */
export class ResponseTimeoutError extends Error {
  override readonly name = "ResponseTimeoutError";
  constructor() {
    super(RESPONSE_TIMEOUT_TEXT);
  }
}

/**
 * An idle deadline for one request: `touch` when something arrived. When it passes, the request's
 * signal aborts (the transport stops) and `expired` rejects with the time-out error.
 */
function idleDeadline(ms: number, outer: AbortSignal | null | undefined) {
  const timeout = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  let expire: (error: Error) => void = () => {};
  const expired = new Promise<never>((_, reject) => {
    expire = reject;
  });
  expired.catch(() => {});
  const touch = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      expire(new ResponseTimeoutError());
      timeout.abort();
    }, ms);
  };
  touch();
  return {
    signal: outer ? AbortSignal.any([outer, timeout.signal]) : timeout.signal,
    touch,
    expired,
    dispose: () => clearTimeout(timer),
  };
}

/**
 * The most bytes a caller takes of an answer with the given Content-Type (null: no limit), and the
 * error it fails with beyond that. Reading stops there: the rest is never fetched.
 */
export interface BodyLimit {
  bytesFor(contentType: string): number | null;
  refusal(): Error;
  /** Whether an error is this limit's refusal. */
  refuses(error: unknown): boolean;
}

/** The whole body, each piece keeping the deadline alive. */
async function readBody(
  response: Response,
  touch: () => void,
  limit: number | null = null,
  refusal?: () => Error,
): Promise<Uint8Array<ArrayBuffer>> {
  if (!response.body) return new Uint8Array(new ArrayBuffer(0));
  const reader = response.body.getReader();
  const pieces: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    touch();
    pieces.push(value);
    size += value.length;
    if (limit !== null && size > limit) {
      await reader.cancel().catch(() => {});
      throw refusal ? refusal() : new Error("answer too large");
    }
  }
  const bytes = new Uint8Array(new ArrayBuffer(size));
  let offset = 0;
  for (const piece of pieces) {
    bytes.set(piece, offset);
    offset += piece.length;
  }
  return bytes;
}

export interface ApiClient {
  /** Resolves to the parsed JSON answer, or to undefined for HTTP 204. */
  request<T = unknown>(path: string, init?: ServiceRequestInit): Promise<T>;
  /**
   * Resolves to a JSON answer's bytes, unparsed, in a buffer of their own (null for HTTP 204), for an
   * answer large enough that the caller decodes it elsewhere.
   */
  requestBytes(path: string, init?: ServiceRequestInit): Promise<Uint8Array<ArrayBuffer> | null>;
  /** Resolves to the answer's bytes, typed with its Content-Type; `limit` stops reading early. */
  requestBlob(path: string, init?: RequestInit, limit?: BodyLimit): Promise<Blob>;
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
  init: ServiceRequestInit | undefined,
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
  const timeoutMs = options.responseTimeoutMs ?? RESPONSE_TIMEOUT_MS;

  // The service may go silent at any point; a request that receives nothing for the time-out fails
  // with a clear text instead of waiting for ever. (Event streams, idle by design, do not come here.)
  async function exchange<T>(
    path: string,
    init: ServiceRequestInit | undefined,
    json: boolean,
    read: (response: Response, bytes: (limit?: BodyLimit) => Promise<Uint8Array<ArrayBuffer>>) => Promise<T>,
  ): Promise<T> {
    const deadline = idleDeadline(timeoutMs, init?.signal);
    const work = (async () => {
      // A body that is still going out counts as the exchange being alive.
      const onUploadProgress = (sent: number, total: number) => {
        deadline.touch();
        init?.onUploadProgress?.(sent, total);
      };
      const response = await sendServiceRequest(
        options,
        path,
        { ...init, signal: deadline.signal, onUploadProgress },
        json,
      );
      deadline.touch();
      return read(response, (limit) =>
        readBody(
          response,
          deadline.touch,
          limit?.bytesFor(response.headers.get("Content-Type") ?? "") ?? null,
          limit?.refusal,
        ),
      );
    })();
    try {
      return await Promise.race([work, deadline.expired]);
    } finally {
      deadline.dispose();
    }
  }

  return {
    request<T>(path: string, init?: ServiceRequestInit): Promise<T> {
      return exchange(path, init, true, async (response, bytes) => {
        if (response.status === 204) return undefined as T;
        return JSON.parse(new TextDecoder().decode(await bytes())) as T;
      });
    },
    requestBytes(path: string, init?: ServiceRequestInit): Promise<Uint8Array<ArrayBuffer> | null> {
      return exchange(path, init, true, async (response, bytes) => (response.status === 204 ? null : bytes()));
    },
    requestBlob(path: string, init?: RequestInit, limit?: BodyLimit): Promise<Blob> {
      return exchange(path, init, false, async (response, bytes) => {
        return new Blob([await bytes(limit)], { type: response.headers.get("Content-Type") ?? "" });
      });
    },
  };
}
