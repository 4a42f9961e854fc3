import { fileURLToPath } from "node:url";

// The long-conversation benchmark drives the real program with the end-to-end harness (Xvfb, the stand-in
// service, WebKitWebDriver); it runs from e2e/ so the harness's packages resolve. A plain object: this
// file sits outside e2e/, where vitest itself does not resolve.
const e2e = fileURLToPath(new URL("../../e2e/", import.meta.url));

export default {
  root: e2e,
  test: {
    include: ["../bench/open/*.run.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 1_800_000,
    hookTimeout: 180_000,
    globalSetup: ["./harness/globalSetup.ts"],
  },
};
