import { spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { createInterface } from "node:readline";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

// Resolved as a path (not through URL): under jsdom the global URL is not Node's.
const MAIN = resolve(dirname(fileURLToPath(import.meta.url)), "../../../devservice/dist/main.js");

export interface StandInService {
  url: string;
  /** Calls the test-only control API. */
  control(method: string, path: string, body?: unknown): Promise<unknown>;
  stop(): Promise<void>;
}

/** Starts the stand-in service on a free loopback port with its control API (Node test environment only). */
export async function startStandInService(args: string[] = []): Promise<StandInService> {
  if (!existsSync(MAIN)) throw new Error(`the stand-in service is not built (${MAIN}); run make build`);
  const child: ChildProcess = spawn(process.execPath, [MAIN, "--port", "0", "--control", ...args], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise<string>((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    const timer = setTimeout(() => reject(new Error("stand-in service did not start")), 15_000);
    child.once("exit", (code) => reject(new Error(`stand-in service exited with ${code}`)));
    lines.once("line", (line) => {
      clearTimeout(timer);
      const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/.exec(line);
      if (match) resolve(match[1]!);
      else reject(new Error(`unexpected first line: ${line}`));
    });
  });
  return {
    url,
    async control(method, path, body) {
      const response = await fetch(`${url}/__control/${path}`, {
        method,
        headers: { "Content-Type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      if (!response.ok) throw new Error(`control ${path}: ${response.status} ${await response.text()}`);
      return response.json();
    },
    stop() {
      if (child.exitCode !== null) return Promise.resolve();
      return new Promise((resolve) => {
        child.once("exit", () => resolve());
        child.kill("SIGTERM");
      });
    },
  };
}
