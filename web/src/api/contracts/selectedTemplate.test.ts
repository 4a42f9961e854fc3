import { describe, expect, it, vi } from "vitest";

import { parseSelectedTemplate } from "./selectedTemplate";

const recorded = (extra: Record<string, unknown> = {}) => ({
  status: "recorded",
  template_id: 3,
  name: "本科论文模板",
  source: "project",
  ...extra,
});

describe("parseSelectedTemplate", () => {
  it.each([
    ["null", null, null],
    ["absent", undefined, null],
    ["unrecorded", { status: "unrecorded", template_id: 9 }, { status: "unrecorded" }],
    ["unavailable", { status: "unavailable" }, { status: "unavailable" }],
    [
      "recorded",
      recorded({ extra: 1 }),
      { status: "recorded", template_id: 3, name: "本科论文模板", source: "project" },
    ],
    [
      "a name of 255 units",
      recorded({ name: "字".repeat(255), source: "request" }),
      { status: "recorded", template_id: 3, name: "字".repeat(255), source: "request" },
    ],
  ])("reads %s without a warning", (_name, value, expected) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(parseSelectedTemplate(value)).toStrictEqual(expected);
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ["a name of 256 units", recorded({ name: "a".repeat(256) })],
    ["a blank name", recorded({ name: "  " })],
    ["a zero id", recorded({ template_id: 0 })],
    ["a fractional id", recorded({ template_id: 1.5 })],
    ["a text id", recorded({ template_id: "3" })],
    ["an unknown source", recorded({ source: "user" })],
    ["an unknown status", { status: "pending" }],
    ["a list", [recorded()]],
    ["a text", "recorded"],
  ])("degrades %s to unavailable with the console warning", (_name, value) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(parseSelectedTemplate(value)).toStrictEqual({ status: "unavailable" });
    expect(warn).toHaveBeenCalledWith("Invalid selected_template display metadata");
  });
});
