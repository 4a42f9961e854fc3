// A build of the program with its own CMake settings, kept in a folder of its own beside the usual one and
// rebuilt incrementally. It packs the usual build's front end as it is (the front end is the same for every
// target), and its compiler results mostly come from the usual build's (ccache).
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

import { buildDir as usualBuild, repoRoot } from "./paths";

/** Configures and builds the program in `buildDir` with `settings` (CMake -D options); answers its path. */
export function buildProgramIn(buildDir: string, settings: string[]): string {
  mkdirSync(buildDir, { recursive: true });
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
    ...settings,
    `-DTESSARY_PREBUILT_DIST=${readFileSync(join(usualBuild, "dist-dir.txt"), "utf8").trim()}`,
  ]);
  run(["--build", buildDir, "--target", "tessary-desktop"]);
  return join(buildDir, "shell/tessary-desktop");
}
