import { defineConfig } from "vitest/config";

// One program at a time: the local build talks to the stand-in service on its fixed port.
export default defineConfig({
  test: {
    include: ["tests/**/*.e2e.test.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
    globalSetup: ["./harness/globalSetup.ts"],
  },
});
