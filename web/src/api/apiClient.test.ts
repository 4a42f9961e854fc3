// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { expectFollows } from "../test/abortSignals";

import { createApiClient, type ApiClientOptions } from "./apiClient";
import { ApiError } from "./apiError";

interface Recorded {
  url: string;
  init: RequestInit;
  headers: Headers;
}

function recordingFetch(reply: () => Response = () => Response.json({ ok: true })) {
  const calls: Recorded[] = [];
  const fetch = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    calls.push({ url: String(input), init: init ?? {}, headers: new Headers(init?.headers) });
    return reply();
  });
  return { fetch, calls };
}

function client(overrides: Partial<ApiClientOptions> & Pick<ApiClientOptions, "fetch">) {
  return createApiClient({
    baseUrl: "http://127.0.0.1:18000",
    tokenStore: { getToken: () => "tok-1" },
    onUnauthorized: null,
    ...overrides,
  });
}

// jsdom's Blob has no arrayBuffer(); FileReader works there.
function readBlob(blob: Blob): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as ArrayBuffer);
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

describe("createApiClient request headers", () => {
  it("appends the path to the base URL and signs with the bearer token", async () => {
    const { fetch, calls } = recordingFetch();
    await client({ fetch }).request("/api/auth/me");
    expect(calls[0]!.url).toBe("http://127.0.0.1:18000/api/auth/me");
    expect(calls[0]!.headers.get("Authorization")).toBe("Bearer tok-1");
  });

  it.each([
    ["GET without a body", { method: "GET" }, "application/json"],
    ["POST with a JSON body", { method: "POST", body: "{}" }, "application/json"],
    ["a caller's own type", { method: "POST", body: "x", headers: { "content-type": "text/plain" } }, "text/plain"],
  ])("sets the JSON type by default: %s", async (_name, init, expected) => {
    const { fetch, calls } = recordingFetch();
    await client({ fetch }).request("/p", init);
    expect(calls[0]!.headers.get("Content-Type")).toBe(expected);
  });

  it("leaves multipart bodies without a JSON type, so the transport adds the boundary", async () => {
    const { fetch, calls } = recordingFetch();
    const form = new FormData();
    form.append("file", new Blob(["abc"], { type: "text/plain" }), "a.txt");
    await client({ fetch }).request("/api/upload", { method: "POST", body: form });
    expect(calls[0]!.headers.has("Content-Type")).toBe(false);
    expect(calls[0]!.init.body).toBe(form);
    // What a standard request builds from that init: the multipart type with its boundary.
    const built = new Request("http://127.0.0.1/", { method: "POST", body: form, headers: calls[0]!.headers });
    expect(built.headers.get("Content-Type")).toMatch(/^multipart\/form-data; boundary=.+/);
  });

  it("sends no Authorization header when signed out, and keeps the caller's headers and signal", async () => {
    const { fetch, calls } = recordingFetch();
    const caller = new AbortController();
    const signal = caller.signal;
    await client({ fetch, tokenStore: { getToken: async () => null } }).request("/p", {
      headers: [["X-Extra", "1"]],
      signal,
      cache: "no-store",
    });
    expect(calls[0]!.headers.has("Authorization")).toBe(false);
    expect(calls[0]!.headers.get("X-Extra")).toBe("1");
    expectFollows(calls[0]!.init.signal, caller);
    expect(calls[0]!.init.cache).toBe("no-store");
  });

  it("requestBlob never sets a Content-Type but still signs", async () => {
    const { fetch, calls } = recordingFetch(() => new Response("x"));
    await client({ fetch }).requestBlob("/f", { method: "POST", body: "{}" });
    expect(calls[0]!.headers.has("Content-Type")).toBe(false);
    expect(calls[0]!.headers.get("Authorization")).toBe("Bearer tok-1");
  });
});

describe("createApiClient answers", () => {
  it.each([
    ["JSON body", () => Response.json({ id: 3 }), { id: 3 }],
    ["204", () => new Response(null, { status: 204 }), undefined],
    ["JSON null", () => new Response("null"), null],
  ])("resolves a %s", async (_name, reply, expected) => {
    const { fetch } = recordingFetch(reply);
    await expect(client({ fetch }).request("/p")).resolves.toEqual(expected);
  });

  it.each([
    ["JSON body", () => new Response('{"t":"对话"}'), '{"t":"对话"}'],
    ["204", () => new Response(null, { status: 204 }), null],
    ["an empty 200 body", () => new Response(""), ""],
  ])("answers the bytes of a %s unparsed, in a buffer of their own", async (_name, reply, expected) => {
    const { fetch, calls } = recordingFetch(reply);
    const bytes = await client({ fetch }).requestBytes("/p");
    expect(calls[0]!.headers.get("Content-Type")).toBe("application/json");
    if (expected === null) return expect(bytes).toBeNull();
    expect(new TextDecoder().decode(bytes!)).toBe(expected);
    expect([bytes!.byteOffset, bytes!.byteLength]).toEqual([0, bytes!.buffer.byteLength]);
  });

  it.each([
    ["an empty 200 body", () => new Response("", { status: 200 })],
    ["a 200 body that is not JSON", () => new Response("<html>", { status: 200 })],
  ])("fails with the JSON reader's error on %s", async (_name, reply) => {
    const { fetch } = recordingFetch(reply);
    await expect(client({ fetch }).request("/p")).rejects.toBeInstanceOf(SyntaxError);
  });

  it("rejects an answer outside 200-299 with the ApiError of its body", async () => {
    const { fetch } = recordingFetch(() => new Response(JSON.stringify({ detail: "没有权限" }), { status: 403 }));
    const rejection = client({ fetch }).request("/p");
    await expect(rejection).rejects.toBeInstanceOf(ApiError);
    await expect(rejection).rejects.toMatchObject({ status: 403, message: "没有权限", detail: "没有权限" });
  });

  it("passes a transport failure through unchanged", async () => {
    const fetch = vi.fn(() => Promise.reject("error sending request"));
    await expect(client({ fetch }).request("/p")).rejects.toBe("error sending request");
  });

  it("answers bytes as a blob typed with the answer's Content-Type, parameters included", async () => {
    const { fetch } = recordingFetch(
      () => new Response(new Uint8Array([1, 2, 3]), { headers: { "Content-Type": "application/pdf; name=a.pdf" } }),
    );
    const blob = await client({ fetch }).requestBlob("/f");
    expect(blob.type).toBe("application/pdf; name=a.pdf");
    expect([...new Uint8Array(await readBlob(blob))]).toEqual([1, 2, 3]);
  });

  it("stops reading an answer at the caller's limit for its type, and cancels the rest", async () => {
    let pulled = 0;
    let cancelled = false;
    const endless = () =>
      new Response(
        new ReadableStream<Uint8Array>({
          pull(controller) {
            pulled += 1;
            controller.enqueue(new Uint8Array(64 * 1024));
          },
          cancel() {
            cancelled = true;
          },
        }),
        { headers: { "Content-Type": "text/plain; charset=utf-8" } },
      );
    const refusal = new Error("too large");
    const limit = {
      bytesFor: (type: string) => (type.startsWith("text/plain") ? 1024 * 1024 : null),
      refusal: () => refusal,
      refuses: (error: unknown) => error === refusal,
    };
    await expect(client({ fetch: vi.fn(async () => endless()) }).requestBlob("/f", undefined, limit)).rejects.toBe(
      refusal,
    );
    expect(cancelled).toBe(true);
    expect(pulled).toBeLessThanOrEqual(18);

    const pdf = () => new Response(new Uint8Array(2 * 1024 * 1024), { headers: { "Content-Type": "application/pdf" } });
    expect((await client({ fetch: vi.fn(async () => pdf()) }).requestBlob("/f", undefined, limit)).size).toBe(
      2 * 1024 * 1024,
    );
  });

  it("answers an untyped blob when the Content-Type is absent", async () => {
    const { fetch } = recordingFetch(() => {
      const response = new Response(new Uint8Array([9]));
      response.headers.delete("Content-Type");
      return response;
    });
    expect((await client({ fetch }).requestBlob("/f")).type).toBe("");
  });
});

describe("createApiClient unauthorized rule", () => {
  const invalidToken = () => new Response(JSON.stringify({ detail: { message: "无效的访问令牌" } }), { status: 400 });

  it.each([
    ["a signed request, 400 with the token text", "tok", invalidToken, 1],
    ["a signed request, 401", "tok", () => new Response("", { status: 401 }), 1],
    ["a signed request, other 403", "tok", () => new Response("forbidden", { status: 403 }), 0],
    ["an unsigned request, 400 with the token text", null, invalidToken, 0],
    ["an unsigned request, 401", null, () => new Response("", { status: 401 }), 0],
  ])("%s -> handler called %s time(s)", async (_name, token, reply, expectedCalls) => {
    const { fetch } = recordingFetch(reply);
    const onUnauthorized = vi.fn();
    const api = client({ fetch, tokenStore: { getToken: () => token }, onUnauthorized });
    const error = await api.request("/p").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(onUnauthorized).toHaveBeenCalledTimes(expectedCalls);
    if (expectedCalls) expect(onUnauthorized).toHaveBeenCalledWith(error);
  });

  it("applies to requestBlob too", async () => {
    const { fetch } = recordingFetch(() => new Response("", { status: 401 }));
    const onUnauthorized = vi.fn();
    await expect(client({ fetch, onUnauthorized }).requestBlob("/f")).rejects.toMatchObject({ status: 401 });
    expect(onUnauthorized).toHaveBeenCalledOnce();
  });
});

describe("createApiClient response time-out", () => {
  it("fails a request that receives nothing for the time-out, and stops its transport", async () => {
    let sentSignal: AbortSignal | undefined;
    const silent = vi.fn(
      (_input: RequestInfo | URL, init?: RequestInit) =>
        new Promise<Response>((_resolve, reject) => {
          sentSignal = init?.signal ?? undefined;
          init?.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
        }),
    );
    const failure = await client({ fetch: silent, responseTimeoutMs: 30 })
      .request("/api/auth/me")
      .catch((error: unknown) => error);
    expect(failure).toMatchObject({ name: "ResponseTimeoutError", message: "服务长时间没有响应，请检查网络后重试。" });
    expect(sentSignal?.aborted).toBe(true);
  });

  it("keeps waiting while bytes keep arriving", async () => {
    const encoder = new TextEncoder();
    const slowBody = () =>
      new Response(
        new ReadableStream<Uint8Array>({
          async start(controller) {
            // Longer in all than the time-out, but never silent for that long.
            for (const piece of ['{"ok"', ":", " ", "t", "ru", "e}"]) {
              await new Promise((resolve) => setTimeout(resolve, 40));
              controller.enqueue(encoder.encode(piece));
            }
            controller.close();
          },
        }),
        { headers: { "content-type": "application/json" } },
      );
    const { fetch } = recordingFetch(slowBody);
    await expect(client({ fetch, responseTimeoutMs: 150 }).request("/api/slow")).resolves.toEqual({ ok: true });
  });
});
