import { json } from "../http/reply.js";
import type { Router } from "../http/router.js";
import { SKILLS } from "../state/seed.js";

export function registerSkillRoutes(router: Router): void {
  router.user("GET", "/api/skills", () => json({ items: SKILLS }));
}
