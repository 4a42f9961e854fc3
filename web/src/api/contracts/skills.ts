/** A skill chosen for a message, kept exactly as received. */
export interface SelectedSkill {
  code: string;
  name: string;
  version: string;
}

export interface ToolSkill extends SelectedSkill {
  description: string;
  research_only: true;
  guidance_group: null;
}

export interface GuidanceSkill extends SelectedSkill {
  description: string;
  research_only: false;
  guidance_group: "research" | "writing";
}

export type SkillCatalogItem = ToolSkill | GuidanceSkill;

export interface SkillCatalog {
  items: SkillCatalogItem[];
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const SKILL_MEMBERS = ["code", "name", "version"] as const;

export function parseSelectedSkills(value: unknown, path = "selected_skills"): SelectedSkill[] {
  if (!Array.isArray(value)) throw new Error(`${path} must be an array`);
  const seen = new Set<string>();
  return value.map((element: unknown, index) => {
    if (!isObject(element)) throw new Error(`${path}[${index}] must be an object`);
    for (const member of SKILL_MEMBERS) {
      const text = element[member];
      if (typeof text !== "string" || text.trim() === "") {
        throw new Error(`${path}[${index}].${member} must be a non-empty string`);
      }
    }
    const skill = { code: element.code, name: element.name, version: element.version } as SelectedSkill;
    if (seen.has(skill.code)) throw new Error(`${path} contains duplicate skill codes`);
    seen.add(skill.code);
    return skill;
  });
}

/** The answer of the skill catalogue: every item is either a research tool or reviewed guidance. */
export function parseSkillCatalog(value: unknown): SkillCatalog {
  if (!isObject(value) || !Array.isArray(value.items)) throw new Error("skill catalog items must be an array");
  const raw: unknown[] = value.items;
  const skills = parseSelectedSkills(raw, "skills");
  const items = skills.map((skill, index): SkillCatalogItem => {
    const item = raw[index] as Record<string, unknown>;
    const { description, research_only: researchOnly, guidance_group: group } = item;
    if (typeof description !== "string") throw new Error(`skills[${index}].description must be a string`);
    if (researchOnly === true && group === null) {
      return { ...skill, description, research_only: true, guidance_group: null };
    }
    if (researchOnly === false && (group === "research" || group === "writing")) {
      return { ...skill, description, research_only: false, guidance_group: group };
    }
    throw new Error(`skills[${index}] must identify a tool or a reviewed guidance group`);
  });
  return { items };
}
