import { describe, expect, it } from "vitest";

import { parseUpdatePolicy } from "./updatePolicy";

describe("parseUpdatePolicy", () => {
  it.each([
    [
      { required: true, minimum_version: "0.1.48", reason: "请更新" },
      { required: true, minimum_version: "0.1.48", reason: "请更新" },
    ],
    [
      { required: false, minimum_version: null, reason: "" },
      { required: false, minimum_version: null, reason: "" },
    ],
    [
      { required: false, minimum_version: "10.0.0", reason: "r", code: "desktop_update_required", extra: 1 },
      { required: false, minimum_version: "10.0.0", reason: "r" },
    ],
  ])("accepts %j", (value, expected) => {
    expect(parseUpdatePolicy(value)).toStrictEqual(expected);
  });

  it.each([
    ["not an object", "policy"],
    ["null", null],
    ["a list", [true, "1.0.0", "r"]],
    ["required not a boolean", { required: "true", minimum_version: "1.0.0", reason: "r" }],
    ["reason absent", { required: false, minimum_version: null }],
    ["minimum_version absent", { required: false, reason: "r" }],
    ["required without a version", { required: true, minimum_version: null, reason: "r" }],
    ["required with an empty version", { required: true, minimum_version: "", reason: "r" }],
    ["leading zero", { required: true, minimum_version: "01.2.3", reason: "r" }],
    ["leading zero in the last part", { required: true, minimum_version: "1.2.03", reason: "r" }],
    ["two parts", { required: true, minimum_version: "1.2", reason: "r" }],
    ["four parts", { required: true, minimum_version: "1.2.3.4", reason: "r" }],
    ["pre-release suffix", { required: true, minimum_version: "1.2.3-beta", reason: "r" }],
    ["surrounding space", { required: true, minimum_version: " 1.2.3", reason: "r" }],
    ["non-ASCII digits", { required: true, minimum_version: "１.2.3", reason: "r" }],
    ["a number", { required: false, minimum_version: 1, reason: "r" }],
  ])("refuses %s", (_name, value) => {
    expect(() => parseUpdatePolicy(value)).toThrow(new Error("版本策略格式无效"));
  });
});
