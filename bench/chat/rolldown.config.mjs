// Bundles a chat benchmark for Node (jsdom: styles and images are dropped) or, with
// BENCH_PLATFORM=browser, as one classic script for a browser page (the page's styles put in by the
// script itself, so a page loaded from a file needs nothing else); asset URLs become empty texts.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";

const require = createRequire(join(process.cwd(), "package.json"));
const entry = process.env.BENCH_ENTRY;
const assetUrl = "\0bench-asset-url";
const browser = process.env.BENCH_PLATFORM === "browser";

export default {
  input: entry,
  platform: browser ? "browser" : "node",
  ...(!browser && { moduleTypes: { ".css": "empty" } }),
  // The program runs React's production build; BENCH_NODE_ENV picks it for a benchmark.
  ...(process.env.BENCH_NODE_ENV && { transform: { define: { "process.env.NODE_ENV": JSON.stringify(process.env.BENCH_NODE_ENV) } } }),
  output: browser ? { file: process.env.BENCH_OUT, format: "iife" } : { dir: process.env.BENCH_OUT, format: "esm" },
  plugins: [
    {
      // React's profiling build: the production build with the Profiler's timings (BENCH_PROFILING=1).
      name: "bench-react-profiling",
      resolveId: (id) => (process.env.BENCH_PROFILING === "1" && id === "react-dom" ? require.resolve("react-dom/profiling") : null),
    },
    {
      name: "bench-asset-urls",
      resolveId: (id) => (/(\?url|\.png|\.svg)$/.test(id) ? assetUrl : null),
      load: (id) => (id === assetUrl ? 'export default "";' : null),
    },
    browser && {
      name: "bench-styles-in-page",
      load: (id) =>
        id.endsWith(".css")
          ? {
              code: `const style = document.createElement("style");\nstyle.textContent = ${JSON.stringify(readFileSync(id, "utf8"))};\ndocument.head.appendChild(style);\n`,
              moduleType: "js",
            }
          : null,
    },
  ].filter(Boolean),
};
