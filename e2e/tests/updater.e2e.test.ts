import { createHash } from "node:crypto";
import { existsSync, readFileSync, statSync } from "node:fs";
import { describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import type { Browser } from "../harness/browser";
import { waitFor } from "../harness/processes";
import { newProgram, useUpdateFixture } from "./updater/updateFixture";
import { updateServerPort } from "./updater/updaterBuild";
import { nextVersion, programVersion } from "../harness/paths";

// Program files are large: compare digests, never the bytes themselves.
const digest = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

describe("signed updates through the bridge", () => {
  const { app, run } = useUpdateFixture("tessary-update-e2e-", 600_000);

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
    await waitFor("the new program to start", () => existsSync(run.record), 30_000);
    expect(digest(readFileSync(run.program))).toBe(digest(newProgram));
    expect(statSync(run.program).mode & 0o111).not.toBe(0);
    const startedWith = readFileSync(run.record, "utf8").split("\n");
    expect(startedWith[0]).toBe(run.program);
    expect(startedWith).toContain("--automation");
  });

  it("refuses a tampered package, installs nothing and keeps running", async () => {
    const { browser } = app.current;
    const original = digest(readFileSync(run.program));
    run.served.packageBody = Buffer.from(newProgram);
    run.served.packageBody[20] ^= 0x01;

    const check = await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 });
    const { rid } = check.value as { rid: number };
    const downloaded = await download(browser, rid);
    expect(downloaded).toMatchObject({ ok: false, rejection: "the update package does not match its signature" });

    // The update stays usable: once the server serves the signed package, it downloads.
    run.served.packageBody = newProgram;
    expect((await download(browser, rid)).ok).toBe(true);
    expect(digest(readFileSync(run.program))).toBe(original);
    expect(await invokeFromPage(browser, "plugin:app|version")).toEqual({ ok: true, value: programVersion() });
  });

  it("answers null when there is no newer version", async () => {
    const { browser } = app.current;
    run.served.status = 204;
    expect(await invokeFromPage(browser, "plugin:updater|check", { timeout: 15000 })).toEqual({
      ok: true,
      value: null,
    });
    run.served.status = 200;
    run.served.manifest = {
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
