// A build of the program for the production target, whose sign-in is by SMS.
import { join } from "node:path";

import { repoRoot } from "../../harness/paths";
import { buildProgramIn } from "../../harness/sideBuild";

export function ensureProductionBuild(): string {
  return buildProgramIn(join(repoRoot, "build-production-e2e"), ["-DTESSARY_TARGET=production"]);
}
