// A build of the program whose updater asks a loopback server and trusts a test key. Kept in its own
// build folder beside the usual one; rebuilt incrementally.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { repoRoot } from "../../harness/paths";
import { generateTestKey, loadTestKey, publicKeyValue, saveTestKey, type TestSigningKey } from "./minisign";

export const updateServerPort = 18590;
const buildDir = join(repoRoot, "build-updater-e2e");

export function ensureUpdaterTestBuild(): { program: string; key: TestSigningKey } {
  mkdirSync(buildDir, { recursive: true });
  const keyFile = join(buildDir, "test-signing-key.json");
  if (!existsSync(keyFile)) writeFileSync(keyFile, saveTestKey(generateTestKey()), { mode: 0o600 });
  const key = loadTestKey(readFileSync(keyFile, "utf8"));
  const run = (args: string[]) => {
    try {
      // One build at a time in that folder, should two test runs reach it together.
      execFileSync("flock", [join(buildDir, "build.lock"), "cmake", ...args], {
        cwd: repoRoot,
        stdio: "pipe",
        maxBuffer: 64 << 20,
      });
    } catch (error) {
      const failure = error as { stdout?: Buffer; stderr?: Buffer };
      throw new Error(`cmake ${args.join(" ")} failed:\n${failure.stdout ?? ""}${failure.stderr ?? ""}`, {
        cause: error,
      });
    }
  };
  run([
    "-S",
    repoRoot,
    "-B",
    buildDir,
    "-G",
    "Ninja",
    "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
    "-DTESSARY_TARGET=local",
    `-DTESSARY_UPDATER_ENDPOINT=http://127.0.0.1:${updateServerPort}/latest.json`,
    `-DTESSARY_UPDATER_PUBLIC_KEY=${publicKeyValue(key)}`,
    // Its front end goes to a folder of its own, never to the dist/ the usual build packs.
    `-DTESSARY_DIST_DIR=${join(buildDir, "dist")}`,
  ]);
  run(["--build", buildDir, "--target", "tessary-desktop"]);
  return { program: join(buildDir, "shell/tessary-desktop"), key };
}
