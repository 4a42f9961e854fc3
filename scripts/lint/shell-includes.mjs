// The include directions the README states for shell/src, checked on every #include of every source and
// header there: prints each include that runs the wrong way and exits 1 if there is one.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";

const root = process.argv[2] ?? "shell/src";
const configDir = join(root, "../config");
/** Headers that are the toolkit: only the folders in TOOLKIT_FOLDERS may include them. */
const TOOLKIT = /^(gtk|gdk|webkit2|jsc|JavaScriptCore|libsoup)\//;
const TOOLKIT_FOLDERS = [/^framework\/gtk\//, /^platform\/linux\//, /^plugins\/[^/]+\/gtk\//];

/** Each rule: which files it covers, and which shell folders (by path from shell/src) they may include. */
const RULES = [
  { name: "base/ includes nothing of the shell", covers: /^base\//, allowed: /^base\// },
  { name: "platform/ includes only base/", covers: /^platform\//, allowed: /^(base|platform)\// },
  { name: "nothing below lib/ includes lib/", covers: /^(?!lib\/)/, allowed: /^(?!lib\/)/ },
];

function sourcesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) return sourcesUnder(path);
    return /\.(h|cpp)$/.test(entry.name) ? [path] : [];
  });
}

/** The included file's path from shell/src, or null for one outside it (a generated or a config header). */
function resolved(file, name) {
  const beside = join(dirname(file), name);
  if (existsSync(beside)) return relative(root, beside);
  if (existsSync(join(root, name))) return name;
  if (existsSync(join(configDir, name))) return null;
  return name;
}

const faults = [];
for (const file of sourcesUnder(root).sort()) {
  const from = relative(root, file);
  const lines = readFileSync(file, "utf8").split("\n");
  lines.forEach((line, index) => {
    const match = /^\s*#\s*include\s*([<"])([^>"]+)[>"]/.exec(line);
    if (!match) return;
    const [, kind, name] = match;
    const where = `shell/src/${from}:${index + 1}: ${line.trim()}`;
    if (kind === "<") {
      if (TOOLKIT.test(name) && !TOOLKIT_FOLDERS.some((folder) => folder.test(from)))
        faults.push(`${where}  (only framework/gtk/, platform/linux/ and plugins' gtk/ touch the toolkit)`);
      return;
    }
    const target = resolved(file, name);
    if (target === null) return;
    for (const rule of RULES) {
      if (rule.covers.test(from) && !rule.allowed.test(target)) faults.push(`${where}  (${rule.name})`);
    }
  });
}
for (const fault of faults) console.log(fault);
process.exit(faults.length > 0 ? 1 : 0);
