import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type RefObject } from "react";

import { ItemHeights } from "../../ui/layout/itemHeights";
import { joined, type DrawnRange } from "../../ui/layout/drawnRanges";

/** From this many entries on, only those near the visible part of the list are drawn. */
export const WINDOWED_FROM = 100;
/** How far beyond the visible part entries are drawn, in pixels: the keys and the wheel find entries there. */
const DRAW_AHEAD = 800;
/** Drawn from the top before the list was ever laid out. */
const FIRST_ENTRIES = 40;
/** An entry's height before one was measured. */
const ENTRY_HEIGHT = 54;
/** The space under each entry (`.tsw-sidebar-entry` in the styles). */
const ENTRY_GAP = 2;

interface Near {
  first: number;
  last: number;
}

/**
 * Which entries of a long conversation list are drawn: those within DRAW_AHEAD of the visible part of
 * `scroller`, and the kept ones (the entry holding the focus, an open inline form) wherever they are. The
 * entries in between stand in as one spacer per run, sized from the heights the entries had when drawn or,
 * never drawn, from the height of a plain entry. So a render, and a layout of the list, costs the same for
 * ten thousand entries as for a screenful.
 *
 * The list's children carry `data-index` (drawn entries, measured after each commit) and `data-plain` on
 * entries without an inline form, whose height the ones never drawn are taken to have.
 */
export function useSidebarWindow<T extends { readonly id: number }>(
  scrollerRef: RefObject<HTMLElement>,
  listRef: RefObject<HTMLElement>,
  items: readonly T[],
  keptIds: readonly number[],
): { ranges: readonly DrawnRange[]; span: (from: number, to: number) => number } {
  const typical = useRef(ENTRY_HEIGHT);
  const [heights] = useState(
    () =>
      new ItemHeights<T>({
        key: (item) => item.id,
        content: (item) => item,
        estimate: () => typical.current,
        gap: ENTRY_GAP,
      }),
  );
  heights.follow(items);
  const [near, setNear] = useState<Near | null>(null);
  // Bumped when measures changed the heights the spacers stand for.
  const [measures, setMeasures] = useState(0);
  const enabled = items.length >= WINDOWED_FROM;

  const keptKey = keptIds.join(",");
  const kept = useMemo(
    () =>
      keptKey === ""
        ? []
        : keptKey
            .split(",")
            .map((id) => items.findIndex((item) => item.id === Number(id)))
            .filter((index) => index >= 0),
    [items, keptKey],
  );

  let ranges: readonly DrawnRange[];
  const count = items.length;
  if (!enabled || count === 0) ranges = count ? [[0, count - 1]] : [];
  else {
    const shown: DrawnRange = near
      ? [Math.min(near.first, count - 1), Math.min(near.last, count - 1)]
      : [0, Math.min(FIRST_ENTRIES, count) - 1];
    ranges = joined([shown, ...kept.map((index): DrawnRange => [index, index])]);
  }

  // Finds the entries near the visible part from the heights, by the list's place in the scroller.
  const look = useCallback(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    // A collapsed or hidden list (or one never laid out) shows nothing: what is drawn stays as it is.
    if (!scroller || !list || scroller.clientHeight === 0) return;
    const top = scroller.getBoundingClientRect().top - list.getBoundingClientRect().top;
    const first = heights.indexAt(top - DRAW_AHEAD);
    const last = heights.indexAt(top + scroller.clientHeight + DRAW_AHEAD);
    setNear((was) => (was && was.first === first && was.last === last ? was : { first, last }));
  }, [scrollerRef, listRef, heights]);

  // The drawn entries' heights, as laid out after each commit (`ranges` is new with every render); a plain
  // one's is what the entries never drawn stand for.
  useLayoutEffect(() => {
    const scroller = scrollerRef.current;
    const list = listRef.current;
    if (!enabled || !scroller || !list || scroller.clientHeight === 0 || scroller.clientWidth === 0) return;
    let changed = false;
    for (const child of list.children) {
      const element = child as HTMLElement;
      if (element.dataset.index === undefined) continue;
      const index = Number(element.dataset.index);
      const height = element.getBoundingClientRect().height;
      if (height <= 0) continue;
      if (element.dataset.plain !== undefined && height !== typical.current) {
        typical.current = height;
        heights.estimateAgain();
        changed = true;
      }
      if (heights.size(index) !== height) {
        heights.measure(index, height);
        changed = true;
      }
    }
    if (changed) setMeasures((count) => count + 1);
  }, [scrollerRef, listRef, enabled, heights, ranges]);

  useEffect(() => {
    const scroller = scrollerRef.current;
    if (!scroller || !enabled) return;
    let frame = 0;
    const later = () => {
      if (!frame) frame = requestAnimationFrame(() => ((frame = 0), look()));
    };
    scroller.addEventListener("scroll", later, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(later);
    observer?.observe(scroller);
    // On opening, and after the entries or their heights changed: look again once laid out.
    later();
    return () => {
      scroller.removeEventListener("scroll", later);
      observer?.disconnect();
      cancelAnimationFrame(frame);
    };
  }, [scrollerRef, enabled, look, items, measures]);

  const span = useCallback((from: number, to: number) => heights.span(from, to), [heights]);
  return { ranges, span };
}
