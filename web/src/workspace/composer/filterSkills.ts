import type { SkillCatalogItem } from "../../api/contracts/skills";

/** Catalog items whose name and description hold the query, ignoring case; all for a blank query. */
export function filterSkills<T extends Pick<SkillCatalogItem, "name" | "description">>(
  items: readonly T[],
  query: string,
): T[] {
  const needle = query.trim().toLocaleLowerCase();
  if (needle === "") return [...items];
  return items.filter((item) => `${item.name} ${item.description}`.toLocaleLowerCase().includes(needle));
}
