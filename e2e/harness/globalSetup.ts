import { existsSync } from "node:fs";
import type { TestProject } from "vitest/node";

import { devserviceMain, requireProgram } from "./paths";
import { portIsOpen, startChild, startVirtualDisplay, stopChild, waitFor } from "./processes";

// Once per run: a display (our own Xvfb unless one is given) and the stand-in service on its fixed
// port, with the test-only control API.
export default async function setup(project: TestProject) {
  requireProgram();
  let xvfb: Awaited<ReturnType<typeof startVirtualDisplay>> | undefined;
  if (!process.env.DISPLAY) {
    xvfb = await startVirtualDisplay();
    process.env.DISPLAY = xvfb.display;
  }
  project.provide("display", process.env.DISPLAY ?? "");

  let service: ReturnType<typeof startChild> | undefined;
  if (existsSync(devserviceMain)) {
    // Another run (or `make run`) may hold the port; wait for it rather than fight over it.
    await waitFor("port 18000 to be free", async () => !(await portIsOpen(18000)), 600_000);
    service = startChild(process.execPath, [devserviceMain, "--port", "18000", "--control"]);
    await waitFor("the stand-in service", () => portIsOpen(18000));
  }
  project.provide("devservice", service ? "http://127.0.0.1:18000" : "");

  return async () => {
    await stopChild(service?.child);
    await xvfb?.stop();
  };
}

declare module "vitest" {
  export interface ProvidedContext {
    display: string;
    devservice: string;
  }
}
