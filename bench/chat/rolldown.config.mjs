// Bundles a chat benchmark for Node: styles and images are dropped, asset URLs become empty texts.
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
      name: "bench-asset-urls",
      resolveId: (id) => (/(\?url|\.png|\.svg)$/.test(id) ? assetUrl : null),
      load: (id) => (id === assetUrl ? 'export default "";' : null),
    },
  ],
};
