// The program's own exit status and core files, which the driver hides: it starts the program and reports
// nothing of how it ended.
import { chmodSync, existsSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { requireProgram } from "./paths";
import { programOf } from "./processes";

export interface WatchedProgram {
  /** The script to hand the driver in place of the program (`launchApp({ program })`). */
  wrapper: string;
  /** The program's process; known once the driver has its session. */
  pid(): number;
  /**
   * The shell's status for the program once it ended: "0" for a clean exit, 128 + N for a death by signal N
   * (so "139" for SIGSEGV), whether or not the system wrote a core file, and wherever it wrote it.
   */
  status(): string | undefined;
  /** Core files the program left in its folder (cores are on there; the system may still send them elsewhere). */
  cores(): string[];
  /** What the program wrote to its error output. */
  output(): string;
}

/**
 * A program started through a script that lets it dump core in `dir` and notes its status there. The driver
 * kills the process it started, this script, as soon as its last window is closed, which under load can be
 * before the program has ended: so the program runs under a shell of its own that outlives the script, and
 * the script waits for the status.
 */
export function watchedProgram(dir: string): WatchedProgram {
  const statusFile = join(dir, "status");
  const keeperFile = join(dir, "keeper");
  const wrapper = join(dir, "program.sh");
  const outputFile = join(dir, "output");
  const keeper = `echo $$ > keeper; "$0" "$@" 2>> output; echo $? > status.part && mv status.part status`;
  writeFileSync(
    wrapper,
    [
      "#!/bin/sh",
      "ulimit -c unlimited",
      `cd "${dir}"`,
      `setsid -f sh -c '${keeper}' "${requireProgram()}" "$@"`,
      "while [ ! -e status ]; do sleep 0.1; done",
      "",
    ].join("\n"),
  );
  chmodSync(wrapper, 0o755);
  return {
    wrapper,
    pid: () => programOf(Number(readFileSync(keeperFile, "utf8").trim())),
    status: () => (existsSync(statusFile) ? readFileSync(statusFile, "utf8").trim() : undefined),
    cores: () => readdirSync(dir).filter((name) => name.startsWith("core")),
    output: () => (existsSync(outputFile) ? readFileSync(outputFile, "utf8") : ""),
  };
}
