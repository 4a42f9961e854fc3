import { describe, expect, it } from "vitest";

import { ItemHeights } from "./itemHeights";

interface Item {
  id: number;
  lines: number;
}

const heightsOf = (items: Item[]) => {
  const heights = new ItemHeights<Item>({
    key: (item) => item.id,
    content: (item) => item,
    estimate: (item) => 20 * item.lines,
    gap: 2,
  });
  heights.follow(items);
  return heights;
};

describe("ItemHeights", () => {
  const items = Array.from({ length: 1000 }, (_, i) => ({ id: i + 1, lines: 1 + (i % 3) }));

  it("places every item after the ones before it and finds the item at any offset", () => {
    const heights = heightsOf(items);
    heights.measure(500, 75);
    let top = 0;
    for (let index = 0; index < items.length; index++) {
      expect(heights.offsetOf(index)).toBe(top);
      const size = heights.size(index);
      for (const offset of [top, top + size / 2, top + size + 1]) expect(heights.indexAt(offset)).toBe(index);
      top += size + 2;
    }
    expect(heights.span(0, items.length)).toBe(top - 2);
    expect([heights.indexAt(-50), heights.indexAt(top + 500)]).toEqual([0, items.length - 1]);
  });

  it("keeps a measured height under its key through a list that moves, and estimates anew the rest", () => {
    const heights = heightsOf(items);
    heights.measure(10, 99);
    const moved = [{ id: 5000, lines: 4 }, ...items];
    heights.follow(moved);
    expect(heights.size(11)).toBe(99);
    expect(heights.size(0)).toBe(80);
    expect(heights.offsetOf(12)).toBe(heights.span(0, 12) + 2);
  });
});
