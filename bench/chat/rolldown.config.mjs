// Bundles a chat benchmark for Node: styles and images are dropped, asset URLs become empty texts.
import { createRequire } from "node:module";
import { join } from "node:path";

const require = createRequire(join(process.cwd(), "package.json"));
const entry = process.env.BENCH_ENTRY;
const assetUrl = "\0bench-asset-url";

export default {
  input: entry,
  platform: "node",
  moduleTypes: { ".css": "empty" },
  // The program runs React's production build; BENCH_NODE_ENV picks it for a benchmark.
  ...(process.env.BENCH_NODE_ENV && { transform: { define: { "process.env.NODE_ENV": JSON.stringify(process.env.BENCH_NODE_ENV) } } }),
  output: { dir: process.env.BENCH_OUT, format: "esm" },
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
  ],
};
