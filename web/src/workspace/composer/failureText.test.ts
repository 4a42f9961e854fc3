import { describe, expect, it, vi } from "vitest";

import { ApiError } from "../../api/apiError";
import { failureText } from "./failureText";

describe("failureText", () => {
  it.each([
    [
      "a network failure, without the service's address",
      "error sending request for url (http://127.0.0.1:18000/api/skills): Failed to connect to 127.0.0.1 port 18000 after 0 ms: Couldn't connect to server",
      "无法连接服务，请检查网络后重试。",
    ],
    [
      "a service failure",
      new ApiError(503, "Service Unavailable"),
      "服务暂时无法正常响应，请稍后重试（HTTP 503：Service Unavailable）",
    ],
    ["the service's own words", new Error("目录维护中"), "目录维护中"],
    ["nothing said", new Error(" "), "指导与工具暂时无法读取。"],
  ])("says %s in the user's words", (_case, error, shown) => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    expect(failureText(error, "指导与工具暂时无法读取。")).toBe(shown);
  });
});
