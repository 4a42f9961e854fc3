import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";

import type { GroupedRow } from "../chrome/groupRequestProcess";
import { joined, type DrawnRange } from "../../ui/layout/drawnRanges";
import { canvasOf } from "./conversationCanvas";
import { ROW_GAP, type RowHeights } from "./rowHeights";

/** How far beyond the visible part rows are drawn ahead of scrolling, in pixels. */
const DRAW_AHEAD = 1200;
/**
 * The newest rows are always drawn: at least these many, and a screenful by their heights. A conversation
 * opens with these alone; the rest of what is near the view follows in later frames.
 */
const TAIL_ROWS = 2;
const TAIL_HEIGHT = 900;

/** The rows drawn because the visible part of the canvas (with some ahead) covers them. */
interface NearRows {
  conversationId: number;
  first: number;
  last: number;
}

/** The first row of the newest ones always drawn. */
function tailOf(heights: RowHeights, count: number): number {
  let start = count;
  let height = 0;
  while (start > 0 && (count - start < TAIL_ROWS || height < TAIL_HEIGHT)) {
    start -= 1;
    height += heights.size(start) + ROW_GAP;
  }
  return start;
}

/**
 * Which rows a long list draws: those near the visible part of the canvas, the newest ones and one the
 * caller keeps (a located reply). The rows in between stand in as one spacer per run, sized from the
 * heights the rows had when drawn or, never drawn, from their text. What is in view is drawn a frame
 * after it came into view; rows within DRAW_AHEAD of it follow one a frame on each side, and are put away
 * only past three times that, so a row whose height differs from its guess cannot make the choice swing
 * back and forth. When rows are drawn or put away, the row the user reads is kept in place. The work of a
 * render grows with the rows drawn, not with the rows of the conversation.
 */
export function useRowWindow(
  listRef: RefObject<HTMLDivElement>,
  rows: readonly GroupedRow[],
  heights: RowHeights,
  enabled: boolean,
  atEnd: RefObject<boolean>,
  conversationId: number,
  kept: number | null,
): readonly DrawnRange[] {
  const [seen, setNear] = useState<NearRows | null>(null);
  // What was near in another conversation says nothing of this one.
  const near = seen && seen.conversationId === conversationId ? seen : null;
  const anchor = useRef<{ id: number; top: number } | null>(null);

  let drawn: readonly DrawnRange[];
  if (!enabled || rows.length === 0) drawn = rows.length ? [[0, rows.length - 1]] : [];
  else {
    const ranges: DrawnRange[] = [[tailOf(heights, rows.length), rows.length - 1]];
    if (near) ranges.push([Math.min(near.first, rows.length - 1), Math.min(near.last, rows.length - 1)]);
    if (kept !== null) ranges.push([kept, kept]);
    drawn = joined(ranges);
  }
  const current = useRef({ rows, drawn });
  useLayoutEffect(() => {
    current.current = { rows, drawn };
  });

  // Measures the drawn rows and finds those near the visible part, walking the list's children:
  // a drawn row by its box, a spacer row by row from their heights.
  const look = useCallback(() => {
    const list = listRef.current;
    const canvas = list && canvasOf(list);
    if (!list || !canvas) return;
    const view = canvas.getBoundingClientRect();
    // A hidden canvas (or one never laid out) shows nothing: what is drawn stays as it is.
    if (view.height === 0) return;
    const { rows: shown, drawn: ranges } = current.current;
    const indexOf = new Map<number, number>();
    for (const [from, to] of ranges)
      for (let index = from; index <= to; index++) indexOf.set(shown[index]!.message.id, index);
    let visible: { id: number; top: number } | null = null;
    const inView = { first: -1, last: -1 };
    const inner = { first: -1, last: -1 };
    const outer = { first: -1, last: -1 };
    const cover = (index: number, from: number, to: number) => {
      for (const [range, ahead] of [
        [inView, 0],
        [inner, DRAW_AHEAD],
        [outer, 3 * DRAW_AHEAD],
      ] as const) {
        if (to < view.top - ahead || from > view.bottom + ahead) continue;
        if (range.first < 0) range.first = index;
        range.last = index;
      }
    };
    for (const child of list.children) {
      const element = child as HTMLElement;
      const box = element.getBoundingClientRect();
      if (element.dataset.spacer === undefined) {
        const id = Number(element.dataset.messageId);
        const index = indexOf.get(id);
        if (index === undefined) continue;
        heights.measure(index, box.height);
        cover(index, box.top, box.bottom);
        // The row the user reads: the first whose top is in view.
        if (!visible && box.top >= view.top && box.top < view.bottom) visible = { id, top: box.top };
        continue;
      }
      let at = box.top;
      for (let index = Number(element.dataset.from); index < Number(element.dataset.to); index++) {
        const height = heights.size(index);
        cover(index, at, at + height);
        at += height + ROW_GAP;
      }
    }
    if (inner.first < 0) return;
    anchor.current = visible;
    setNear((was) => {
      const held = was && was.conversationId === conversationId ? was : null;
      const seen = inView.first >= 0 ? inView : inner;
      let first = seen.first;
      let last = seen.last;
      if (held && held.last >= outer.first && held.first <= outer.last) {
        // Rows drawn before stay while within the outer reach; those ahead come one a frame on
        // each side (the next look follows this draw), so no frame draws many at once.
        first = Math.min(first, Math.max(held.first, outer.first));
        last = Math.max(last, Math.min(held.last, outer.last));
        if (inner.first < first) first -= 1;
        if (inner.last > last) last += 1;
      }
      return held && held.first === first && held.last === last ? held : { conversationId, first, last };
    });
  }, [listRef, heights, conversationId]);

  useEffect(() => {
    const canvas = listRef.current && canvasOf(listRef.current);
    if (!canvas || !enabled) return;
    let frame = 0;
    const later = () => {
      if (!frame) frame = requestAnimationFrame(() => ((frame = 0), look()));
    };
    canvas.addEventListener("scroll", later, { passive: true });
    // After the rows drawn change (and on opening): look again once laid out, outside this commit.
    later();
    return () => {
      canvas.removeEventListener("scroll", later);
      cancelAnimationFrame(frame);
    };
  }, [listRef, enabled, look, near]);

  // After the rows drawn change, the row the user read stays where it was.
  useLayoutEffect(() => {
    const held = anchor.current;
    const list = listRef.current;
    const canvas = list && canvasOf(list);
    anchor.current = null;
    if (!held || !canvas || atEnd.current) return;
    const row = list.querySelector<HTMLElement>(`article[data-message-id="${held.id}"]`);
    const moved = row ? row.getBoundingClientRect().top - held.top : 0;
    if (moved !== 0) canvas.scrollBy?.({ top: moved, behavior: "instant" });
  }, [near, listRef, atEnd]);

  return drawn;
}
