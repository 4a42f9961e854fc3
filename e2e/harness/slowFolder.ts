// A folder on a slow file system (slowFolder.py, a FUSE mount of our own over a backing folder): writes into
// it take as long as their bytes at a set rate, so a test can act while a save is still under way.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { startChild, stopChild } from "./processes";

export interface SlowFolder {
  /** Where the program writes: the mount. */
  mount: string;
  /** The same files, read without going through the slow mount. */
  backing: string;
  stop(): Promise<void>;
}

/** Mounts a slow folder taking `bytesPerSecond`; needs root and /dev/fuse. */
export async function startSlowFolder(bytesPerSecond: number): Promise<SlowFolder> {
  const root = mkdtempSync(join(tmpdir(), "tessary-e2e-slow-"));
  const backing = join(root, "backing");
  const mount = join(root, "mount");
  mkdirSync(backing);
  mkdirSync(mount);
  const server = startChild("/usr/bin/python3", [
    join(__dirname, "slowFolder.py"),
    backing,
    mount,
    String(bytesPerSecond),
  ]);
  const stop = async () => {
    await stopChild(server.child);
    rmSync(root, { recursive: true, force: true });
  };
  try {
    await new Promise<void>((ready, fail) => {
      server.child.stdout?.on("data", () => {
        if (server.output().includes("mounted")) ready();
      });
      server.child.once("exit", (code) => fail(new Error(`the slow folder ended (${code}): ${server.output()}`)));
      setTimeout(() => fail(new Error(`the slow folder was not mounted: ${server.output()}`)), 30_000).unref();
    });
  } catch (error) {
    await stop();
    throw error;
  }
  return { mount, backing, stop };
}
