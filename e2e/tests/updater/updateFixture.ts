// The loopback update server and the program copy each updater test installs over.
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";

import { useApp } from "../../harness/fixture";
import { nextVersion } from "../../harness/paths";
import { signatureValue, type TestSigningKey } from "./minisign";
import { ensureUpdaterTestBuild, updateServerPort } from "./updaterBuild";

// The update package: a stand-in "new program" that records how it was started, in one rename so a
// test never reads half of it.
export const newProgram = Buffer.from(
  '#!/bin/sh\nprintf \'%s\\n\' "$0" "$@" > "$TESSARY_E2E_RECORD.part" && mv "$TESSARY_E2E_RECORD.part" "$TESSARY_E2E_RECORD"\n',
);

/** What the update server answers; a test may change it before the program asks. */
export interface Served {
  status: number;
  manifest?: unknown;
  packageBody: Buffer;
}

export interface UpdateRun {
  /** The program copy the test runs; an install replaces it. */
  program: string;
  /** The file the new program writes its command line to once started. */
  record: string;
  served: Served;
}

function signedUpdate(key: TestSigningKey): Served {
  return {
    status: 200,
    manifest: {
      version: nextVersion(),
      notes: "Signed test update",
      pub_date: "2025-03-01T08:00:00Z",
      platforms: {
        "linux-x86_64": {
          url: `http://127.0.0.1:${updateServerPort}/package`,
          signature: signatureValue(key, newProgram),
        },
      },
    },
    packageBody: newProgram,
  };
}

/**
 * The updater build and its update server for the whole file; per test, a fresh copy of the program that
 * the server offers a signed update to. Call it after the file's own `beforeEach` that must come first.
 */
export function useUpdateFixture(folderPrefix: string, buildTimeoutMs: number) {
  let builtProgram = "";
  let key: TestSigningKey | null = null;
  let server: Server | null = null;
  let folder = "";
  const run: UpdateRun = { program: "", record: "", served: { status: 404, packageBody: newProgram } };

  beforeAll(async () => {
    ({ program: builtProgram, key } = ensureUpdaterTestBuild());
    const listening = createServer((request, response) => {
      const { served } = run;
      if (request.url === "/latest.json") {
        if (served.status !== 200) return response.writeHead(served.status).end();
        response.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(served.manifest));
      } else if (request.url === "/package") {
        response.writeHead(200, { "Content-Length": served.packageBody.length }).end(served.packageBody);
      } else {
        response.writeHead(404).end();
      }
    });
    server = listening;
    await new Promise<void>((resolve) => listening.listen(updateServerPort, "127.0.0.1", resolve));
  }, buildTimeoutMs);

  afterAll(async () => {
    await new Promise((resolve) => (server ? server.close(resolve) : resolve(undefined)));
  });

  beforeEach(() => {
    if (key === null) throw new Error("the updater build is missing");
    // Each test runs its own copy: an install replaces the program file it runs from.
    folder = mkdtempSync(join(tmpdir(), folderPrefix));
    run.program = join(folder, "tessary-desktop");
    run.record = join(folder, "new-program-started-with");
    copyFileSync(builtProgram, run.program);
    run.served = signedUpdate(key);
  });
  // Registered before the program's own hooks, so it runs after the program has been closed.
  afterEach(() => rmSync(folder, { recursive: true, force: true }));

  const app = useApp(() => ({ program: run.program, env: { TESSARY_E2E_RECORD: run.record } }));
  return { app, run };
}
