export { parseSelectedSkills, parseSkillCatalog } from "./skills";
export type { SelectedSkill, SkillCatalog, SkillCatalogItem, ToolSkill, GuidanceSkill } from "./skills";
export { parseSelectedTemplate } from "./selectedTemplate";
export type { SelectedTemplate } from "./selectedTemplate";
