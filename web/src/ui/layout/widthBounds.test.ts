import fc from "fast-check";
import { describe, expect, it } from "vitest";

import {
  clampWidth,
  contextPanelWidthBounds,
  contextPanelWidthBoundsBesideSource,
  dragWidth,
  keyboardWidth,
  sidebarWidthBounds,
  sourcePanelWidth,
} from "./widthBounds";

describe("clampWidth", () => {
  it.each([
    [199, 200],
    [200, 200],
    [264.4, 264],
    [264.5, 265],
    [420, 420],
    [421, 420],
    [-50, 200],
  ])("%s into 200-420 is %s", (value, expected) => {
    expect(clampWidth(value, { min: 200, max: 420 })).toBe(expected);
  });

  it("always lands on a whole pixel inside the bounds", () => {
    fc.assert(
      fc.property(
        fc.double({ min: -1e6, max: 1e6, noNaN: true }),
        fc.integer({ min: 0, max: 500 }),
        fc.integer({ min: 0, max: 500 }),
        (value, a, b) => {
          const bounds = { min: Math.min(a, b), max: Math.max(a, b) };
          const width = clampWidth(value, bounds);
          return Number.isInteger(width) && width >= bounds.min && width <= bounds.max;
        },
      ),
    );
  });
});

describe("sidebarWidthBounds", () => {
  it.each([
    [880, 208],
    [1092, 420],
    [1280, 420],
    [700, 200],
    [0, 200],
    [880.9, 208],
  ])("a window of %s px allows up to %s px", (windowWidth, max) => {
    expect(sidebarWidthBounds(windowWidth)).toEqual({ min: 200, max });
  });

  it("shows a stored 420 as 208 in the smallest window", () => {
    expect(clampWidth(420, sidebarWidthBounds(880))).toBe(208);
  });
});

describe("contextPanelWidthBounds", () => {
  it.each([
    [0, 240],
    [666, 240],
    [1000, 574],
    [1386, 960],
    [2000, 960],
  ])("a workspace of %s px allows up to %s px", (workspaceWidth, max) => {
    expect(contextPanelWidthBounds(workspaceWidth)).toEqual({ min: 240, max });
  });

  it.each([
    [1000, 240, { min: 280, max: 434 }],
    [1200, 276, { min: 280, max: 598 }],
    [2000, 360, { min: 280, max: 960 }],
    [0, 240, { min: 280, max: 280 }],
  ])(
    "beside the source panel a workspace of %s px gives a %s px source panel and %j",
    (workspaceWidth, source, bounds) => {
      expect(sourcePanelWidth(workspaceWidth)).toBe(source);
      expect(contextPanelWidthBoundsBesideSource(workspaceWidth)).toEqual(bounds);
    },
  );
});

describe("dragWidth", () => {
  const bounds = { min: 200, max: 420 };
  it.each([
    ["right on a direction 1 handle widens", 264, 100, 150, 1, 314],
    ["left on a direction 1 handle narrows", 264, 100, 50, 1, 214],
    ["left on a direction -1 handle widens", 264, 100, 50, -1, 314],
    ["far past the maximum stops there", 264, 100, 900, 1, 420],
    ["far past the minimum stops there", 264, 100, -900, 1, 200],
  ] as const)("%s", (_name, start, startX, x, direction, expected) => {
    expect(dragWidth(start, startX, x, direction, bounds)).toBe(expected);
  });
});

describe("keyboardWidth", () => {
  const bounds = { min: 240, max: 960 };
  it.each([
    ["Home", 480, 1, 240],
    ["End", 480, 1, 960],
    ["ArrowRight", 480, 1, 488],
    ["ArrowLeft", 480, 1, 472],
    ["ArrowLeft", 480, -1, 488],
    ["ArrowRight", 480, -1, 472],
    ["ArrowRight", 958, 1, 960],
    ["ArrowLeft", 244, 1, 240],
  ] as const)("%s from %s with direction %s gives %s", (key, value, direction, expected) => {
    expect(keyboardWidth(key, value, direction, bounds)).toBe(expected);
  });

  it.each(["ArrowUp", "Enter", " ", "a"])("does not take %j", (key) => {
    expect(keyboardWidth(key, 480, 1, bounds)).toBeNull();
  });
});
