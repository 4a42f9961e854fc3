// Real key presses on the X server (pressKeys.py): the keysyms a keyboard sends, which the driver's own
// keys are not (its Shift+Tab never arrives as the ISO_Left_Tab an X keyboard sends).
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { inject } from "vitest";

/** Presses each chord in turn on the window with the X input focus: "Tab", "shift+Tab", "Escape". */
export function pressKeys(...chords: string[]): void {
  const env = { ...process.env, DISPLAY: inject("display") || process.env.DISPLAY };
  execFileSync("/usr/bin/python3", [join(__dirname, "pressKeys.py"), ...chords], { env });
}
