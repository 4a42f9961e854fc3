// What a failed launch leaves behind, so that a lost WebDriver session can be told apart: the program
// crashed (it is gone and left a core file), hung (it is alive: the stacks of its threads say where), or the
// driver gave up on a live, answering program (its own output says so).
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

export function childrenOf(pid: number): number[] {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** "<name> (<state>)" of a live process, or undefined once it is gone. */
function describeProcess(pid: number): string | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
    const state = stat.slice(stat.lastIndexOf(")") + 2).split(" ")[0];
    return `${name} (state ${state})`;
  } catch {
    return undefined;
  }
}

function gdb(args: string[]): string {
  const run = spawnSync("gdb", ["-batch", "-nx", "-ex", "set pagination off", ...args], {
    encoding: "utf8",
    timeout: 120_000,
    maxBuffer: 32 * 1024 * 1024,
  });
  return `${run.stdout ?? ""}${run.stderr ?? ""}`.trim() || `gdb gave nothing (${String(run.error ?? run.status)})`;
}

function stacksOf(pid: number): string {
  return gdb(["-p", String(pid), "-ex", "thread apply all bt 30"]);
}

/** The program a core file came from (the build's program or one of WebKit's own processes). */
function executableOf(core: string): string[] {
  const described = spawnSync("file", ["-b", core], { encoding: "utf8" }).stdout ?? "";
  const executable = /execfn: '([^']+)'/.exec(described)?.[1];
  return executable ? [executable, "-c"] : ["-c"];
}

/**
 * The report of a launch whose test failed: the driver's output (the program's own stderr among it), what
 * became of the program and its web processes, and the core files in the launch's working folder.
 */
export function failureReport(launch: {
  driverPid: number;
  programPid: number | undefined;
  program: string;
  workDir: string;
  driverOutput: string;
  portalOutput?: string;
  display: string;
}): string {
  const sections: string[] = [];
  const socket = `/tmp/.X11-unix/X${launch.display.replace(/^:/, "").split(".")[0]}`;
  sections.push(`display ${launch.display}: ${existsSync(socket) ? "its X server is there" : "its X server is gone"}`);
  const driver = describeProcess(launch.driverPid);
  sections.push(`WebKitWebDriver ${launch.driverPid}: ${driver ?? "gone"}`);
  if (launch.programPid === undefined) {
    sections.push("program: never seen under the driver");
  } else {
    const program = describeProcess(launch.programPid);
    sections.push(`program ${launch.programPid}: ${program ?? "gone (crashed or ended: see the core files)"}`);
    if (program) {
      for (const pid of [launch.programPid, ...childrenOf(launch.programPid)]) {
        sections.push(`--- stacks of ${pid} ${describeProcess(pid) ?? "gone"} ---\n${stacksOf(pid)}`);
      }
    }
  }
  const cores = existsSync(launch.workDir) ? readdirSync(launch.workDir).filter((f) => /^core/.test(f)) : [];
  for (const core of cores) {
    const path = join(launch.workDir, core);
    sections.push(`--- core file ${path} ---\n${gdb(["-ex", "thread apply all bt 30", ...executableOf(path), path])}`);
  }
  if (cores.length === 0) sections.push("no core file (core files need `ulimit -c unlimited` in the calling shell)");
  sections.push(`--- WebKitWebDriver and program output ---\n${launch.driverOutput}`);
  if (launch.portalOutput !== undefined) sections.push(`--- desktop portal ---\n${launch.portalOutput}`);
  return sections.join("\n\n");
}
