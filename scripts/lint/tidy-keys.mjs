// Prints "<file>:<key>" for each shell source in compile_commands.json; the key hashes the check list,
// the source and every header of the shell it includes by name, directly or through other headers.
import { createHash } from "node:crypto";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";

const [root, compileCommands] = process.argv.slice(2);
const searchDirs = [join(root, "shell/src"), join(root, "shell/config")];
const includesOf = new Map();

function quotedIncludes(file) {
  if (!includesOf.has(file)) {
    const names = [...readFileSync(file, "utf8").matchAll(/^#include "([^"]+)"/gm)].map((m) => m[1]);
    const found = names
      .map((name) => [dirname(file), ...searchDirs].map((dir) => join(dir, name)).find((path) => existsSync(path)))
      .filter((path) => path !== undefined);
    includesOf.set(file, found);
  }
  return includesOf.get(file);
}

const sources = new Set(
  JSON.parse(readFileSync(compileCommands, "utf8"))
    .map((entry) => (entry.file.startsWith("/") ? entry.file : join(entry.directory, entry.file)))
    .filter((file) => file.startsWith(join(root, "shell/src/")) && file.endsWith(".cpp")),
);
const checks = readFileSync(join(root, ".clang-tidy"));
for (const source of [...sources].sort()) {
  const seen = new Set([source]);
  const queue = [source];
  while (queue.length > 0)
    for (const header of quotedIncludes(queue.shift())) if (!seen.has(header)) (seen.add(header), queue.push(header));
  const hash = createHash("sha256").update(checks);
  for (const file of [...seen].sort()) hash.update(file).update(readFileSync(file));
  console.log(`${relative(root, source)}:${hash.digest("hex")}`);
}
