import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";

const mainJs = fileURLToPath(new URL("../../dist/main.js", import.meta.url));

async function startProcess(args: string[]) {
  const child = spawn(process.execPath, [mainJs, ...args], { stdio: ["ignore", "pipe", "pipe"] });
  const lines = createInterface({ input: child.stdout! });
  const [first] = (await once(lines, "line")) as [string];
  return { child, first };
}

describe("main program", () => {
  it("prints the listening line first and answers on loopback", async () => {
    const { child, first } = await startProcess(["--port", "0"]);
    try {
      const match = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(first);
      assert.ok(match, first);
      const res = await fetch(`http://127.0.0.1:${match[1]}/api/desktop/update-policy`);
      assert.equal(res.status, 200);
      // Without --control the test routes do not exist.
      assert.equal((await fetch(`http://127.0.0.1:${match[1]}/__control/state`)).status, 404);
    } finally {
      child.kill("SIGTERM");
      await once(child, "exit");
    }
  });

  it("refuses bad arguments with exit status 2", async () => {
    const child = spawn(process.execPath, [mainJs, "--port", "x"], { stdio: "ignore" });
    const [code] = await once(child, "exit");
    assert.equal(code, 2);
  });
});
