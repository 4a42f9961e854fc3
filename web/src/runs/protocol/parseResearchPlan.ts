import { runChecks as check, isNonEmptyText } from "./fieldChecks";
import { RESEARCH_STEP_STATUSES, type ResearchPlan, type ResearchPlanStep } from "./records";

const MAX_STEPS = 20;
const MAX_TOOL_CALL_IDS = 30;
const ENDED_STEP_STATUSES: readonly string[] = ["completed", "incomplete", "skipped"];

function parseStep(value: unknown, index: number, path: string): ResearchPlanStep {
  const step = check.object(value, path);
  const stepId = check.nonEmptyText(step.step_id, `${path}.step_id`);
  const status = check.oneOf(step.status, `${path}.status`, RESEARCH_STEP_STATUSES);
  const ids = step.tool_call_ids;
  if (
    stepId !== `P${index + 1}` ||
    typeof step.result_summary !== "string" ||
    !Array.isArray(ids) ||
    ids.length > MAX_TOOL_CALL_IDS
  ) {
    check.fail("Invalid research plan identity or result", path, value);
  }
  const resultSummary = step.result_summary as string;
  const toolCallIds = (ids as unknown[]).map((id, j) => check.nonEmptyText(id, `${path}.tool_call_ids[${j}]`));
  if (
    new Set(toolCallIds).size !== toolCallIds.length ||
    (ENDED_STEP_STATUSES.includes(status) && !isNonEmptyText(resultSummary)) ||
    (status === "completed" && toolCallIds.length === 0)
  ) {
    check.fail("Ended research steps require a result; completed steps require observations", path, value);
  }
  const title = check.nonEmptyText(step.title, `${path}.title`);
  return { step_id: stepId, title, status, result_summary: resultSummary, tool_call_ids: toolCallIds };
}

/** Admits a research plan: 1 to 20 numbered steps, at most one active, ended steps with their results. */
export function parseResearchPlan(value: unknown, path = "research_plan"): ResearchPlan {
  const plan = check.object(value, path);
  const rawSteps = plan.steps;
  if (!Array.isArray(rawSteps) || rawSteps.length < 1 || rawSteps.length > MAX_STEPS) {
    check.fail("Research plan requires 1–20 steps", `${path}.steps`, rawSteps);
  }
  const steps = (rawSteps as unknown[]).map((step, i) => parseStep(step, i, `${path}.steps[${i}]`));
  if (steps.filter((step) => step.status === "active").length > 1) {
    check.fail("Only one research step can be active", path, value);
  }
  const revision = check.integer(plan.revision, `${path}.revision`, 1);
  const summary = check.nonEmptyText(plan.summary, `${path}.summary`);
  return { revision, summary, steps };
}
