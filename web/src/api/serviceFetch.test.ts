import { describe, expect, it, vi } from "vitest";

import { createApiClient } from "./apiClient";
import { ApiError } from "./apiError";
import { createServiceFetch } from "./serviceFetch";

function setup(reply: () => Response) {
  const seen: { input: RequestInfo | URL; init: RequestInit | undefined }[] = [];
  const transport = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    seen.push({ input, init });
    return reply();
  });
  const onRequired = vi.fn();
  const fetch = createServiceFetch(transport, { version: "0.1.48", onRequired });
  const api = createApiClient({
    baseUrl: "http://s",
    fetch,
    tokenStore: { getToken: () => "t" },
    onUnauthorized: null,
  });
  return { seen, onRequired, fetch, api };
}

const updateRequired = (detail: Record<string, unknown>) =>
  new Response(JSON.stringify({ detail: { code: "desktop_update_required", ...detail } }), { status: 426 });

describe("service fetch headers", () => {
  it("stamps the version over the request's and the init's headers, keeping the rest of the init", async () => {
    const { seen, fetch } = setup(() => new Response("{}"));
    const signal = new AbortController().signal;
    const input = new Request("http://s/p", { headers: { "X-From-Request": "r", "X-Both": "request" } });
    await fetch(input, {
      headers: { "X-Both": "init", "X-Tessary-Desktop-Version": "9.9.9" },
      signal,
      connectTimeout: 15000,
    } as RequestInit);
    const headers = new Headers(seen[0]!.init!.headers);
    expect(headers.get("X-Tessary-Desktop-Version")).toBe("0.1.48");
    expect(headers.get("X-From-Request")).toBe("r");
    expect(headers.get("X-Both")).toBe("init");
    expect(seen[0]!.input).toBe(input);
    expect(seen[0]!.init!.signal).toBe(signal);
    expect((seen[0]!.init as { connectTimeout?: number }).connectTimeout).toBe(15000);
  });

  it("passes every non-426 answer through unchanged", async () => {
    const answer = new Response("x", { status: 503 });
    const { fetch } = setup(() => answer);
    expect(await fetch("http://s/p")).toBe(answer);
  });
});

describe("service fetch 426 rule", () => {
  it("hands a valid policy to onRequired and fails the request with its reason", async () => {
    const { api, onRequired } = setup(() =>
      updateRequired({ required: true, minimum_version: "0.2.0", reason: "当前版本过旧，请更新后继续使用" }),
    );
    const error = await api.request("/api/conversations").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect(error).not.toBeInstanceOf(ApiError);
    expect((error as Error).message).toBe("当前版本过旧，请更新后继续使用");
    expect(onRequired).toHaveBeenCalledWith({
      required: true,
      minimum_version: "0.2.0",
      reason: "当前版本过旧，请更新后继续使用",
    });
  });

  it.each([
    ["a leading zero", { required: true, minimum_version: "0.02.0", reason: "r" }],
    ["required without a version", { required: true, minimum_version: null, reason: "r" }],
    ["no reason", { required: true, minimum_version: "1.0.0" }],
  ])("fails with the policy format text and sets no policy for %s", async (_name, detail) => {
    const { api, onRequired } = setup(() => updateRequired(detail));
    await expect(api.request("/p")).rejects.toThrow(new Error("版本策略格式无效"));
    expect(onRequired).not.toHaveBeenCalled();
  });

  it.each([
    ["another code", JSON.stringify({ detail: { code: "other", message: "升级服务中" } }), "升级服务中"],
    ["a text detail", JSON.stringify({ detail: "desktop_update_required" }), "desktop_update_required"],
    ["no detail", JSON.stringify({ message: "m" }), "m"],
  ])("leaves a 426 with %s to the base client as an ApiError", async (_name, body, message) => {
    const { api, onRequired } = setup(() => new Response(body, { status: 426 }));
    await expect(api.request("/p")).rejects.toMatchObject({ name: "ApiError", status: 426, message });
    expect(onRequired).not.toHaveBeenCalled();
  });

  it("fails a 426 whose body is not JSON with the JSON reader's error", async () => {
    const { api, onRequired } = setup(() => new Response("<html>upgrade</html>", { status: 426 }));
    await expect(api.request("/p")).rejects.toBeInstanceOf(SyntaxError);
    expect(onRequired).not.toHaveBeenCalled();
  });
});
