// The resident memory of the program under test and of the processes it started, and files that take
// no room on disk: for measuring what a large transfer costs.
import { execFileSync } from "node:child_process";
import { closeSync, ftruncateSync, openSync, readFileSync } from "node:fs";

function childPids(pid: number): number[] {
  try {
    return execFileSync("ps", ["-o", "pid=", "--ppid", String(pid)], { encoding: "utf8" })
      .split("\n")
      .map((line) => Number(line.trim()))
      .filter((child) => child > 0);
  } catch {
    return [];
  }
}

function rssBytes(pid: number): number {
  try {
    const match = /^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return match ? Number(match[1]) * 1024 : 0;
  } catch {
    return 0;
  }
}

/** The resident memory of the program and of every process it started (its web and network processes). */
export function programMemory(driverPid: number): number {
  const program = childPids(driverPid)[0];
  if (!program) return 0;
  const all = [program];
  for (let i = 0; i < all.length; i += 1) all.push(...childPids(all[i]!));
  return all.reduce((sum, pid) => sum + rssBytes(pid), 0);
}

/** A file of `size` bytes that takes no room on disk. */
export function sparseFile(path: string, size: number): string {
  const fd = openSync(path, "w");
  ftruncateSync(fd, size);
  closeSync(fd);
  return path;
}

/** Samples the program's memory every 200 ms until stopped; answers the highest figure. */
export function sampleMemory(driverPid: number) {
  let peak = programMemory(driverPid);
  const timer = setInterval(() => {
    peak = Math.max(peak, programMemory(driverPid));
  }, 200);
  return {
    stop() {
      clearInterval(timer);
      return Math.max(peak, programMemory(driverPid));
    },
  };
}
