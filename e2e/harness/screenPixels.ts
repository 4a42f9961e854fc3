// What the X server shows of the window, read by screenPixels.py: the pixels a person sees, not the
// driver's snapshot.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { inject } from "vitest";

import type { Browser } from "./browser";
import { artifactsDir } from "./paths";

export interface PaintedRegion {
  rect: [number, number, number, number];
  background: [number, number, number];
  /** Pixels far from the most frequent colour: text, icons and strong lines. */
  ink: number;
  pixels: number;
}

type Rect = { x: number; y: number; width: number; height: number };

function readScreen(png: string, rects: Rect[]): PaintedRegion[] {
  const env = { ...process.env, DISPLAY: inject("display") || process.env.DISPLAY };
  const specs = rects.map((r) => [r.x, r.y, r.width, r.height].map((v) => String(Math.round(v))).join(","));
  const out = execFileSync("/usr/bin/python3", [join(__dirname, "screenPixels.py"), png, ...specs], {
    env,
    encoding: "utf8",
  });
  return out
    .trim()
    .split("\n")
    .map((line) => JSON.parse(line) as PaintedRegion);
}

/**
 * The painted pixels of the elements matching each selector (their first match), after the page had a
 * moment to paint. The whole window is kept as `e2e/artifacts/<name>.png`.
 */
export async function paintedElements(browser: Browser, name: string, selectors: string[]): Promise<PaintedRegion[]> {
  // A pause rather than frames: a page starved of frames on a loaded machine must not fail the reading.
  await browser.pause(400);
  const boxes = await browser.execute((wanted: string[]) => {
    return wanted.map((selector) => {
      const element = document.querySelector(selector);
      if (!element) return null;
      const box = element.getBoundingClientRect();
      return { x: box.left, y: box.top, width: box.width, height: box.height };
    });
  }, selectors);
  boxes.forEach((box, i) => {
    if (box === null || box.width < 1 || box.height < 1) throw new Error(`nothing laid out for ${selectors[i]}`);
  });
  return paintedBoxes(browser, name, boxes as Rect[]);
}

/** The painted pixels of boxes given in the page's coordinates, read now; the window is kept as with paintedElements. */
export async function paintedBoxes(browser: Browser, name: string, boxes: Rect[]): Promise<PaintedRegion[]> {
  // Not named `window`: the page functions below read the page's own.
  const windowRect = await browser.getWindowRect();
  const viewport = await browser.execute(() => ({ width: window.innerWidth, height: window.innerHeight }));
  mkdirSync(artifactsDir, { recursive: true });
  const whole = { x: windowRect.x, y: windowRect.y, width: viewport.width, height: viewport.height };
  const regions = readScreen(join(artifactsDir, `${name}.png`), [
    whole,
    ...boxes.map((box) => ({ ...box, x: windowRect.x + box.x, y: windowRect.y + box.y })),
  ]);
  return regions.slice(1);
}
