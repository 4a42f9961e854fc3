// Recording desktop applications for one launch's XDG folders: the program's default browser and its
// default .docx application write down what they were asked to open, one line per call.
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export const DOCX_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

export interface RecordingApps {
  /** XDG_DATA_DIRS for the launch: the system's data without its applications, so only the recorders answer. */
  dataDirs: string;
  opened(kind: "browser" | "docx"): string[];
}

/** Installs recorders under `dataHome` (the launch's XDG_DATA_HOME; its config/ is XDG_CONFIG_HOME). */
export function installRecordingApps(dataHome: string, kinds: ("browser" | "docx")[]): RecordingApps {
  const applications = join(dataHome, "applications");
  const config = join(dataHome, "config");
  const empty = join(dataHome, "system-data-without-applications");
  mkdirSync(applications, { recursive: true });
  mkdirSync(config, { recursive: true });
  mkdirSync(empty, { recursive: true });
  // GTK needs the system's schemas, MIME database and icons; only its applications stay out.
  for (const entry of readdirSync("/usr/share")) {
    if (entry !== "applications" && !existsSync(join(empty, entry))) symlinkSync(join("/usr/share", entry), join(empty, entry));
  }
  const defaults: string[] = [];
  for (const kind of kinds) {
    const log = join(dataHome, `${kind}.log`);
    const script = join(dataHome, `record-${kind}.sh`);
    writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
    chmodSync(script, 0o755);
    const types = kind === "browser" ? "x-scheme-handler/http;x-scheme-handler/https;" : `${DOCX_TYPE};`;
    writeFileSync(
      join(applications, `record-${kind}.desktop`),
      `[Desktop Entry]\nType=Application\nName=Recorder ${kind}\nExec=${script} ${kind === "browser" ? "%u" : "%f"}\nMimeType=${types}\n`,
    );
    for (const type of types.split(";").filter(Boolean)) defaults.push(`${type}=record-${kind}.desktop`);
  }
  writeFileSync(join(config, "mimeapps.list"), `[Default Applications]\n${defaults.join("\n")}\n`);
  return {
    dataDirs: empty,
    opened(kind) {
      const log = join(dataHome, `${kind}.log`);
      return existsSync(log) ? readFileSync(log, "utf8").split("\n").filter(Boolean) : [];
    },
  };
}
