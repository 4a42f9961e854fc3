import { afterEach, describe, expect, it, vi } from "vitest";

import { readableErrorText } from "./readableErrorText";
import {
  TRANSPORT_FAILURE_TEXTS,
  transportFailureKind,
  wordServiceDetail,
  wordTransportFailure,
} from "./transportFailure";

const url = "http://127.0.0.1:18000/api/auth/me";

describe("transport failures", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [
      `error sending request for url (${url}): Failed to connect to 127.0.0.1 port 18000 after 0 ms: Couldn't connect to server`,
      "unreachable",
    ],
    [`error sending request for url (${url}): Connection timed out after 10001 milliseconds`, "timeout"],
    [
      `error sending request for url (${url}): Operation timed out after 30000 milliseconds with 0 bytes received`,
      "timeout",
    ],
    [
      `error sending request for url (${url}): the connection closed before any answer; a request that may change something is not sent twice`,
      "dropped",
    ],
    ["error reading the response body: transfer closed with outstanding read data remaining", "dropped"],
    [`error sending request for url (${url}): Empty reply from server`, "dropped"],
    [`error sending request for url (${url}): Recv failure: Connection reset by peer`, "dropped"],
    ["the update manifest could not be fetched: Could not resolve host: updates.example", "name"],
    [`error sending request for url (${url}): SSL certificate problem: unable to get local issuer certificate`, "tls"],
    ["error sending request", "network"],
    ["the update package could not be downloaded: Failure when receiving data from the peer", "network"],
  ] as const)("%s is %s", (text, kind) => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    expect(transportFailureKind(text)).toBe(kind);
    const worded = wordTransportFailure(`检查更新失败：${text}`);
    expect(worded).toBe(`检查更新失败：${TRANSPORT_FAILURE_TEXTS[kind]}`);
    expect(worded).not.toMatch(/[A-Za-z]/);
  });

  it("leaves other texts alone and logs the technical cause once", () => {
    const trace = vi.spyOn(console, "debug").mockImplementation(() => {});
    for (const text of ["积分不足，请购买积分", "Request cancelled", "加载会话失败", ""]) {
      expect(transportFailureKind(text)).toBeNull();
      expect(wordTransportFailure(text)).toBe(text);
    }
    expect(trace).not.toHaveBeenCalled();
    const failure = `error sending request for url (${url}): Couldn't connect to server`;
    wordTransportFailure(failure);
    wordTransportFailure(failure);
    expect(trace).toHaveBeenCalledTimes(1);
    expect(String(trace.mock.calls[0]![0])).toContain(url);
  });

  it("is what a failure's readable text says, whatever carried it", () => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    const text = `error sending request for url (${url}): Couldn't connect to server`;
    expect(readableErrorText(text, text)).toBe(TRANSPORT_FAILURE_TEXTS.unreachable);
    expect(readableErrorText(new Error(text), text)).toBe(TRANSPORT_FAILURE_TEXTS.unreachable);
  });
});

describe("a service's own text", () => {
  it.each([
    [503, "injected fault 503", "服务暂时无法正常响应，请稍后重试（HTTP 503：injected fault 503）"],
    [500, "Internal Server Error", "服务暂时无法正常响应，请稍后重试（HTTP 500：Internal Server Error）"],
    [429, "Too Many Requests", "服务暂时无法正常响应，请稍后重试（HTTP 429：Too Many Requests）"],
    [401, "Invalid token", "Invalid token"],
    [400, "Bad Request", "服务未能接受这次请求，请检查填写的内容后重试（HTTP 400：Bad Request）"],
    [404, " Not Found ", "要找的内容不存在或已被删除，请刷新后重试（HTTP 404：Not Found）"],
    [409, "Conflict", "内容已被其他操作更改，请刷新后重试（HTTP 409：Conflict）"],
    [422, "Unprocessable Entity", "提交的内容不符合要求，请检查后重试（HTTP 422：Unprocessable Entity）"],
    [405, "405 Method Not Allowed", "服务未能接受这次请求，请检查后重试（HTTP 405：405 Method Not Allowed）"],
    [400, "title must not be blank", "title must not be blank"],
    [404, "对话不存在", "对话不存在"],
    [402, "积分不足，请购买积分", "积分不足，请购买积分"],
    [409, "当前会话已有任务正在运行", "当前会话已有任务正在运行"],
  ])("HTTP %i %s", (status, text, shown) => {
    expect(wordServiceDetail(status, text)).toBe(shown);
    expect(readableErrorText({ status }, text)).toBe(shown);
  });
});
