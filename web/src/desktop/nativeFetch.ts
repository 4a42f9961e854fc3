import { type BodyProgress, closeBody, invoke, isUnreadableBody, openBody, sendBody } from "./bridge";

/** The HTTP plugin's own options; they go to the plugin and never into the standard request. */
export interface NativeFetchOptions {
  maxRedirections?: number;
  /** Milliseconds. */
  connectTimeout?: number;
  proxy?: unknown;
  danger?: unknown;
  /** Called as the request body goes out (bodies sent in pieces: files and larger bodies). */
  onUploadProgress?: BodyProgress;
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
/** The text of an upload whose file was deleted or moved after it was chosen. */
export const UNREADABLE_UPLOAD_TEXT = "文件已不存在或无法读取，请重新选择该文件。";
// Bodies above this go to the shell in pieces rather than inside the command's arguments.
const INLINE_BODY_LIMIT = 64 * 1024;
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
            // The answer's buffer is this read's own (taken once from the shell), so the chunk is a
            // view over it without the flag byte rather than a copy; every reader honours the view.
            controller.enqueue(bytes.subarray(0, bytes.length - 1));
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

/** Form-data names and file names escaped as browsers send them. */
function formName(text: string): string {
  return text.replace(/\r/g, "%0D").replace(/\n/g, "%0A").replace(/"/g, "%22");
}

function randomBoundary(): string {
  const bytes = new Uint8Array(12);
  crypto.getRandomValues(bytes);
  return `----TessaryFormBoundary${Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("")}`;
}

/**
 * Multipart form data as one blob whose file parts stay references to the files: nothing is read
 * until the pieces are sent, so an upload never holds the file in memory.
 */
export function multipartBody(form: FormData): { blob: Blob; contentType: string } {
  const boundary = randomBoundary();
  const parts: BlobPart[] = [];
  form.forEach((value, name) => {
    if (typeof value === "string") {
      const text = value.replace(/\r\n|\r|\n/g, "\r\n");
      parts.push(`--${boundary}\r\nContent-Disposition: form-data; name="${formName(name)}"\r\n\r\n${text}\r\n`);
      return;
    }
    parts.push(
      `--${boundary}\r\nContent-Disposition: form-data; name="${formName(name)}"; filename="${formName(value.name)}"\r\n` +
        `Content-Type: ${value.type || "application/octet-stream"}\r\n\r\n`,
      value,
      "\r\n",
    );
  });
  parts.push(`--${boundary}--\r\n`);
  return { blob: new Blob(parts), contentType: `multipart/form-data; boundary=${boundary}` };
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

  const { maxRedirections, connectTimeout, proxy, danger, onUploadProgress, ...requestInit } = init ?? {};
  // The signal stays with this function; the built request only serves to normalise method, URL and body.
  // Forms and blobs are not given to it: reading them there would hold the whole file in memory.
  const { signal: _signal, ...buildInit } = requestInit;
  const formBody = buildInit.body instanceof FormData ? multipartBody(buildInit.body) : null;
  let piecesBody: Blob | null = formBody ? formBody.blob : buildInit.body instanceof Blob ? buildInit.body : null;
  const request = new Request(input, piecesBody ? { ...buildInit, body: undefined } : buildInit);
  const headers = new Headers(requestInit.headers);
  request.headers.forEach((value, name) => {
    if (!headers.has(name)) headers.set(name, value);
  });
  let data: number[] | null = null;
  if (piecesBody) {
    if (formBody && !headers.has("Content-Type")) headers.set("Content-Type", formBody.contentType);
    if (!formBody && piecesBody.type !== "" && !headers.has("Content-Type"))
      headers.set("Content-Type", piecesBody.type);
  } else {
    const buffer = await request.arrayBuffer();
    if (buffer.byteLength > INLINE_BODY_LIMIT) piecesBody = new Blob([buffer]);
    else if (buffer.byteLength > 0) data = Array.from(new Uint8Array(buffer));
  }

  const clientConfig: Record<string, unknown> = {
    method: request.method,
    url: request.url,
    headers: [...headers],
    data,
  };
  if (signal?.aborted) throw cancelled();
  const opened = piecesBody ? await openBody(piecesBody) : null;
  if (opened !== null) clientConfig.bodyStream = opened;
  for (const [key, value] of Object.entries({ maxRedirections, connectTimeout, proxy, danger })) {
    if (value !== undefined) clientConfig[key] = value;
  }

  // Until a request has taken it, an opened body holds one of the shell's few places for bodies.
  const giveUpBody = () => {
    if (opened !== null) closeBody(opened);
  };
  if (signal?.aborted) {
    giveUpBody();
    throw cancelled();
  }
  let requestRid: number;
  try {
    requestRid = await invoke<number>("plugin:http|fetch", { clientConfig });
  } catch (error) {
    giveUpBody();
    throw error;
  }
  if (signal?.aborted) {
    sendQuietly("plugin:http|fetch_cancel", requestRid);
    throw cancelled();
  }

  // The body goes out while the request is sent; its outcome matters only when the send fails.
  const bodySent: Promise<unknown> =
    piecesBody && typeof clientConfig.bodyStream === "number"
      ? sendBody(clientConfig.bodyStream, piecesBody, onUploadProgress).then(
          () => null,
          (error: unknown) => error,
        )
      : Promise.resolve(null);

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
    // A file that went away between choice and upload is said so, not as the engine's text.
    if (!signal?.aborted && isUnreadableBody(await bodySent)) throw new Error(UNREADABLE_UPLOAD_TEXT, { cause: error });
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
