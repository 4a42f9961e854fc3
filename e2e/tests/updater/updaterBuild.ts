// A build of the program whose updater asks a loopback server and trusts a test key.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { repoRoot } from "../../harness/paths";
import { buildProgramIn } from "../../harness/sideBuild";
import { generateTestKey, loadTestKey, publicKeyValue, saveTestKey, type TestSigningKey } from "./minisign";

export const updateServerPort = 18590;
const buildDir = join(repoRoot, "build-updater-e2e");

export function ensureUpdaterTestBuild(): { program: string; key: TestSigningKey } {
  mkdirSync(buildDir, { recursive: true });
  const keyFile = join(buildDir, "test-signing-key.json");
  if (!existsSync(keyFile)) writeFileSync(keyFile, saveTestKey(generateTestKey()), { mode: 0o600 });
  const key = loadTestKey(readFileSync(keyFile, "utf8"));
  const program = buildProgramIn(buildDir, [
    "-DTESSARY_TARGET=local",
    `-DTESSARY_UPDATER_ENDPOINT=http://127.0.0.1:${updateServerPort}/latest.json`,
    `-DTESSARY_UPDATER_PUBLIC_KEY=${publicKeyValue(key)}`,
  ]);
  return { program, key };
}
