import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { researchPlan } from "../testing/fixtures";
import { parseResearchPlan } from "./parseResearchPlan";

type Step = Record<string, unknown>;

function step(index: number, overrides: Step = {}): Step {
  return {
    step_id: `P${index + 1}`,
    title: `步骤${index + 1}`,
    status: "pending",
    result_summary: "",
    tool_call_ids: [],
    ...overrides,
  };
}

function plan(steps: unknown, overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return { revision: 1, summary: "计划", steps, ...overrides };
}

const AT = "research_plan";

describe("parseResearchPlan", () => {
  it("answers a fresh plan with its steps in order and untrimmed summaries", () => {
    const input = plan([
      step(0, { status: "completed", result_summary: " 找到 ", tool_call_ids: ["a", "b"], extra: 1 }),
      step(1, { status: "active" }),
    ]);
    const parsed = parseResearchPlan(input, AT);
    expect(parsed).toEqual({
      revision: 1,
      summary: "计划",
      steps: [
        { step_id: "P1", title: "步骤1", status: "completed", result_summary: " 找到 ", tool_call_ids: ["a", "b"] },
        { step_id: "P2", title: "步骤2", status: "active", result_summary: "", tool_call_ids: [] },
      ],
    });
    expect(parsed.steps[0]!.tool_call_ids).not.toBe((input.steps as Step[])[0]!.tool_call_ids);
  });

  it.each([
    ["a list", [], AT, "research_plan must be an object"],
    ["no steps", plan([]), `${AT}.steps`, "Research plan requires 1–20 steps"],
    ["steps not a list", plan("P1"), `${AT}.steps`, "Research plan requires 1–20 steps"],
    [
      "21 steps",
      plan(Array.from({ length: 21 }, (_, i) => step(i))),
      `${AT}.steps`,
      "Research plan requires 1–20 steps",
    ],
    ["a step that is not an object", plan([null]), `${AT}.steps[0]`, "research_plan.steps[0] must be an object"],
    [
      "a blank step id",
      plan([step(0, { step_id: "" })]),
      `${AT}.steps[0].step_id`,
      "research_plan.steps[0].step_id must be a non-empty string",
    ],
    [
      "an unknown step status",
      plan([step(0, { status: "done" })]),
      `${AT}.steps[0].status`,
      "research_plan.steps[0].status contains an unsupported value",
    ],
    [
      "a list starting at P0",
      plan([step(0, { step_id: "P0" })]),
      `${AT}.steps[0]`,
      "Invalid research plan identity or result",
    ],
    [
      "a skipped number",
      plan([step(0), step(1, { step_id: "P3" })]),
      `${AT}.steps[1]`,
      "Invalid research plan identity or result",
    ],
    [
      "a missing result summary",
      plan([step(0, { result_summary: undefined })]),
      `${AT}.steps[0]`,
      "Invalid research plan identity or result",
    ],
    [
      "ids not a list",
      plan([step(0, { tool_call_ids: "a" })]),
      `${AT}.steps[0]`,
      "Invalid research plan identity or result",
    ],
    [
      "31 tool call ids",
      plan([step(0, { tool_call_ids: Array.from({ length: 31 }, (_, i) => `c${i}`) })]),
      `${AT}.steps[0]`,
      "Invalid research plan identity or result",
    ],
    [
      "a blank tool call id",
      plan([step(0, { tool_call_ids: ["a", " "] })]),
      `${AT}.steps[0].tool_call_ids[1]`,
      "research_plan.steps[0].tool_call_ids[1] must be a non-empty string",
    ],
    [
      "repeated tool call ids",
      plan([step(0, { tool_call_ids: ["a", "a"] })]),
      `${AT}.steps[0]`,
      "Ended research steps require a result; completed steps require observations",
    ],
    [
      "a completed step without observations",
      plan([step(0, { status: "completed", result_summary: "结果" })]),
      `${AT}.steps[0]`,
      "Ended research steps require a result; completed steps require observations",
    ],
    [
      "a completed step with a blank result",
      plan([step(0, { status: "completed", result_summary: "  ", tool_call_ids: ["a"] })]),
      `${AT}.steps[0]`,
      "Ended research steps require a result; completed steps require observations",
    ],
    [
      "a skipped step with an empty result",
      plan([step(0, { status: "skipped" })]),
      `${AT}.steps[0]`,
      "Ended research steps require a result; completed steps require observations",
    ],
    [
      "a blank title",
      plan([step(0, { title: "" })]),
      `${AT}.steps[0].title`,
      "research_plan.steps[0].title must be a non-empty string",
    ],
    [
      "two active steps",
      plan([step(0, { status: "active" }), step(1, { status: "active" })]),
      AT,
      "Only one research step can be active",
    ],
    [
      "revision 0",
      plan([step(0)], { revision: 0 }),
      `${AT}.revision`,
      "research_plan.revision must be an integer >= 1",
    ],
    [
      "revision as text",
      plan([step(0)], { revision: "1" }),
      `${AT}.revision`,
      "research_plan.revision must be a finite number",
    ],
    [
      "a blank summary",
      plan([step(0)], { summary: " " }),
      `${AT}.summary`,
      "research_plan.summary must be a non-empty string",
    ],
    [
      "bad steps before a bad revision",
      plan([null], { revision: 0 }),
      `${AT}.steps[0]`,
      "research_plan.steps[0] must be an object",
    ],
  ])("refuses %s", (_name, value, path, message) => {
    expect(caught(() => parseResearchPlan(value, AT))).toMatchObject({ name: "RunContractError", path, message });
  });

  it("reports the whole step for identity and result faults and the whole plan for two active steps", () => {
    const bad = step(0, { step_id: "P9" });
    expect(caught(() => parseResearchPlan(plan([bad]), AT)).value).toBe(bad);
    const twoActive = plan([step(0, { status: "active" }), step(1, { status: "active" })]);
    expect(caught(() => parseResearchPlan(twoActive, AT)).value).toBe(twoActive);
  });

  it.each([
    ["a pending step with a blank summary", plan([step(0, { result_summary: "  " })])],
    ["20 steps", plan(Array.from({ length: 20 }, (_, i) => step(i)))],
    ["30 distinct ids", plan([step(0, { tool_call_ids: Array.from({ length: 30 }, (_, i) => `c${i}`) })])],
    ["an incomplete step with a result and no ids", plan([step(0, { status: "incomplete", result_summary: "部分" })])],
    ["the fixture plan", researchPlan()],
  ])("accepts %s", (_name, value) => {
    expect(() => parseResearchPlan(value, AT)).not.toThrow();
  });
});
