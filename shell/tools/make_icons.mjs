#!/usr/bin/env node
// Draws the product mark (a teal rounded square with a white "T" and an orbiting dot) and writes the
// icon files. Run by hand when the mark changes; its outputs are committed.
// Usage: make_icons.mjs <repo root>
import { deflateSync } from "node:zlib";
import { writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";

const root = process.argv[2] ?? ".";

// Coverage of the mark at (x, y) in a unit square, with 4x4 supersampling.
function sample(u, v) {
  const inRoundedSquare = (() => {
    const r = 0.22, m = 0.04;
    const x = Math.min(Math.max(u, m + r), 1 - m - r), y = Math.min(Math.max(v, m + r), 1 - m - r);
    return (u - x) ** 2 + (v - y) ** 2 <= r * r && u >= m && u <= 1 - m && v >= m && v <= 1 - m;
  })();
  if (!inRoundedSquare) return null;
  const bar = v >= 0.26 && v <= 0.37 && u >= 0.25 && u <= 0.75;
  const stem = u >= 0.445 && u <= 0.555 && v >= 0.26 && v <= 0.76;
  const dot = (u - 0.72) ** 2 + (v - 0.7) ** 2 <= 0.065 ** 2;
  if (bar || stem) return [255, 255, 255];
  if (dot) return [178, 240, 226];
  const t = v; // vertical gradient
  return [Math.round(8 + 10 * t), Math.round(125 - 30 * t), Math.round(104 - 20 * t)];
}

function render(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const c = sample((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size);
          if (c) { r += c[0]; g += c[1]; b += c[2]; a += 1; }
        }
      }
      const o = (y * size + x) * 4;
      if (a) { rgba[o] = r / a; rgba[o + 1] = g / a; rgba[o + 2] = b / a; }
      rgba[o + 3] = Math.round((255 * a) / (n * n));
    }
  }
  return rgba;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
};
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0); header.writeUInt32BE(size, 4);
  header[8] = 8; header[9] = 6; header[10] = 0; header[11] = 0; header[12] = 0;
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header), chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0)),
  ]);
}
function ico(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(1, 2); header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, data }, i) => {
    const e = 6 + 16 * i;
    header[e] = size >= 256 ? 0 : size; header[e + 1] = size >= 256 ? 0 : size;
    header.writeUInt16LE(1, e + 4); header.writeUInt16LE(32, e + 6);
    header.writeUInt32LE(data.length, e + 8); header.writeUInt32LE(offset, e + 12);
    offset += data.length;
  });
  return Buffer.concat([header, ...images.map((i) => i.data)]);
}

mkdirSync(join(root, "shell/icons"), { recursive: true });
mkdirSync(join(root, "web/src/assets"), { recursive: true });
writeFileSync(join(root, "shell/icons/icon-32.rgba"), render(32));
writeFileSync(join(root, "shell/icons/icon.png"), png(256, render(256)));
writeFileSync(join(root, "shell/icons/icon.ico"),
  ico([16, 32, 48, 256].map((size) => ({ size, data: png(size, render(size)) }))));
writeFileSync(join(root, "web/src/assets/tessary-logo.png"), png(256, render(256)));
console.log("icons written");
