// Tests that mount a file system of their own (a slow FUSE folder, a small full tmpfs) need a machine that
// lets them: mount(2) takes root, FUSE also /dev/fuse. Elsewhere they are skipped, saying why.
import { execFileSync } from "node:child_process";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { TestContext } from "vitest";

export type MountKind = "tmpfs" | "fuse";

function failure(error: unknown): string {
  const stderr = (error as { stderr?: Buffer }).stderr?.toString().trim();
  return stderr || (error instanceof Error ? error.message : String(error));
}

/** Mounts and unmounts a tiny tmpfs in a fresh folder: whether mount(2) is allowed here at all. */
function whyNoMount(): string | undefined {
  const folder = mkdtempSync(join(tmpdir(), "tessary-e2e-mount-probe-"));
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=4k", "tessary-probe", folder], { stdio: "pipe" });
    execFileSync("umount", ["--lazy", folder], { stdio: "pipe" });
    return undefined;
  } catch (error) {
    return `this machine does not let a test mount a file system: ${failure(error)}`;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

function whyNoFuse(): string | undefined {
  try {
    accessSync("/dev/fuse", constants.R_OK | constants.W_OK);
    return undefined;
  } catch (error) {
    return `this machine has no usable /dev/fuse: ${failure(error)}`;
  }
}

const reasons = new Map<MountKind, string | undefined>();

/** Why a test cannot mount a file system of `kind` here, or undefined when it can; asked once per run. */
export function whyCannotMount(kind: MountKind): string | undefined {
  if (!reasons.has(kind)) reasons.set(kind, whyNoMount() ?? (kind === "fuse" ? whyNoFuse() : undefined));
  return reasons.get(kind);
}

/** Skips the test, printing the reason, where it cannot mount a file system of `kind`. */
export function skipUnlessMountable(context: TestContext, kind: MountKind) {
  const reason = whyCannotMount(kind);
  if (reason === undefined) return;
  console.warn(`skipped "${context.task.name}": ${reason}`);
  context.skip(reason);
}
