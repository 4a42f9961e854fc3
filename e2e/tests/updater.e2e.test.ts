import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import type { Browser } from "../harness/browser";
import { useApp } from "../harness/fixture";
import { waitFor } from "../harness/processes";
import { signatureValue, type TestSigningKey } from "./updater/minisign";
import { ensureUpdaterTestBuild, updateServerPort } from "./updater/updaterBuild";
import { nextVersion, programVersion } from "../harness/paths";

// The update package: a stand-in "new program" that records how it was started.
const newProgram = Buffer.from(
  '#!/bin/sh\nprintf \'%s\\n\' "$0" "$@" > "$TESSARY_E2E_RECORD.part" && mv "$TESSARY_E2E_RECORD.part" "$TESSARY_E2E_RECORD"\n',
);

// Program files are large: compare digests, never the bytes themselves.
const digest = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

interface Served {
  status: number;
  manifest?: unknown;
  packageBody: Buffer;
}

describe("signed updates through the bridge", () => {
  let key: TestSigningKey;
  let builtProgram: string;
  let server: Server;
  let served: Served;
  let folder: string;
  let program: string;
  let record: string;

  beforeAll(async () => {
    ({ program: builtProgram, key } = ensureUpdaterTestBuild());
    server = createServer((request, response) => {
      if (request.url === "/latest.json") {
        if (served.status !== 200) return response.writeHead(served.status).end();
        response.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(served.manifest));
      } else if (request.url === "/package") {
        response.writeHead(200, { "Content-Length": served.packageBody.length }).end(served.packageBody);
      } else {
        response.writeHead(404).end();
      }
    });
    await new Promise<void>((resolve) => server.listen(updateServerPort, "127.0.0.1", resolve));
  }, 600_000);

  afterAll(async () => {
    await new Promise((resolve) => server?.close(resolve));
  });

  beforeEach(() => {
    // Each test runs its own copy: an install replaces the program file it runs from.
    folder = mkdtempSync(join(tmpdir(), "tessary-update-e2e-"));
    program = join(folder, "tessary-desktop");
    record = join(folder, "new-program-started-with");
    copyFileSync(builtProgram, program);
    served = {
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
  });
  // Registered before the program's own hooks, so it runs after the program has been closed.
  afterEach(() => rmSync(folder, { recursive: true, force: true }));

  const app = useApp(() => ({ program, env: { TESSARY_E2E_RECORD: record } }));

  async function download(browser: Browser, rid: number) {
    return browser.executeAsync(
      (
        updateRid: number,
        done: (outcome: { ok: boolean; value?: unknown; rejection?: unknown; events: unknown[] }) => void,
      ) => {
        const ipc = (
          window as unknown as {
            __TESSARY_IPC__: {
              invoke(c: string, p?: unknown): Promise<unknown>;
              channel(cb: (m: unknown) => void): number;
            };
          }
        ).__TESSARY_IPC__;
        const events: unknown[] = [];
        const channel = ipc.channel((message) => events.push(message));
        ipc.invoke("plugin:updater|download", { onEvent: { $channel: channel }, rid: updateRid }).then(
          (value) => done({ ok: true, value, events }),
          (rejection) => done({ ok: false, rejection, events }),
        );
      },
      rid,
    );
  }

  it("finds, downloads with progress, verifies and installs a signed update, and the new program starts", async () => {
    const { browser } = app.current;
    const check = await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 });
    expect(check.ok).toBe(true);
    const update = check.value as { rid: number; currentVersion: string; version: string; body: string };
    expect(update).toMatchObject({
      currentVersion: programVersion(),
      version: nextVersion(),
      body: "Signed test update",
    });

    const downloaded = await download(browser, update.rid);
    expect(downloaded.ok).toBe(true);
    expect(downloaded.events[0]).toEqual({ event: "Started", data: { contentLength: newProgram.length } });
    expect(downloaded.events.at(-1)).toEqual({ event: "Finished" });
    const progress = downloaded.events.slice(1, -1) as { event: string; data: { chunkLength: number } }[];
    expect(progress.every((e) => e.event === "Progress")).toBe(true);
    expect(progress.reduce((sum, e) => sum + e.data.chunkLength, 0)).toBe(newProgram.length);

    // The program answers, then shuts down and ends; the reply may or may not make it back.
    await invokeFromPage(browser, "plugin:updater|install", {
      updateRid: update.rid,
      bytesRid: downloaded.value,
    }).catch(() => undefined);
    await waitFor("the new program to start", () => existsSync(record), 30_000);
    expect(digest(readFileSync(program))).toBe(digest(newProgram));
    expect(statSync(program).mode & 0o111).not.toBe(0);
    const startedWith = readFileSync(record, "utf8").split("\n");
    expect(startedWith[0]).toBe(program);
    expect(startedWith).toContain("--automation");
  });

  it("refuses a tampered package, installs nothing and keeps running", async () => {
    const { browser } = app.current;
    const original = digest(readFileSync(program));
    served.packageBody = Buffer.from(newProgram);
    served.packageBody[20] ^= 0x01;

    const check = await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 });
    const { rid } = check.value as { rid: number };
    const downloaded = await download(browser, rid);
    expect(downloaded).toMatchObject({ ok: false, rejection: "the update package does not match its signature" });

    // The update stays usable: once the server serves the signed package, it downloads.
    served.packageBody = newProgram;
    expect((await download(browser, rid)).ok).toBe(true);
    expect(digest(readFileSync(program))).toBe(original);
    expect(await invokeFromPage(browser, "plugin:app|version")).toEqual({ ok: true, value: programVersion() });
  });

  it("answers null when there is no newer version", async () => {
    const { browser } = app.current;
    served.status = 204;
    expect(await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 })).toEqual({
      ok: true,
      value: null,
    });
    served.status = 200;
    served.manifest = {
      version: programVersion(),
      url: `http://127.0.0.1:${updateServerPort}/package`,
      signature: "c2ln",
    };
    expect(await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 })).toEqual({
      ok: true,
      value: null,
    });
  });
});
