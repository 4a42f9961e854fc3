import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";

export function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

export function portIsOpen(port: number): Promise<boolean> {
  return fetch(`http://127.0.0.1:${port}/`, { signal: AbortSignal.timeout(1000) }).then(
    () => true,
    (error: { cause?: { code?: string } }) => error?.cause?.code !== "ECONNREFUSED",
  );
}

export async function waitFor(what: string, check: () => Promise<boolean> | boolean, timeoutMs = 60_000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Starts a child that dies with us; its output is kept for failure reports. */
export function startChild(
  command: string,
  args: string[],
  env: NodeJS.ProcessEnv = process.env,
  { stdin = false, cwd }: { stdin?: boolean; cwd?: string } = {},
) {
  const child = spawn(command, args, {
    env,
    cwd,
    stdio: [stdin ? "pipe" : "ignore", "pipe", "pipe"],
    detached: false,
  });
  let output = "";
  child.stdout?.on("data", (d) => (output += d));
  child.stderr?.on("data", (d) => (output += d));
  return { child, output: () => output };
}

export async function stopChild(child: ChildProcess | undefined, signal: NodeJS.Signals = "SIGTERM") {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((r) => child.once("exit", r));
  child.kill(signal);
  const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
  await exited;
  clearTimeout(timer);
}

/**
 * A private X server when the caller has no display. The display is claimed by creating its lock file
 * exclusively, the claim X servers and xvfb-run respect; Xvfb then runs on it without a lock of its own
 * and names it on fd 3 once it takes connections.
 * Runs side by side each live in a network namespace of their own but share /tmp. Looking for a free
 * number and then starting Xvfb on it let two runs that started together pick the same one, and the second
 * Xvfb, which in its own namespace finds its abstract socket free, removed the first one's socket file in
 * /tmp/.X11-unix before it gave up: every later launch of the first run found no display. (Xvfb's own
 * choice, `-displayfd` without a number, takes no lock at all and has the same fault.)
 */
export async function startVirtualDisplay() {
  for (let n = 90; n < 500; n++) {
    if (existsSync(`/tmp/.X11-unix/X${n}`)) continue;
    const lock = `/tmp/.X${n}-lock`;
    try {
      writeFileSync(lock, `${String(process.pid).padStart(10)}\n`, { flag: "wx", mode: 0o444 });
    } catch {
      continue; // another server's, or a run's that did not end cleanly: never take it over
    }
    const release = () => rmSync(lock, { force: true });
    const child = spawn(
      "Xvfb",
      [`:${n}`, "-nolock", "-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
      {
        stdio: ["ignore", "pipe", "pipe", "pipe"],
      },
    );
    let output = "";
    child.stdout?.on("data", (d) => (output += d));
    child.stderr?.on("data", (d) => (output += d));
    try {
      await new Promise<void>((ready, reject) => {
        child.stdio[3]?.on("data", () => ready());
        child.once("exit", (code) => reject(new Error(`Xvfb :${n} ended (${code}): ${output}`)));
        setTimeout(() => reject(new Error(`timed out waiting for Xvfb :${n}: ${output}`)), 60_000).unref();
      });
    } catch (error) {
      await stopChild(child);
      release();
      throw error;
    }
    return {
      display: `:${n}`,
      async stop() {
        await stopChild(child);
        release();
      },
    };
  }
  throw new Error("no free X display for Xvfb");
}

/** The program: the WebDriver's one child. */
export function programOf(driverPid: number): number {
  const pid = Number(execFileSync("ps", ["-o", "pid=", "--ppid", String(driverPid)], { encoding: "utf8" }).trim());
  if (!pid) throw new Error("the program is not running");
  return pid;
}

/** Whether the process lives (a zombie does not count). */
export function isRunning(pid: number): boolean {
  try {
    const stat = execFileSync("ps", ["-o", "stat=", "-p", String(pid)], { encoding: "utf8" }).trim();
    return stat !== "" && !stat.startsWith("Z");
  } catch {
    return false; // ps answers 1 when there is none
  }
}
