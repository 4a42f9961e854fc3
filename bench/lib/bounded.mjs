// Every outside call a bench makes has a time bound, and an overrun names what hung: a bench that
// waits forever tells nobody anything.
import { spawn } from "node:child_process";

/** `promise`, or an error naming `what` once `ms` pass first. */
export function within(ms, what, promise) {
  let timer;
  const overrun = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not finish within ${(ms / 1000).toFixed(0)} s`)), ms);
  });
  return Promise.race([promise, overrun]).finally(() => clearTimeout(timer));
}

/**
 * Runs a command to its end and resolves with its standard output; past `ms` the command is killed
 * and the promise rejects naming the command line. A non-zero exit rejects with its standard error.
 */
export function runBounded(command, args, { ms, env } = {}) {
  const line = [command, ...args].join(" ");
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    const out = [];
    const err = [];
    child.stdout.on("data", (chunk) => out.push(chunk));
    child.stderr.on("data", (chunk) => err.push(chunk));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`"${line}" did not answer within ${(ms / 1000).toFixed(1)} s`));
    }, ms ?? 30_000);
    child.on("error", (error) => {
      clearTimeout(timer);
      reject(new Error(`"${line}" could not start: ${error.message}`));
    });
    child.on("close", (code, signal) => {
      clearTimeout(timer);
      if (code === 0) resolve(Buffer.concat(out));
      else reject(new Error(`"${line}" failed (${signal ?? `exit ${code}`}): ${Buffer.concat(err).toString().trim()}`));
    });
  });
}
