// Real drops of files on the program's window, dragged from a stand-in file manager (dragFiles.py).
import { join } from "node:path";
import { inject } from "vitest";

import type { Browser } from "./browser";
import { startChild } from "./processes";

/**
 * Drags `paths` onto the middle of the first element matching `selector` and lets go there. Answers
 * whether something in the window took the drop.
 */
export async function dropFiles(browser: Browser, selector: string, paths: string[]): Promise<boolean> {
  const window = await browser.getWindowRect();
  const middle = await browser.execute((wanted: string) => {
    const box = document.querySelector(wanted)!.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, selector);
  const at = [Math.round(window.x + middle.x), Math.round(window.y + middle.y)].map(String);
  const env = { ...process.env, DISPLAY: inject("display") || process.env.DISPLAY };
  const drag = startChild("/usr/bin/python3", [join(__dirname, "dragFiles.py"), ...at, ...paths], env);
  const code = await new Promise<number | null>((resolve) => drag.child.once("exit", resolve));
  if (code !== 0 && code !== 1) throw new Error(`dragFiles failed (${code}): ${drag.output()}`);
  return code === 0;
}
