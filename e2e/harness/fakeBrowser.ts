// Desktop applications of our own for one launch: a default web browser (an XDG handler for http(s))
// and, when asked, a default .docx application. Each records what the program asked it to open, one
// line per call, so a test can see what the program handed to the desktop.
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export const DOCX_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

export type RecorderKind = "browser" | "docx";

export interface FakeBrowser {
  /** Addresses opened so far, oldest first. */
  openedUrls(): string[];
  /** Documents handed to the .docx application so far, oldest first. */
  openedDocuments(): string[];
}

const TYPES: Record<RecorderKind, string[]> = {
  browser: ["x-scheme-handler/http", "x-scheme-handler/https"],
  docx: [DOCX_TYPE],
};

function lines(path: string): string[] {
  return existsSync(path)
    ? readFileSync(path, "utf8")
        .split("\n")
        .filter((line) => line !== "")
    : [];
}

export function installFakeBrowser(dataHome: string, kinds: readonly RecorderKind[] = ["browser"]): FakeBrowser {
  const applications = join(dataHome, "applications");
  mkdirSync(applications, { recursive: true });
  mkdirSync(join(dataHome, "config"), { recursive: true });
  const defaults = ["[Default Applications]"];
  for (const kind of kinds) {
    const record = join(dataHome, `opened-${kind}.txt`);
    const script = join(dataHome, `fake-${kind}.sh`);
    writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
    chmodSync(script, 0o755);
    writeFileSync(
      join(applications, `tessary-fake-${kind}.desktop`),
      [
        "[Desktop Entry]",
        "Type=Application",
        `Name=Fake ${kind}`,
        `Exec=${script} ${kind === "browser" ? "%u" : "%f"}`,
        `MimeType=${TYPES[kind].join(";")};`,
        "NoDisplay=true",
        "",
      ].join("\n"),
    );
    for (const type of TYPES[kind]) defaults.push(`${type}=tessary-fake-${kind}.desktop`);
  }
  defaults.push("");
  writeFileSync(join(dataHome, "config", "mimeapps.list"), defaults.join("\n"));
  writeFileSync(join(applications, "mimeapps.list"), defaults.join("\n"));
  return {
    openedUrls: () => lines(join(dataHome, "opened-browser.txt")),
    openedDocuments: () => lines(join(dataHome, "opened-docx.txt")),
  };
}

/**
 * XDG_DATA_DIRS with the system's data but none of its applications, so only our own can answer: GTK
 * still needs the system's schemas, MIME database and icons.
 */
export function systemDataWithoutApplications(dataHome: string): string {
  const dir = join(dataHome, "system-data-without-applications");
  mkdirSync(dir, { recursive: true });
  for (const entry of readdirSync("/usr/share")) {
    if (entry !== "applications" && !existsSync(join(dir, entry)))
      symlinkSync(join("/usr/share", entry), join(dir, entry));
  }
  return dir;
}
