#!/usr/bin/env node
// Wraps a text file as a C++ raw string literal for #include. Usage: embed_text.mjs <in> <out>
import { readFileSync, writeFileSync } from "node:fs";
const [input, output] = process.argv.slice(2);
const text = readFileSync(input, "utf8");
if (text.includes(")__EMBED__\"")) throw new Error("delimiter clash");
writeFileSync(output, `R"__EMBED__(${text})__EMBED__"\n`);
