// Prints the main script's size, plain and brotli (quality 11, as shell/tools/gen_asset_table.mjs packs
// it), against the 212,641 B the first build's main script took; the screens loaded on first use are listed
// apart, since a signed-out user never fetches them.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const FIRST_BUILD_BROTLI = 212_641;
const dist = process.argv[2];
const index = readFileSync(join(dist, "index.html"), "utf8");
const main = /<script[^>]*src="\/(assets\/[^"]+\.js)"/.exec(index)?.[1];
if (!main) throw new Error(`no main script named in ${join(dist, "index.html")}`);

const brotli = (file) => {
  const plain = readFileSync(join(dist, file));
  const packed = brotliCompressSync(plain, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: plain.length },
  });
  return { plain: plain.length, packed: packed.length };
};
const fmt = (n) => n.toLocaleString("en-US");

const size = brotli(main);
console.log(`main script ${main}: ${fmt(size.plain)} B, brotli ${fmt(size.packed)} B`);
console.log(`  vs the first build's ${fmt(FIRST_BUILD_BROTLI)} B: ${(size.packed / FIRST_BUILD_BROTLI).toFixed(2)}`);
const later = readdirSync(join(dist, "assets")).filter((f) => f.endsWith(".js") && `assets/${f}` !== main);
const laterPacked = later.reduce((sum, f) => sum + brotli(`assets/${f}`).packed, 0);
console.log(`  loaded on first use: ${later.length} scripts, brotli ${fmt(laterPacked)} B`);
