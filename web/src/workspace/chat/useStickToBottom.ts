import { useEffect, useLayoutEffect, useRef } from "react";

import { canvasOf } from "./conversationCanvas";

/**
 * While the canvas is scrolled to its end, it stays there as the list grows (a reply streaming in);
 * once the user scrolls up, it stays where they left it.
 */
export function useStickToBottom() {
  const listRef = useRef<HTMLDivElement>(null);
  const atEnd = useRef(true);
  useEffect(() => {
    const canvas = listRef.current && canvasOf(listRef.current);
    if (!canvas) return;
    let last = canvas.scrollTop;
    // Only a move up lets go of the end: a smooth scroll down passes through places above it.
    const follow = () => {
      if (canvas.scrollHeight - canvas.scrollTop - canvas.clientHeight < 24) atEnd.current = true;
      else if (canvas.scrollTop < last) atEnd.current = false;
      last = canvas.scrollTop;
    };
    canvas.addEventListener("scroll", follow, { passive: true });
    return () => canvas.removeEventListener("scroll", follow);
  }, []);
  useLayoutEffect(() => {
    const canvas = listRef.current && canvasOf(listRef.current);
    if (!canvas || !atEnd.current) return;
    const end = canvas.scrollHeight - canvas.clientHeight;
    if (canvas.scrollTop < end) canvas.scrollTo?.({ top: end, behavior: "instant" });
  });
  return { listRef, atEnd };
}
