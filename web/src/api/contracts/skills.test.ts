import { describe, expect, it } from "vitest";

import { parseSelectedSkills, parseSkillCatalog } from "./skills";

const skill = (code: string, extra: Record<string, unknown> = {}) => ({
  code,
  name: `n-${code}`,
  version: "1.0",
  ...extra,
});
const tool = (code: string) => skill(code, { description: "d", research_only: true, guidance_group: null });

describe("parseSelectedSkills", () => {
  it("keeps code, name and version untrimmed and drops other members", () => {
    expect(parseSelectedSkills([{ code: " lit ", name: "文献", version: "2", extra: true }])).toStrictEqual([
      { code: " lit ", name: "文献", version: "2" },
    ]);
  });

  it.each([
    ["not a list", { a: 1 }, undefined, "selected_skills must be an array"],
    [
      "absent",
      undefined,
      "conversation.messages[2].selected_skills",
      "conversation.messages[2].selected_skills must be an array",
    ],
    ["an element that is not an object", [skill("a"), "b"], undefined, "selected_skills[1] must be an object"],
    ["an element that is a list", [[]], undefined, "selected_skills[0] must be an object"],
    [
      "a blank code",
      [{ code: " ", name: "n", version: "v" }],
      undefined,
      "selected_skills[0].code must be a non-empty string",
    ],
    [
      "checked in order: code before name",
      [{ name: "", version: 1 }],
      undefined,
      "selected_skills[0].code must be a non-empty string",
    ],
    ["a missing name", [{ code: "c", version: "v" }], undefined, "selected_skills[0].name must be a non-empty string"],
    ["a numeric version", [{ code: "c", name: "n", version: 1 }], "p", "p[0].version must be a non-empty string"],
    [
      "duplicate codes",
      [skill("a"), skill("b"), skill("a")],
      undefined,
      "selected_skills contains duplicate skill codes",
    ],
  ])("refuses %s", (_name, value, path, message) => {
    expect(() => parseSelectedSkills(value, path)).toThrow(new Error(message));
  });
});

describe("parseSkillCatalog", () => {
  it("answers tool and guidance items in the service's order", () => {
    const guidance = skill("w", { description: "", research_only: false, guidance_group: "writing", icon: "x" });
    expect(parseSkillCatalog({ items: [tool("t"), guidance] })).toStrictEqual({
      items: [
        { code: "t", name: "n-t", version: "1.0", description: "d", research_only: true, guidance_group: null },
        { code: "w", name: "n-w", version: "1.0", description: "", research_only: false, guidance_group: "writing" },
      ],
    });
  });

  it.each([
    ["no items", {}, "skill catalog items must be an array"],
    ["a list answer", [], "skill catalog items must be an array"],
    ["a bad skill", { items: [{ code: "" }] }, "skills[0].code must be a non-empty string"],
    ["duplicate codes", { items: [tool("a"), tool("a")] }, "skills contains duplicate skill codes"],
    [
      "no description",
      { items: [tool("a"), skill("b", { research_only: true, guidance_group: null })] },
      "skills[1].description must be a string",
    ],
    [
      "guidance without a group",
      { items: [skill("a", { description: "", research_only: false, guidance_group: null })] },
      "skills[0] must identify a tool or a reviewed guidance group",
    ],
    [
      "a tool with a group",
      { items: [skill("a", { description: "", research_only: true, guidance_group: "research" })] },
      "skills[0] must identify a tool or a reviewed guidance group",
    ],
    [
      "an unknown group",
      { items: [skill("a", { description: "", research_only: false, guidance_group: "review" })] },
      "skills[0] must identify a tool or a reviewed guidance group",
    ],
    [
      "research_only absent",
      { items: [skill("a", { description: "", guidance_group: null })] },
      "skills[0] must identify a tool or a reviewed guidance group",
    ],
  ])("refuses %s", (_name, value, message) => {
    expect(() => parseSkillCatalog(value)).toThrow(new Error(message));
  });
});
