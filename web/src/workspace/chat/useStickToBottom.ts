import { useEffect, useLayoutEffect, useRef, type MutableRefObject } from "react";

import { STAND_IN_CLASS } from "../../ui/markdown/AgentMarkdown";
import { canvasOf } from "./conversationCanvas";

/** Within this of the end, the canvas counts as at its end. */
const AT_END_PX = 24;
/** Keys that scroll what has the focus. */
const SCROLL_KEYS = new Set(["ArrowUp", "ArrowDown", "PageUp", "PageDown", "Home", "End", " "]);

/**
 * While the canvas is scrolled to its end, it stays there as the list grows (a reply streaming in, the
 * blocks of a long reply drawn in over later frames); once the user scrolls up, it stays where they left
 * it. Besides the list's commits, the list's and the canvas's sizes are watched: the canvas is put back
 * at its end after the frame's layout, before it is painted, whatever changed them (the blocks of a long
 * reply drawn in by later tasks).
 */
export function useStickToBottom() {
  const listRef = useRef<HTMLDivElement>(null);
  const atEnd = useRef(true);
  // The list's element may be another after a commit (the list drawn windowed once it grows long).
  const attached = useRef<({ list: HTMLDivElement } & Stuck) | null>(null);
  useLayoutEffect(() => {
    const list = listRef.current;
    if (attached.current?.list !== list) {
      attached.current?.detach();
      attached.current = list && { list, ...stickToEnd(list, atEnd) };
    }
    attached.current?.committed();
  });
  useEffect(
    () => () => {
      attached.current?.detach();
      attached.current = null;
    },
    [],
  );
  return { listRef, atEnd };
}

interface Stuck {
  /**
   * A commit of the list puts the canvas back at its end at once, so that nothing reads the list's
   * place in between (a commit made in a task, not in a frame, is laid out only at the next frame).
   */
  committed: () => void;
  detach: () => void;
}

/** Keeps the canvas of `list` at its end while `atEnd` holds. */
function stickToEnd(list: HTMLDivElement, atEnd: MutableRefObject<boolean>): Stuck {
  const canvas = canvasOf(list);
  if (!canvas) return { committed: () => {}, detach: () => {} };
  // Where the canvas was when this last put it somewhere or looked at it: a move since is someone else's.
  let last = canvas.scrollTop;
  // Whether the user did something on the canvas that may move it (a wheel, a touch, a key that scrolls, a
  // press on it or its scroll bar) and no scroll was told since that left the canvas at its end: a smooth
  // scroll of the wheel moves it only over the frames after.
  let userMoved = false;
  let pointerHeld = false;
  // While it follows the end, the canvas's own scrolls (the workspace bringing its end into view) are
  // instant: a smooth one would go on towards an end the growing list has since left behind, moving up.
  const following = (at: boolean) => {
    atEnd.current = at;
    canvas.style.scrollBehavior = at ? "auto" : "";
  };
  following(atEnd.current);
  // A hidden canvas has no place: what it had is kept for when it shows again.
  const shown = () => canvas.clientHeight > 0;
  const toEnd = () => {
    const end = canvas.scrollHeight - canvas.clientHeight;
    if (canvas.scrollTop < end) canvas.scrollTo?.({ top: end, behavior: "instant" });
    last = canvas.scrollTop;
  };
  // Judges the moves since the last look. A move up by the user lets go of the end, also one not told yet
  // when the list is drawn again or resized (its scroll event comes at the next frame, after the canvas
  // was put back). A move up that is not the user's is judged when told: while blocks that stood in above
  // are drawn in it is the layout's (one drawn shorter than its stand-in, told a frame late and maybe
  // after the list grew again) and keeps the end; otherwise it is the page bringing something above into
  // view (a focused control, a click on it), and lets go.
  const look = (told: boolean) => {
    if (!shown()) return;
    const top = canvas.scrollTop;
    if (canvas.scrollHeight - top - canvas.clientHeight < AT_END_PX) {
      following(true);
      if (told && !pointerHeld) userMoved = false;
    } else if (top < last) {
      const users = userMoved || pointerHeld;
      if (!told && !users) return;
      const filling = list.getElementsByClassName(STAND_IN_CLASS).length > 0;
      if (atEnd.current && !users && filling) return toEnd();
      following(false);
    }
    last = top;
  };
  const onCanvas = (event: Event) => event.target instanceof Node && canvas.contains(event.target);
  const moved = (event: Event) => {
    if (onCanvas(event)) userMoved = true;
  };
  // Keys scroll the canvas from within it, or from the page when nothing has the focus.
  const keyed = (event: KeyboardEvent) => {
    const target = event.target;
    const fromPage = target === document.body || target === document.documentElement;
    if (!SCROLL_KEYS.has(event.key) || !(fromPage || onCanvas(event))) return;
    if (target instanceof HTMLElement && target.closest("input, textarea, [contenteditable]")) return;
    userMoved = true;
  };
  const pressed = (event: PointerEvent) => {
    if (!onCanvas(event)) return;
    pointerHeld = true;
    userMoved = true;
  };
  const letGo = () => {
    pointerHeld = false;
  };
  const listeners = [
    ["wheel", moved],
    ["touchmove", moved],
    ["keydown", keyed],
    ["pointerdown", pressed],
    ["pointerup", letGo],
    ["pointercancel", letGo],
  ] as const;
  for (const [type, listener] of listeners) {
    window.addEventListener(type, listener as EventListener, { capture: true, passive: true });
  }
  const scrolled = () => look(true);
  canvas.addEventListener("scroll", scrolled, { passive: true });
  // The reply locator focuses the row it brings into view (smoothly, over frames): a row that takes the
  // focus is being looked at, so the end lets go before the list's next growth could pull it back.
  const looked = (event: FocusEvent) => {
    if (event.target instanceof HTMLElement && event.target.matches("article[data-message-id]")) following(false);
  };
  list.addEventListener("focusin", looked);
  const resized = () => {
    look(false);
    if (atEnd.current && shown()) toEnd();
  };
  let observer: ResizeObserver | null = null;
  if (typeof ResizeObserver === "function") {
    observer = new ResizeObserver(resized);
    observer.observe(list);
    observer.observe(canvas);
  }
  const detach = () => {
    canvas.removeEventListener("scroll", scrolled);
    for (const [type, listener] of listeners) {
      window.removeEventListener(type, listener as EventListener, { capture: true });
    }
    list.removeEventListener("focusin", looked);
    observer?.disconnect();
    canvas.style.scrollBehavior = "";
  };
  return { committed: resized, detach };
}
