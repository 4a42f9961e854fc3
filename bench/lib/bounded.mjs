// Every outside call a bench makes has a time bound, and an overrun names what hung: a bench that
// waits forever tells nobody anything.
import { spawn } from "node:child_process";

import { sleep, waitHttp } from "./net.mjs";
import { endTree } from "../startup/processTree.mjs";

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

/**
 * Starts a server on port 18000 and resolves with its process once `readyUrl` answers. A bench or a
 * test suite before this one may have left the port in TIME_WAIT for up to a minute, which refuses
 * the bind: the start is tried again until 90 s have passed; any other early exit fails at once,
 * with what the server said.
 */
export async function startServer(command, args, readyUrl) {
  const deadline = performance.now() + 90_000;
  for (;;) {
    const server = spawn(command, args, { stdio: ["ignore", "ignore", "pipe"] });
    let errors = "";
    server.stderr.on("data", (chunk) => (errors = (errors + chunk).slice(-4000)));
    const exited = new Promise((resolve) => server.on("exit", (code, signal) => resolve(signal ?? `exit ${code}`)));
    const up = waitHttp(readyUrl, 1200).then(() => null, (error) => String(error));
    const ended = await Promise.race([up, exited]);
    if (ended === null) return server;
    await endTree(server.pid);
    if (!/EADDRINUSE|cannot listen/.test(errors) || performance.now() > deadline) {
      throw new Error(`${command} did not come up (${ended}): ${errors.trim()}`);
    }
    await sleep(2000);
  }
}

/**
 * A private X server on a display it picks itself (`-displayfd`), resolved with `{ xvfb, display }`
 * once it takes connections: a display already in use is never shared. Past 30 s, or if the server
 * ends first, it is stopped and the promise rejects naming it.
 */
export async function startXvfb(extraArgs = []) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", ...extraArgs], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  let text = "";
  try {
    await within(30_000, "Xvfb's start", (async () => {
      for await (const chunk of xvfb.stdio[3]) {
        text += chunk;
        if (text.includes("\n")) break;
      }
    })());
    if (!/^\d+\n/.test(text)) throw new Error(`Xvfb did not start (it printed no display number: "${text.trim()}")`);
  } catch (error) {
    xvfb.kill("SIGKILL");
    throw error;
  }
  return { xvfb, display: `:${text.trim()}` };
}
