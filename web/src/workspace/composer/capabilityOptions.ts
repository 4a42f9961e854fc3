import type { SelectedSkill, SkillCatalogItem } from "../../api/contracts/skills";
import type { DraftTaskIntent } from "./composerDraft";
import type { ComposerIconKind } from "./composerIcons";
import { filterTaskKinds, type ComposerTaskKind } from "./composerTaskKinds";
import { filterSkills } from "./filterSkills";

export const TASK_LOCKED_BY_PAPER = "移除论文模板后可切换任务";
export const TOOL_LOCKED = "移除论文模板或插画选择后，可独立处理图片";

/** What decides which choices are open: the composer's state and the draft's selections. */
export interface CapabilityRules {
  disabled: boolean;
  hasPaperTemplate: boolean;
  selectedTask: DraftTaskIntent | null | undefined;
  selectedSkills: readonly SelectedSkill[];
  /** The loaded catalog (empty until loaded): it tells which selected skills are tools. */
  catalogItems: readonly SkillCatalogItem[];
}

interface ChoiceState {
  disabled: boolean;
  /** The tooltip that says why a choice is closed, when there is one. */
  reason?: string;
  selected: boolean;
}

export type CapabilityChoice = ({ kind: "task"; task: ComposerTaskKind } | { kind: "skill"; skill: SkillCatalogItem }) &
  ChoiceState & { icon: ComposerIconKind };

export interface CapabilityGroup {
  label: string;
  choices: CapabilityChoice[];
  /** The tools group is followed by the catalog's status line. */
  catalogStatus: boolean;
}

export const isTool = (item: SkillCatalogItem) => item.research_only;

export function skillIcon(item: SkillCatalogItem): ComposerIconKind {
  if (item.research_only) return "tool";
  return item.guidance_group === "writing" ? "writing" : "research";
}

export function taskChoice(task: ComposerTaskKind, rules: CapabilityRules): CapabilityChoice {
  const toolCodes = new Set(rules.catalogItems.filter(isTool).map((item) => item.code));
  const toolSelected = rules.selectedSkills.some((skill) => toolCodes.has(skill.code));
  let state: ChoiceState = {
    disabled: rules.disabled,
    selected: task.id === "paper" ? rules.hasPaperTemplate : rules.selectedTask === task.id,
  };
  if (rules.hasPaperTemplate && task.id !== "paper") state = { ...state, disabled: true, reason: TASK_LOCKED_BY_PAPER };
  else if (toolSelected && task.id !== "research") state = { ...state, disabled: true };
  return { kind: "task", task, icon: task.id, ...state };
}

export function skillChoice(skill: SkillCatalogItem, rules: CapabilityRules): CapabilityChoice {
  let state: ChoiceState = {
    disabled: rules.disabled,
    selected: rules.selectedSkills.some((selected) => selected.code === skill.code),
  };
  if (isTool(skill) && (rules.hasPaperTemplate || rules.selectedTask === "image_generation"))
    state = { ...state, disabled: true, reason: TOOL_LOCKED };
  return { kind: "skill", skill, icon: skillIcon(skill), ...state };
}

const guidance = (items: readonly SkillCatalogItem[], group: "research" | "writing") =>
  items.filter((item) => !item.research_only && item.guidance_group === group);

/** The popover's groups for a query: task kinds, then guidance (only when searching), then tools. */
export function capabilityGroups(query: string, rules: CapabilityRules): CapabilityGroup[] {
  const blank = query.trim() === "";
  const items = rules.catalogItems;
  const groups: CapabilityGroup[] = [];
  const tasks = filterTaskKinds(query).map((task) => taskChoice(task, rules));
  if (tasks.length > 0) groups.push({ label: "常用功能", choices: tasks, catalogStatus: false });
  if (!blank) {
    const research = filterSkills(guidance(items, "research"), query).map((skill) => skillChoice(skill, rules));
    if (research.length > 0) groups.push({ label: "研究指导", choices: research, catalogStatus: false });
    const writing = filterSkills(guidance(items, "writing"), query).map((skill) => skillChoice(skill, rules));
    if (writing.length > 0) groups.push({ label: "写作辅助", choices: writing, catalogStatus: false });
  }
  const tools = filterSkills(items.filter(isTool), query).map((skill) => skillChoice(skill, rules));
  if (blank || tools.length > 0) groups.push({ label: "工具", choices: tools, catalogStatus: true });
  return groups;
}

export function choiceKey(choice: CapabilityChoice): string {
  return choice.kind === "task" ? `task-${choice.task.id}` : `skill-${choice.skill.code}`;
}
