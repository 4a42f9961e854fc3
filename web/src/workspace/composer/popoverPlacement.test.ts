import { describe, expect, it } from "vitest";

import { popoverPlacement } from "./popoverPlacement";

describe("popoverPlacement", () => {
  it.each([
    [
      "above the trigger",
      { left: 100, top: 600 },
      { width: 1280, height: 800 },
      { width: 440, height: 420, left: 100, top: 172 },
    ],
    [
      "pushed left to stay inside",
      { left: 1100, top: 600 },
      { width: 1280, height: 800 },
      { width: 440, height: 420, left: 828, top: 172 },
    ],
    [
      "narrow window",
      { left: 5, top: 600 },
      { width: 400, height: 800 },
      { width: 376, height: 420, left: 12, top: 172 },
    ],
    [
      "less room above: lower, still above the trigger",
      { left: 100, top: 320 },
      { width: 1280, height: 800 },
      { width: 440, height: 300, left: 100, top: 12 },
    ],
    [
      "no room above: kept 12 px from the top",
      { left: 100, top: 150 },
      { width: 1280, height: 800 },
      { width: 440, height: 420, left: 100, top: 12 },
    ],
    [
      "a viewport lower than the popover: as high as the viewport allows",
      { left: 100, top: 300 },
      { width: 1280, height: 300 },
      { width: 440, height: 276, left: 100, top: 12 },
    ],
  ])("%s", (_name, trigger, viewport, expected) => {
    expect(popoverPlacement(trigger, viewport)).toStrictEqual({ position: "fixed", ...expected });
  });
});
