import { describe, expect, it } from "vitest";

import { message } from "../../runs/testing/fixtures";
import type { GroupedRow } from "../chrome/groupRequestProcess";
import { estimatedHeight, ROW_GAP, RowHeights } from "./rowHeights";

const rowOf = (id: number, content = `第 ${id} 条`): GroupedRow => ({
  message: message({ id, role: id % 2 ? "user" : "assistant", content }),
  processEntries: [],
});

/** The sum the heights must answer, row by row. */
function summed(heights: RowHeights, from: number, to: number): number {
  let sum = 0;
  for (let index = from; index < to; index++) sum += heights.size(index);
  return to > from ? sum + ROW_GAP * (to - from - 1) : 0;
}

describe("RowHeights", () => {
  it("sums what rows stand for through measures, deltas and rows added or taken away", () => {
    const heights = new RowHeights();
    let rows = Array.from({ length: 50 }, (_, i) => rowOf(i + 1));
    heights.follow(rows);
    expect(heights.size(3)).toBe(estimatedHeight(rows[3]!.message));
    expect(heights.span(0, 50)).toBe(summed(heights, 0, 50));
    heights.measure(10, 400);
    expect(heights.size(10)).toBe(400);
    expect(heights.span(5, 20)).toBe(summed(heights, 5, 20));
    // A delta into the newest reply: a new row object in its place.
    rows = [...rows.slice(0, -1), rowOf(50, "更长的回答\n".repeat(40))];
    heights.follow(rows);
    expect(heights.span(0, 50)).toBe(summed(heights, 0, 50));
    expect(heights.size(49)).toBe(estimatedHeight(rows[49]!.message));
    // Rows added at the end, then rows built anew: a measured row keeps its height under its message.
    rows = [...rows, rowOf(51), rowOf(52)];
    heights.follow(rows);
    expect(heights.span(40, 52)).toBe(summed(heights, 40, 52));
    rows = rows.map((row) => ({ ...row }));
    heights.follow(rows.slice(2));
    expect(heights.size(8)).toBe(400);
    expect(heights.span(0, 50)).toBe(summed(heights, 0, 50));
    expect(heights.span(7, 7)).toBe(0);
  });
});
