import type { ApiClient } from "../apiClient";
import { parseSkillCatalog, type SkillCatalog } from "../contracts/skills";

export interface SkillClient {
  list(): Promise<SkillCatalog>;
}

export function createSkillClient(api: ApiClient): SkillClient {
  return {
    list: async () => parseSkillCatalog(await api.request("/api/skills", { method: "GET" })),
  };
}
