// Benchmark (not a test): a large file carried from a chosen file through the bridge, in pieces, to the
// stand-in's sink, which counts any size (the service's own limit would stop it). Prints the time and
// the program's memory over idle; fails only when the sink did not receive every byte.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";

import { launchApp } from "../../e2e/harness/app";
import { programMemory, sampleMemory, sparseFile } from "../../e2e/harness/memory";
import { serviceOrigin } from "../../e2e/harness/paths";

const MiB = 1024 * 1024;
const QUICK = process.env.TESSARY_BENCH_QUICK === "1";
const SIZE = (QUICK ? 32 : 1024) * MiB;
const round = (bytes: number) => `${Math.round(bytes / MiB)} MiB`;

it("carries a large body to the service with flat memory", async () => {
  const app = await launchApp();
  try {
    const { browser } = app;
    const folder = join(app.dataHome, "to-upload");
    mkdirSync(folder, { recursive: true });
    const file = sparseFile(join(folder, "large.bin"), SIZE);
    // A file input of its own: the page's uploads refuse anything above the service's limit.
    await browser.execute(() => {
      const input = document.createElement("input");
      input.type = "file";
      input.id = "probe-file";
      document.body.append(input);
    });
    await browser.$("#probe-file").addValue(file);

    const idle = programMemory(app.driverPid);
    const memory = sampleMemory(app.driverPid);
    const started = Date.now();
    await browser.setTimeout({ script: 1_500_000 });
    const answer = await browser.executeAsync((url: string, done: (outcome: unknown) => void) => {
      type Ipc = {
        invoke(c: string, p?: unknown): Promise<unknown>;
        openBody(blob: Blob): Promise<number>;
        sendBody(id: number, blob: Blob): Promise<void>;
      };
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      const blob = (document.getElementById("probe-file") as HTMLInputElement).files![0]!;
      void (async () => {
        const bodyStream = await ipc.openBody(blob);
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: { method: "POST", url, headers: [], data: null, bodyStream },
        });
        const sent = ipc.sendBody(bodyStream, blob);
        const head = (await ipc.invoke("plugin:http|fetch_send", { rid })) as { status: number; rid: number };
        await sent;
        const pieces: Uint8Array[] = [];
        for (;;) {
          const piece = new Uint8Array(
            (await ipc.invoke("plugin:http|fetch_read_body", { rid: head.rid })) as ArrayBuffer,
          );
          if (piece[piece.length - 1] === 1) break;
          pieces.push(piece.slice(0, -1));
        }
        const text = new TextDecoder().decode(new Uint8Array(pieces.flatMap((p) => Array.from(p))));
        return { status: head.status, body: JSON.parse(text) as unknown };
      })().then(done, (failure: unknown) => done({ failure: String(failure) }));
    }, `${serviceOrigin}/__control/sink`);
    const peak = memory.stop();
    const seconds = (Date.now() - started) / 1000;
    const received = (answer as { body?: { bytes?: number } }).body?.bytes;
    if (received !== SIZE)
      throw new Error(`the sink received ${String(received)} of ${SIZE} bytes: ${JSON.stringify(answer)}`);
    console.log(
      `upload of ${round(SIZE)}${QUICK ? " (quick)" : ""}: ${seconds.toFixed(1)} s (${(SIZE / MiB / seconds).toFixed(1)} MiB/s), ` +
        `memory idle ${round(idle)}, peak ${round(peak)} (+${round(peak - idle)}); every byte received`,
    );
  } catch (error) {
    await app.screenshot("upload-bench");
    throw error;
  } finally {
    await app.close();
  }
});
