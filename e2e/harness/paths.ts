import { existsSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const buildDir = resolve(process.env.TESSARY_BUILD_DIR ?? join(repoRoot, "build"));
export const programPath = join(buildDir, "shell/tessary-desktop");
export const devserviceMain = join(repoRoot, "devservice/dist/main.js");
export const artifactsDir = join(repoRoot, "e2e/artifacts");

/** The local build talks to the stand-in service on this fixed origin. */
export const serviceOrigin = "http://127.0.0.1:18000";

export function requireProgram(): string {
  if (!existsSync(programPath)) throw new Error(`program not built: ${programPath} (run make build)`);
  return programPath;
}

/** The program's version, as the build wrote it from the one place it is set (the root CMakeLists.txt). */
export function programVersion(): string {
  return readFileSync(join(buildDir, "version.txt"), "utf8").trim();
}

/** A version one patch above the program's. */
export function nextVersion(): string {
  return programVersion().replace(/\d+$/, (patch) => String(Number(patch) + 1));
}
