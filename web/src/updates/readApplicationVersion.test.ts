// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import { installFakeBridge } from "../test/fakeBridge";
import { applicationVersionFailureText, readApplicationVersion } from "./readApplicationVersion";

describe("readApplicationVersion", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;
  afterEach(() => bridge?.uninstall());

  it("answers the trimmed version with the product name", async () => {
    bridge = installFakeBridge({ "plugin:app|version": () => " 0.1.48\n" });
    expect(await readApplicationVersion()).toEqual({ name: "Tessary Desktop", version: "0.1.48" });
  });

  it.each(["", "  ", null])("refuses an empty version (%j)", async (answer) => {
    bridge = installFakeBridge({ "plugin:app|version": () => answer });
    await expect(readApplicationVersion()).rejects.toThrow("应用版本信息为空");
  });

  it.each([
    [new Error("应用版本信息为空"), "应用版本读取失败：应用版本信息为空"],
    ["Command plugin:app|version not allowed", "应用版本读取失败：Command plugin:app|version not allowed"],
    [new Error(""), "应用版本读取失败。"],
  ])("describes a failure: %s", (error, text) => {
    expect(applicationVersionFailureText(error)).toBe(text);
  });
});
