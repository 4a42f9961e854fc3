// Benchmark (not a test): a large file carried from a chosen file through the bridge, in pieces, to the
// stand-in's sink, which counts any size (the service's own limit would stop it). Prints the time and
// the program's memory over idle; fails only when the sink did not receive every byte.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { it } from "vitest";

import { launchApp } from "../../e2e/harness/app";
import { programMemory, sampleMemory, sparseFile } from "../../e2e/harness/memory";
import { exchange } from "../../e2e/harness/pageHttp";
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
    const answer = await exchange(
      browser,
      { method: "POST", url: `${serviceOrigin}/__control/sink`, headers: [], data: null },
      { fileInput: "probe-file" },
    );
    const peak = memory.stop();
    const seconds = (Date.now() - started) / 1000;
    const received = answer.ok ? (JSON.parse(answer.text ?? "null") as { bytes?: number } | null)?.bytes : undefined;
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
