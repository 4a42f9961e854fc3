import { describe, expect, it } from "vitest";

import { validateDesktopEnvironment } from "./desktopEnvironment";

const MISMATCH = "Desktop 构建目标与服务地址不匹配，请使用正确的客户端构建。";
const UNAVAILABLE = "Desktop 原生环境配置不可用。";

describe("validateDesktopEnvironment", () => {
  it.each([
    [
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000" },
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000", loginMethod: "password", updates: false },
    ],
    [
      // A build made for the update tests.
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000", updatesUnderTest: true },
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000", loginMethod: "password", updates: true },
    ],
    [
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000", updatesUnderTest: "true" },
      { target: "local", apiBaseUrl: "http://127.0.0.1:18000", loginMethod: "password", updates: false },
    ],
    [
      { target: "production", apiBaseUrl: "https://api.tessary.tech" },
      { target: "production", apiBaseUrl: "https://api.tessary.tech", loginMethod: "sms", updates: true },
    ],
  ])("accepts the pair %j", (value, expected) => {
    expect(validateDesktopEnvironment(value)).toEqual(expected);
  });

  it.each([
    [null, UNAVAILABLE],
    ["production", UNAVAILABLE],
    [{ target: "production", apiBaseUrl: "http://127.0.0.1:18000" }, MISMATCH],
    [{ target: "local", apiBaseUrl: "https://api.tessary.tech" }, MISMATCH],
    [{ target: "local", apiBaseUrl: "http://127.0.0.1:18000/" }, MISMATCH],
    [{ target: "staging", apiBaseUrl: "https://api.tessary.tech" }, MISMATCH],
    [{}, MISMATCH],
  ])("refuses %j", (value, message) => {
    expect(() => validateDesktopEnvironment(value)).toThrow(message);
  });
});
