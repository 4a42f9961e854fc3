import { describe, expect, it } from "vitest";

import { popoverPlacement } from "./popoverPlacement";

describe("popoverPlacement", () => {
  it.each([
    ["above the trigger", { left: 100, top: 600 }, 300, { width: 1280, height: 800 }, { width: 440, maxHeight: 776, left: 100, top: 292 }],
    ["pushed left to stay inside", { left: 1100, top: 600 }, 300, { width: 1280, height: 800 }, { width: 440, maxHeight: 776, left: 828, top: 292 }],
    ["narrow window", { left: 5, top: 600 }, 300, { width: 400, height: 800 }, { width: 376, maxHeight: 776, left: 12, top: 292 }],
    ["no room above: kept 12 px from the top", { left: 100, top: 150 }, 300, { width: 1280, height: 800 }, { width: 440, maxHeight: 776, left: 100, top: 12 }],
    ["taller than the viewport", { left: 100, top: 700 }, 2000, { width: 1280, height: 500 }, { width: 440, maxHeight: 476, left: 100, top: 12 }],
  ])("%s", (_name, trigger, height, viewport, expected) => {
    expect(popoverPlacement(trigger, height, viewport)).toStrictEqual({ position: "fixed", ...expected });
  });
});
