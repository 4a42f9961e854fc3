import { invoke } from "./bridge";

/** The HTTP plugin's own options; they go to the plugin and never into the standard request. */
export interface NativeFetchOptions {
  maxRedirections?: number;
  /** Milliseconds. */
  connectTimeout?: number;
  proxy?: unknown;
  danger?: unknown;
}

export type NativeFetchInit = RequestInit & NativeFetchOptions;

interface FetchSendAnswer {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

const CANCELLED = "Request cancelled";
const BODYLESS_STATUSES = new Set([101, 103, 204, 205, 304]);

function cancelled(): Error {
  return new Error(CANCELLED);
}

/** Fire-and-forget: a cancel that fails has nothing left to cancel. */
function sendQuietly(cmd: string, rid: number): void {
  invoke(cmd, { rid }).catch(() => {});
}

function asBytes(value: unknown): Uint8Array {
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (Array.isArray(value)) return Uint8Array.from(value as number[]);
  throw new TypeError("HTTP body piece is not bytes");
}

/**
 * The answer body, pulled from the plugin one piece per read. The plugin appends a flag byte to every
 * piece; 1 marks the end (the rest of that piece carries nothing).
 */
function bodyStream(
  responseRid: number,
  signal: AbortSignal | null | undefined,
  onSettled: () => void,
): ReadableStream<Uint8Array> {
  let finished = false;
  let onAbort: (() => void) | undefined;
  const finish = () => {
    finished = true;
    if (onAbort) signal?.removeEventListener("abort", onAbort);
    onSettled();
  };
  const fail = (controller: ReadableStreamDefaultController<Uint8Array>, reason: unknown) => {
    if (finished) return;
    finish();
    controller.error(reason);
    sendQuietly("plugin:http|fetch_cancel_body", responseRid);
  };

  return new ReadableStream<Uint8Array>(
    {
      start(controller) {
        if (!signal) return;
        onAbort = () => fail(controller, CANCELLED);
        if (signal.aborted) onAbort();
        else signal.addEventListener("abort", onAbort, { once: true });
      },
      async pull(controller) {
        for (;;) {
          let bytes: Uint8Array;
          try {
            bytes = asBytes(await invoke("plugin:http|fetch_read_body", { rid: responseRid }));
          } catch (error) {
            fail(controller, error);
            return;
          }
          // An abort that came in while the read was out already failed the stream.
          if (finished) return;
          if (bytes.length === 0) {
            fail(controller, new TypeError("HTTP body piece lacks its end flag"));
            return;
          }
          if (bytes[bytes.length - 1] === 1) {
            finish();
            controller.close();
            return;
          }
          if (bytes.length > 1) {
            controller.enqueue(bytes.slice(0, -1));
            return;
          }
        }
      },
      cancel() {
        if (finished) return;
        finish();
        sendQuietly("plugin:http|fetch_cancel_body", responseRid);
      },
    },
    // Nothing is read ahead: the plugin holds the data until the consumer asks.
    { highWaterMark: 0 },
  );
}

/**
 * A constructed Response has an empty url and only admits statuses 200-599; the plugin's answer carries
 * its final URL and may carry an interim status, so both are laid over the instance (and its copies).
 */
function dressResponse(response: Response, url: string, status: number, statusText: string): Response {
  Object.defineProperty(response, "url", { value: url });
  if (response.status !== status) {
    Object.defineProperty(response, "status", { value: status });
    Object.defineProperty(response, "ok", { value: status >= 200 && status <= 299 });
    Object.defineProperty(response, "statusText", { value: statusText });
  }
  const clone = response.clone.bind(response);
  Object.defineProperty(response, "clone", { value: () => dressResponse(clone(), url, status, statusText) });
  return response;
}

function buildResponse(
  answer: FetchSendAnswer,
  signal: AbortSignal | null | undefined,
  onSettled: () => void,
): Response {
  const headers = new Headers(answer.headers);
  const hasBody = !BODYLESS_STATUSES.has(answer.status);
  const body = hasBody ? bodyStream(answer.rid, signal, onSettled) : null;
  if (!hasBody) onSettled();
  const constructible = answer.status >= 200 && answer.status <= 599;
  const response = new Response(body, {
    status: constructible ? answer.status : 200,
    statusText: answer.statusText,
    headers,
  });
  return dressResponse(response, answer.url, answer.status, answer.statusText);
}

function abortPromise(signal: AbortSignal | null | undefined): { promise: Promise<never>; dispose: () => void } {
  if (!signal) return { promise: new Promise<never>(() => {}), dispose: () => {} };
  let onAbort: () => void = () => {};
  const promise = new Promise<never>((_, reject) => {
    onAbort = () => reject(cancelled());
    signal.addEventListener("abort", onAbort, { once: true });
  });
  return { promise, dispose: () => signal.removeEventListener("abort", onAbort) };
}

/** fetch over the shell's HTTP plugin: the page never uses the web view's own networking. */
export async function nativeFetch(input: RequestInfo | URL, init?: NativeFetchInit): Promise<Response> {
  const signal = init?.signal;
  if (signal?.aborted) throw cancelled();

  const { maxRedirections, connectTimeout, proxy, danger, ...requestInit } = init ?? {};
  // The signal stays with this function; the built request only serves to normalise method, URL and body.
  const { signal: _signal, ...buildInit } = requestInit;
  const request = new Request(input, buildInit);
  const buffer = await request.arrayBuffer();
  const data = buffer.byteLength > 0 ? Array.from(new Uint8Array(buffer)) : null;
  const headers = new Headers(requestInit.headers);
  request.headers.forEach((value, name) => {
    if (!headers.has(name)) headers.set(name, value);
  });

  const clientConfig: Record<string, unknown> = {
    method: request.method,
    url: request.url,
    headers: [...headers],
    data,
  };
  for (const [key, value] of Object.entries({ maxRedirections, connectTimeout, proxy, danger })) {
    if (value !== undefined) clientConfig[key] = value;
  }

  if (signal?.aborted) throw cancelled();
  const requestRid = await invoke<number>("plugin:http|fetch", { clientConfig });
  if (signal?.aborted) {
    sendQuietly("plugin:http|fetch_cancel", requestRid);
    throw cancelled();
  }

  // Until the answer is done with, an abort also cancels the native request itself.
  const cancelRequest = () => sendQuietly("plugin:http|fetch_cancel", requestRid);
  signal?.addEventListener("abort", cancelRequest, { once: true });
  const settle = () => signal?.removeEventListener("abort", cancelRequest);
  const aborted = abortPromise(signal);
  let answer: FetchSendAnswer;
  try {
    answer = await Promise.race([
      invoke<FetchSendAnswer>("plugin:http|fetch_send", { rid: requestRid }),
      aborted.promise,
    ]);
  } catch (error) {
    settle();
    throw error;
  } finally {
    aborted.dispose();
  }
  try {
    return buildResponse(answer, signal, settle);
  } catch (error) {
    // An answer the page cannot hold is not left open in the plugin.
    settle();
    sendQuietly("plugin:http|fetch_cancel_body", answer.rid);
    throw error;
  }
}
