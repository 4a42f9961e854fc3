/** Items `from` to `to` (both drawn), in order, apart from each other. */
export type DrawnRange = readonly [from: number, to: number];

/** Sorted ranges joined where they touch or overlap. */
export function joined(ranges: DrawnRange[]): DrawnRange[] {
  ranges.sort((a, b) => a[0] - b[0]);
  const out: [number, number][] = [];
  for (const [from, to] of ranges) {
    const last = out.at(-1);
    if (last && from <= last[1] + 1) last[1] = Math.max(last[1], to);
    else out.push([from, to]);
  }
  return out;
}
