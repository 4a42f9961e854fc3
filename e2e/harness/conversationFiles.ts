// A conversation's files in the end-to-end tests: seeding them through the stand-in and opening them
// from the file shelf.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import type { Browser } from "./browser";
import { serviceOrigin } from "./paths";
import { shown } from "./signIn";

export const fixturesDir = join(__dirname, "../fixtures/files");

export interface SeedFile {
  name: string;
  mimeType: string;
  base64: string;
}

/** A committed fixture (or the given bytes) under a name of its own. */
export function fixture(name: string, mimeType: string, bytes: Buffer = readFileSync(join(fixturesDir, name))) {
  return { name, mimeType, base64: bytes.toString("base64") };
}

/** Puts generated files on the conversation's last reply; answers their ids. */
export async function seedFiles(conversationId: number, generated: SeedFile[]): Promise<number[]> {
  const response = await fetch(`${serviceOrigin}/__control/seed-files`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ conversationId, generated }),
  });
  if (!response.ok) throw new Error(`control seed-files: ${response.status} ${await response.text()}`);
  return ((await response.json()) as { generated: number[] }).generated;
}

/** Opens the file shelf unless it is open. */
export async function openFileShelf(browser: Browser) {
  const trigger = await shown(browser, "button.tsw-file-shelf-trigger");
  if ((await trigger.getAttribute("aria-expanded")) !== "true") await trigger.click();
}

/** Opens a file's preview from the shelf without waiting for it to load. */
export async function startPreview(browser: Browser, name: string) {
  await openFileShelf(browser);
  await (await shown(browser, `button[aria-label="预览 ${name}"]`)).click();
}

/** Opens a file's preview from the shelf and waits for its panel. */
export async function openPreview(browser: Browser, name: string) {
  await startPreview(browser, name);
  await browser.waitUntil(async () => (await previewTitles(browser)).includes(name), { timeout: 20_000 });
}

export function previewTitles(browser: Browser): Promise<string[]> {
  return browser.execute(() =>
    Array.from(document.querySelectorAll(".tsw-context-panel-title"), (title) => title.textContent ?? ""),
  );
}
