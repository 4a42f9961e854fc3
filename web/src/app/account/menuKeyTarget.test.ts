import { describe, expect, it } from "vitest";

import { menuKeyTarget } from "./menuKeyTarget";

describe("menuKeyTarget", () => {
  it.each([
    ["ArrowDown", -1, 3, 0],
    ["ArrowDown", 0, 3, 1],
    ["ArrowDown", 2, 3, 0],
    ["ArrowUp", -1, 3, 2],
    ["ArrowUp", 1, 3, 0],
    ["ArrowUp", 0, 3, 2],
    ["Home", 2, 3, 0],
    ["Home", -1, 3, 0],
    ["End", 0, 3, 2],
    ["End", -1, 3, 2],
    ["ArrowDown", 0, 1, 0],
    ["ArrowUp", 0, 1, 0],
  ])("%s from %s of %s goes to %s", (key, index, count, target) => {
    expect(menuKeyTarget(key, index, count)).toBe(target);
  });

  it.each([
    ["Tab", 0, 3],
    ["ArrowRight", 0, 3],
    ["Enter", 1, 3],
    ["ArrowDown", -1, 0],
    ["Home", -1, 0],
  ])("does nothing for %s from %s of %s", (key, index, count) => {
    expect(menuKeyTarget(key, index, count)).toBeNull();
  });
});
