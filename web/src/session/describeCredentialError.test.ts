import { describe, expect, it } from "vitest";

import { credentialFailure } from "./desktopCredentials";
import { describeCredentialError } from "./describeCredentialError";

describe("describeCredentialError", () => {
  const circular: Record<string, unknown> = { message: "  " };
  circular.self = circular;

  it.each<[string, unknown, string]>([
    ["an Error", new Error("boom"), "boom"],
    ["a text", "Command credential_read not allowed", "Command credential_read not allowed"],
    ["the shell's record", { message: "Platform failure: x", operation: "read" }, "read: Platform failure: x"],
    ["a record with padded members", { message: "  locked ", operation: " clear " }, "clear: locked"],
    ["a record without operation", { message: "locked" }, "locked"],
    ["a record with a blank operation", { message: "locked", operation: "  " }, "locked"],
    ["a record with an empty message", { message: "", operation: "read" }, '{"message":"","operation":"read"}'],
    ["a record with a non-text message", { message: 5, code: "x" }, '{"message":5,"code":"x"}'],
    ["a record that cannot become JSON", circular, "无法读取系统凭据错误详情"],
    ["null", null, "未知错误"],
    ["undefined", undefined, "未知错误"],
    ["a number", 42, "42"],
    ["a boolean", false, "false"],
  ])("%s", (_name, value, expected) => {
    expect(describeCredentialError(value)).toBe(expected);
  });
});

describe("credentialFailure", () => {
  it.each([
    ["read", "读取系统凭据失败：read: access denied"],
    ["write", "写入系统凭据失败：read: access denied"],
    ["clear", "清除系统凭据失败：read: access denied"],
  ] as const)("names the %s operation", (operation, text) => {
    expect(credentialFailure(operation, { operation: "read", message: "access denied" }).message).toBe(text);
  });
});
