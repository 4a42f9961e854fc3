import type { CapabilityChoice } from "./capabilityOptions";
import { ComposerIcon } from "./composerIcons";

function skillNote(choice: Extract<CapabilityChoice, { kind: "skill" }>): string {
  if (choice.selected) return "已选择 · 点击移除";
  if (choice.skill.research_only) return "选择工具 →";
  return choice.skill.guidance_group === "writing" ? "添加写作辅助 →" : "添加研究指导 →";
}

function taskNote(choice: Extract<CapabilityChoice, { kind: "task" }>): string {
  switch (choice.task.id) {
    case "paper":
      return "模板与写作辅助 →";
    case "research":
      return choice.selected ? "已选择 · 研究指导 →" : "选择研究与指导 →";
    case "image_generation":
      return choice.selected ? "已选择" : "选择此功能 →";
  }
}

/** A task kind or skill as a pressable card (home sections, panels, tool library). */
export function CapabilityCard({ choice, onChoose }: { choice: CapabilityChoice; onChoose: (choice: CapabilityChoice) => void }) {
  const name = choice.kind === "task" ? choice.task.name : choice.skill.name;
  const description = choice.kind === "task" ? choice.task.description : choice.skill.description;
  return (
    <button
      type="button"
      className={choice.kind === "task" ? "capability-card capability-task-card" : "capability-card capability-skill-card"}
      data-kind={choice.icon}
      aria-pressed={choice.selected}
      disabled={choice.disabled}
      title={choice.reason}
      onClick={() => onChoose(choice)}
    >
      <ComposerIcon kind={choice.icon} />
      <span className="capability-card-name">{name}</span>
      <span className="capability-card-description">{description}</span>
      <span className="capability-card-note">{choice.kind === "task" ? taskNote(choice) : skillNote(choice)}</span>
    </button>
  );
}
