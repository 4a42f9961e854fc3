/// <reference types="vitest/config" />
import { cpSync } from "node:fs";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";

// PDF.js fetches its character maps, standard fonts, decoders and colour profiles at run time: they
// ship beside the page under /pdf-assets/, so they end up in the asset table too.
function pdfAssets(): Plugin {
  const from = fileURLToPath(new URL("./node_modules/pdfjs-dist", import.meta.url));
  let outDir = "";
  return {
    name: "tessary-pdf-assets",
    apply: "build",
    configResolved(config) {
      outDir = resolve(config.root, config.build.outDir);
    },
    writeBundle() {
      for (const folder of ["cmaps", "standard_fonts", "wasm", "iccs"]) {
        cpSync(join(from, folder), join(outDir, "pdf-assets", folder), { recursive: true });
      }
      // The licence PDF.js itself ships under goes with the files taken from it.
      cpSync(join(from, "LICENSE"), join(outDir, "pdf-assets", "LICENSE"));
    },
  };
}

// The build output becomes the shell's compiled-in asset table (dist/ at the repository root).
export default defineConfig({
  plugins: [react(), pdfAssets()],
  base: "/",
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    assetsDir: "assets",
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: "es2022",
  },
  server: { host: "127.0.0.1", port: 1420, strictPort: true },
  test: {
    restoreMocks: true,
    // Screen tests drive real React renders with user-event; on a busy machine a few take seconds.
    testTimeout: 20_000,
    // Every core: the default leaves one free, which on a two-core machine halves the run.
    maxWorkers: "100%",
    // A document costs each file about as much as its tests: only screens get one. A logic test that needs
    // a browser global says so with a `@vitest-environment jsdom` line of its own.
    projects: [
      {
        extends: true,
        test: {
          name: "screens",
          environment: "jsdom",
          setupFiles: ["./src/test/setup.ts"],
          include: ["src/**/*.test.tsx"],
        },
      },
      { extends: true, test: { name: "logic", environment: "node", include: ["src/**/*.test.ts"] } },
    ],
  },
});
