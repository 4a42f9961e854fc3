import type { SelectedSkill } from "../../api/contracts/skills";

export interface SelectedSkillTagsProps {
  skills: readonly SelectedSkill[];
  /** Given in the composer, where the choice can still be undone; message rows show the tags read-only. */
  onRemove?: (code: string) => void;
}

/** The skills chosen for one message. */
export function SelectedSkillTags({ skills, onRemove }: SelectedSkillTagsProps) {
  if (skills.length === 0) return null;
  return (
    <div className="selected-skill-tags" role="group" aria-label={onRemove ? "本次选择" : "本轮选择"}>
      {skills.map((skill) => (
        <span key={skill.code} className="selected-skill-tag" title={`${skill.name} · ${skill.version}`}>
          <span className="selected-skill-marker" aria-hidden="true">
            /
          </span>
          {skill.name}
          {onRemove && (
            <button type="button" aria-label={`移除 ${skill.name}`} onClick={() => onRemove(skill.code)}>
              ×
            </button>
          )}
        </span>
      ))}
      {onRemove && <span className="selected-skill-note">仅本次发送</span>}
    </div>
  );
}
