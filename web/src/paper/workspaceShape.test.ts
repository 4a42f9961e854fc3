import { describe, expect, it } from "vitest";

import { AgentProtocolError } from "../runs/protocol/errors";
import { parsePaperOptions } from "./workspaceShape";

const template = {
  template_id: 1,
  name: "医学硕士学位论文（通用）",
  paper_type: "thesis",
  degree: "master",
  school_name: "本地示例大学",
  sections: [{ id: "abstract", title: "摘要", required: true, order_index: 1 }],
};

describe("parsePaperOptions", () => {
  it("keeps each template's typed members", () => {
    expect(parsePaperOptions({ templates: [template], extra: 1 })).toStrictEqual({
      templates: [
        {
          template_id: 1,
          name: "医学硕士学位论文（通用）",
          paper_type: "thesis",
          degree: "master",
          sections: [{ id: "abstract", title: "摘要", required: true }],
        },
      ],
    });
  });

  it.each([
    ["no object", null, "options"],
    ["templates that are no list", { templates: {} }, "options.templates"],
    ["a template that is a text", { templates: ["x"] }, "options.templates[0]"],
    ["a text id", { templates: [{ ...template, template_id: "1" }] }, "options.templates[0].template_id"],
    ["no name", { templates: [{ ...template, name: undefined }] }, "options.templates[0].name"],
    ["a degree of null", { templates: [{ ...template, degree: null }] }, "options.templates[0].degree"],
    ["sections that are no list", { templates: [{ ...template, sections: null }] }, "options.templates[0].sections"],
    [
      "a section without a title",
      { templates: [{ ...template, sections: [{ id: "a", required: true }] }] },
      "options.templates[0].sections[0].title",
    ],
    [
      "a section whose required is a text",
      { templates: [{ ...template, sections: [{ id: "a", title: "摘要", required: "yes" }] }] },
      "options.templates[0].sections[0].required",
    ],
  ])("refuses %s, naming where", (_name, answer, path) => {
    let refused: unknown = null;
    try {
      parsePaperOptions(answer);
    } catch (error) {
      refused = error;
    }
    expect(refused).toBeInstanceOf(AgentProtocolError);
    expect(refused).toMatchObject({ path });
  });
});
