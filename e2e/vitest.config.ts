import { defineConfig } from "vitest/config";

// One program at a time: the local build talks to the stand-in service on its fixed port.
export default defineConfig({
  test: {
    include: ["tests/**/*.e2e.test.ts"],
    environment: "node",
    fileParallelism: false,
    // Upper bounds only: a busy shared machine starts each program slowly; no passing test waits longer.
    testTimeout: 180_000,
    hookTimeout: 180_000,
    globalSetup: ["./harness/globalSetup.ts"],
  },
});
