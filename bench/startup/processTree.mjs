import { readFileSync, readdirSync } from "node:fs";

function parentsOfAll() {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  return parents;
}

/** A process and all its descendants. */
export function processTree(rootPid) {
  const parents = parentsOfAll();
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) if (p === rootPid) return true;
    return false;
  };
  return [...parents.keys()].filter(inTree);
}

// Resident set of a process and all its descendants, in MiB.
export function treeRssMiB(rootPid) {
  let kib = 0;
  for (const pid of processTree(rootPid)) {
    try {
      kib += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0);
    } catch {}
  }
  return kib / 1024;
}

/** Resident set in MiB of a process and its descendants, by executable name (the UI, web and network processes). */
export function treeRssByName(rootPid) {
  const byName = {};
  for (const pid of processTree(rootPid)) {
    try {
      const name = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0].split("/").pop();
      const kib = Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0);
      byName[name] = (byName[name] ?? 0) + kib / 1024;
    } catch {}
  }
  return byName;
}

// When a process started, in clock ticks since boot (/proc/<pid>/stat, field 22).
function startTicks(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19]);
}

/**
 * When each of a process's descendants started, in ms after the process itself, by executable name
 * (the earliest of a name). The kernel counts in clock ticks: 10 ms.
 */
export function startOffsetsByName(rootPid) {
  const tickMs = 10;
  const rootTicks = startTicks(rootPid);
  const offsets = {};
  for (const pid of processTree(rootPid)) {
    if (pid === rootPid) continue;
    try {
      const name = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0].split("/").pop();
      const ms = (startTicks(pid) - rootTicks) * tickMs;
      offsets[name] = Math.min(offsets[name] ?? Infinity, ms);
    } catch {}
  }
  return offsets;
}

/** The first descendant of `rootPid` running `program` (its executable path), or null. */
export function findDescendant(rootPid, program) {
  for (const pid of processTree(rootPid)) {
    try {
      if (pid !== rootPid && readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0")[0] === program) return pid;
    } catch {}
  }
  return null;
}

/**
 * Ends a process and all its descendants (SIGTERM, then SIGKILL after 10 s) and waits for them, so
 * nothing still writes into a folder about to be removed.
 */
export async function endTree(rootPid) {
  const pids = processTree(rootPid);
  const signal = (name) =>
    pids.forEach((pid) => {
      try {
        process.kill(pid, name);
      } catch {}
    });
  // A zombie (empty command line) has let go of its files.
  const alive = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`).length > 0;
    } catch {
      return false;
    }
  };
  signal("SIGTERM");
  for (let i = 0; i < 100 && pids.some(alive); i++) await new Promise((r) => setTimeout(r, 100));
  signal("SIGKILL");
}
