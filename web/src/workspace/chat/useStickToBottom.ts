import { useEffect, useRef } from "react";

import { canvasOf } from "./conversationCanvas";

/** Within this of the end, the canvas counts as at its end. */
const AT_END_PX = 24;

/**
 * While the canvas is scrolled to its end, it stays there as the list grows (a reply streaming in, the
 * blocks of a long reply drawn in over later frames); once the user scrolls up, it stays where they left
 * it. The list's and the canvas's sizes are watched rather than read in each commit: the page lays them
 * out once a frame anyway, and the canvas is put back at its end after that layout, before the frame is
 * painted, whatever changed them.
 */
export function useStickToBottom() {
  const listRef = useRef<HTMLDivElement>(null);
  const atEnd = useRef(true);
  useEffect(() => {
    const list = listRef.current;
    const canvas = list && canvasOf(list);
    if (!list || !canvas) return;
    let last = canvas.scrollTop;
    let lastHeight = canvas.scrollHeight;
    const toEnd = () => {
      const end = canvas.scrollHeight - canvas.clientHeight;
      if (canvas.scrollTop < end) canvas.scrollTo?.({ top: end, behavior: "instant" });
      last = canvas.scrollTop;
      lastHeight = canvas.scrollHeight;
    };
    // Only a move up lets go of the end: a smooth scroll down passes through places above it. Content that
    // got shorter moves the canvas up too when it was at its end (and that move is told a frame late, maybe
    // after the list grew again): such a move keeps the end.
    const follow = () => {
      const height = canvas.scrollHeight;
      const shrunk = height < lastHeight;
      if (height - canvas.scrollTop - canvas.clientHeight < AT_END_PX) atEnd.current = true;
      else if (canvas.scrollTop < last) {
        if (atEnd.current && shrunk) return toEnd();
        atEnd.current = false;
      }
      last = canvas.scrollTop;
      lastHeight = height;
    };
    canvas.addEventListener("scroll", follow, { passive: true });
    // The reply locator focuses the row it brings into view (smoothly, over frames): a row that takes the
    // focus is being looked at, so the end lets go before the list's next growth could pull it back.
    const looked = (event: FocusEvent) => {
      if (event.target instanceof HTMLElement && event.target.matches("article[data-message-id]")) {
        atEnd.current = false;
      }
    };
    list.addEventListener("focusin", looked);
    const resized = () => {
      if (atEnd.current) toEnd();
    };
    let observer: ResizeObserver | null = null;
    if (typeof ResizeObserver === "function") {
      observer = new ResizeObserver(resized);
      observer.observe(list);
      observer.observe(canvas);
    }
    return () => {
      canvas.removeEventListener("scroll", follow);
      list.removeEventListener("focusin", looked);
      observer?.disconnect();
    };
  }, []);
  return { listRef, atEnd };
}
