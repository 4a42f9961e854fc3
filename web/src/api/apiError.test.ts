import { describe, expect, it } from "vitest";

import { ApiError, isUnauthorizedError, readApiError } from "./apiError";

const answer = (status: number, body: string) => new Response(body === "" ? null : body, { status });
const json = (value: unknown) => JSON.stringify(value);

describe("readApiError", () => {
  it.each([
    ["empty body gives prefix, colon, space and status", 502, "", "请求失败: 502", undefined],
    ["body that is not JSON is the message", 500, "<html>bad gateway</html>", "<html>bad gateway</html>", undefined],
    ["non-blank text detail, untrimmed", 400, json({ detail: "  名称重复 " }), "  名称重复 ", "  名称重复 "],
    ["blank text detail falls through to top-level message", 400, json({ detail: "  ", message: "top" }), "top", "  "],
    [
      "detail object with a text message",
      409,
      json({ detail: { message: "版本冲突", code: "x" } }),
      "版本冲突",
      { message: "版本冲突", code: "x" },
    ],
    [
      "detail object with an empty text message",
      409,
      json({ detail: { message: "" }, message: "top" }),
      "",
      { message: "" },
    ],
    [
      "detail list: first element a non-blank text",
      422,
      json({ detail: ["first", "second"] }),
      "first",
      ["first", "second"],
    ],
    [
      "detail list: first element's msg",
      422,
      json({ detail: [{ loc: ["body"], msg: "field required" }] }),
      "field required",
      [{ loc: ["body"], msg: "field required" }],
    ],
    [
      "detail list: blank msg keeps the body text, not the top-level message",
      422,
      json({ detail: [{ msg: " " }], message: "top" }),
      json({ detail: [{ msg: " " }], message: "top" }),
      [{ msg: " " }],
    ],
    ["detail list: first element a number keeps the body text", 422, json({ detail: [3] }), json({ detail: [3] }), [3]],
    ["empty detail list falls through to top-level message", 400, json({ detail: [], message: "top" }), "top", []],
    [
      "detail reasons joined with the full-width semicolon",
      403,
      json({ detail: { reasons: ["余额不足", " ", 7, "未绑定"] } }),
      "余额不足；未绑定",
      { reasons: ["余额不足", " ", 7, "未绑定"] },
    ],
    [
      "detail message wins over reasons",
      403,
      json({ detail: { message: "m", reasons: ["r"] } }),
      "m",
      { message: "m", reasons: ["r"] },
    ],
    [
      "reasons without a usable text keep the body text",
      403,
      json({ detail: { reasons: [""] }, message: "top" }),
      json({ detail: { reasons: [""] }, message: "top" }),
      { reasons: [""] },
    ],
    ["top-level message only when no detail rule applies", 400, json({ message: "top" }), "top", undefined],
    ["blank top-level message keeps the body text", 400, json({ message: " " }), json({ message: " " }), undefined],
    [
      "detail object without message or reasons keeps the body text",
      400,
      json({ detail: { code: 1 } }),
      json({ detail: { code: 1 } }),
      { code: 1 },
    ],
    ["detail null keeps the body text", 400, json({ detail: null }), json({ detail: null }), null],
    ["JSON that is not an object keeps the body text", 400, "42", "42", undefined],
  ])("%s", async (_name, status, body, message, detail) => {
    const error = await readApiError(answer(status, body), "请求失败");
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe("ApiError");
    expect(error.status).toBe(status);
    expect(error.message).toBe(message);
    expect(error.detail).toEqual(detail);
  });

  it("uses the caller's prefix for an empty body", async () => {
    expect((await readApiError(answer(503, ""), "对话请求失败")).message).toBe("对话请求失败: 503");
  });

  it("treats a body that fails while read as empty", async () => {
    const body = new ReadableStream({
      pull(controller) {
        controller.error(new TypeError("connection reset"));
      },
    });
    const error = await readApiError(new Response(body, { status: 500 }), "请求失败");
    expect(error.message).toBe("请求失败: 500");
  });
});

describe("isUnauthorizedError", () => {
  it.each([
    [new ApiError(401, "anything"), true],
    [new ApiError(400, "无效的访问令牌"), true],
    [new ApiError(403, "错误：无效的访问令牌，请重新登录"), true],
    [new ApiError(400, "Invalid Token supplied"), true],
    [new ApiError(403, "COULD NOT VALIDATE CREDENTIALS"), true],
    [new ApiError(403, "forbidden"), false],
    [new ApiError(500, "invalid tokens are not the issue here, invalid_token is"), true],
    [new ApiError(400, "invalid_token"), false],
    [new Error("无效的访问令牌"), false],
    [{ name: "ApiError", status: 401, message: "x" }, false],
    ["invalid token", false],
    [null, false],
  ])("%o -> %s", (error, expected) => {
    expect(isUnauthorizedError(error)).toBe(expected);
  });
});
