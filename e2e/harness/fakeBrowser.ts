// A default web browser of our own for one launch: an XDG handler for http(s) that records each address
// it is asked to open, so a test can see what the program handed to the desktop.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export interface FakeBrowser {
  /** Addresses opened so far, oldest first. */
  openedUrls(): string[];
}

export function installFakeBrowser(dataHome: string): FakeBrowser {
  const record = join(dataHome, "opened-urls.txt");
  const script = join(dataHome, "fake-browser.sh");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(dataHome, "applications"), { recursive: true });
  writeFileSync(
    join(dataHome, "applications", "tessary-fake-browser.desktop"),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Fake browser",
      `Exec=${script} %u`,
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;",
      "NoDisplay=true",
      "",
    ].join("\n"),
  );
  const defaults = ["[Default Applications]", "x-scheme-handler/http=tessary-fake-browser.desktop", "x-scheme-handler/https=tessary-fake-browser.desktop", ""].join("\n");
  mkdirSync(join(dataHome, "config"), { recursive: true });
  writeFileSync(join(dataHome, "config", "mimeapps.list"), defaults);
  writeFileSync(join(dataHome, "applications", "mimeapps.list"), defaults);
  return {
    openedUrls: () => (existsSync(record) ? readFileSync(record, "utf8").split("\n").filter((line) => line !== "") : []),
  };
}
