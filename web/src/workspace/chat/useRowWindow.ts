import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";

import type { ConversationMessage } from "../../runs/protocol/records";
import type { AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import { canvasOf } from "./conversationCanvas";

/** How far beyond the visible part blocks are drawn ahead of scrolling, in pixels. */
const DRAW_AHEAD = 1200;
/** The gap between rows and between blocks (`.message-list` and `.tsw-row-block` in the styles). */
export const ROW_GAP = 18;

const guessed = new WeakMap<ConversationMessage, number>();
/** How much of a text the guess reads for its line breaks: a long one is taken to go on alike. */
const GUESS_SAMPLE = 2000;

/** A row's height before it was ever drawn: a guess from the length of its text (kept per message). */
function estimatedHeight(row: AssistantTurnRowProps): number {
  const held = guessed.get(row.message);
  if (held !== undefined) return held;
  const text = row.message.content;
  let breaks = 0;
  for (let at = text.indexOf("\n"); at >= 0 && at < GUESS_SAMPLE; at = text.indexOf("\n", at + 1)) breaks += 1;
  const sampled = Math.min(text.length, GUESS_SAMPLE);
  const lines = Math.ceil(text.length / 48) + (sampled ? Math.round((breaks * text.length) / sampled) : 0);
  const height = 56 + 26 * Math.min(lines, 2000);
  guessed.set(row.message, height);
  return height;
}

/** The blocks drawn because the visible part of the canvas (with some ahead) covers them. */
interface NearBlocks {
  conversationId: number;
  first: number;
  last: number;
}

/** A block's measured height is kept under its first and last message. */
function blockKey(block: readonly AssistantTurnRowProps[]): string {
  return `${block[0]?.message.id}/${block.at(-1)?.message.id}`;
}

/**
 * Which blocks a long list draws: those near the visible part of the canvas, the newest ones and any
 * the caller keeps (a located reply). Blocks in between stand in as one spacer per run, sized from the
 * heights the blocks had when drawn or, never drawn, from their rows' text. What is in view is drawn
 * at once; blocks within DRAW_AHEAD of it follow one a frame, and are put away only past three times
 * that, so a block whose height differs from its guess cannot make the choice swing back and forth. When blocks are drawn
 * or put away, the row the user reads is kept in place.
 */
export function useRowWindow(
  listRef: RefObject<HTMLDivElement>,
  blocks: readonly (readonly AssistantTurnRowProps[])[],
  enabled: boolean,
  atEnd: RefObject<boolean>,
  conversationId: number,
) {
  const heights = useRef(new Map<string, number>()).current;
  const [seen, setNear] = useState<NearBlocks | null>(null);
  // What was near in another conversation says nothing of this one.
  const near = seen && seen.conversationId === conversationId ? seen : null;
  const anchor = useRef<{ id: number; top: number } | null>(null);
  const blocksRef = useRef(blocks);
  blocksRef.current = blocks;

  const blockHeight = useCallback(
    (block: readonly AssistantTurnRowProps[]) => {
      const measured = heights.get(blockKey(block));
      if (measured !== undefined) return measured;
      let sum = ROW_GAP * (block.length - 1);
      for (const row of block) sum += estimatedHeight(row);
      return sum;
    },
    [heights],
  );

  // Measures the drawn blocks and finds those near the visible part, walking the list's children:
  // a drawn block by its box, a spacer block by block from their heights.
  const look = useCallback(() => {
    const list = listRef.current;
    const canvas = list && canvasOf(list);
    if (!list || !canvas) return;
    const view = canvas.getBoundingClientRect();
    // A hidden canvas (or one never laid out) shows nothing: what is drawn stays as it is.
    if (view.height === 0) return;
    const current = blocksRef.current;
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
      const from = Number(element.dataset.from);
      const to = Number(element.dataset.to);
      if (element.dataset.spacer === undefined) {
        const block = current[from];
        if (block) heights.set(blockKey(block), box.height);
        cover(from, box.top, box.bottom);
        if (!visible && box.bottom > view.top) {
          for (const row of element.querySelectorAll<HTMLElement>("article[data-message-id]")) {
            const top = row.getBoundingClientRect().top;
            if (top >= view.top) {
              visible = { id: Number(row.dataset.messageId), top };
              break;
            }
          }
        }
        continue;
      }
      let at = box.top;
      for (let index = from; index < to; index++) {
        const height = blockHeight(current[index] ?? []);
        cover(index, at, at + height);
        at += height + ROW_GAP;
      }
    }
    if (inner.first < 0) return;
    anchor.current = visible;
    setNear((was) => {
      const kept = was && was.conversationId === conversationId ? was : null;
      const seen = inView.first >= 0 ? inView : inner;
      let first = seen.first;
      let last = seen.last;
      if (kept && kept.last >= outer.first && kept.first <= outer.last) {
        // Blocks drawn before stay while within the outer reach; those ahead come one a frame on
        // each side (the next look follows this draw), so no frame draws many at once.
        first = Math.min(first, Math.max(kept.first, outer.first));
        last = Math.max(last, Math.min(kept.last, outer.last));
        if (inner.first < first) first -= 1;
        if (inner.last > last) last += 1;
      }
      return kept && kept.first === first && kept.last === last ? kept : { conversationId, first, last };
    });
  }, [listRef, heights, blockHeight, conversationId]);

  useEffect(() => {
    const canvas = listRef.current && canvasOf(listRef.current);
    if (!canvas || !enabled) return;
    let frame = 0;
    const later = () => {
      if (!frame) frame = requestAnimationFrame(() => ((frame = 0), look()));
    };
    canvas.addEventListener("scroll", later, { passive: true });
    // After the blocks drawn change (and on opening): look again once laid out, outside this commit.
    later();
    return () => {
      canvas.removeEventListener("scroll", later);
      cancelAnimationFrame(frame);
    };
  }, [listRef, enabled, look, near]);

  // After the blocks drawn change, the row the user read stays where it was.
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

  return { near, blockHeight };
}
