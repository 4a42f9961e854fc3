// Whether a tour target can really be seen: inside every clipping ancestor, not hidden, on top.
import type { Box } from "./placement";

type Mode = "target" | "card";

const CLIPPING = new Set(["auto", "scroll", "hidden", "clip"]);
const SCROLLING = new Set(["auto", "scroll"]);

export function isHiddenByMarkers(element: Element): boolean {
  return element.closest('[hidden], [aria-hidden="true"], [data-collapsed="true"]') !== null;
}

/** The part of the window an element may show in, after the clipping of its ancestors. */
export function visibleBounds(element: Element, mode: Mode): Box {
  let left = 0;
  let top = 0;
  let right = window.innerWidth;
  let bottom = window.innerHeight;
  for (let ancestor = element.parentElement; ancestor; ancestor = ancestor.parentElement) {
    const style = getComputedStyle(ancestor);
    const box = ancestor.getBoundingClientRect();
    const clipX = mode === "target" ? CLIPPING.has(style.overflowX) : SCROLLING.has(style.overflowX) || SCROLLING.has(style.overflowY);
    const clipY = mode === "target" ? CLIPPING.has(style.overflowY) : clipX;
    if (clipX) {
      left = Math.max(left, box.left + ancestor.clientLeft);
      right = Math.min(right, box.left + ancestor.clientLeft + ancestor.clientWidth);
    }
    if (clipY) {
      top = Math.max(top, box.top + ancestor.clientTop);
      bottom = Math.min(bottom, box.top + ancestor.clientTop + ancestor.clientHeight);
    }
  }
  return { left, top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
}

export function isTargetVisible(element: Element): boolean {
  const box = element.getBoundingClientRect();
  if (box.width <= 0 || box.height <= 0) return false;
  const bounds = visibleBounds(element, "target");
  const inside =
    box.left >= bounds.left &&
    box.top >= bounds.top &&
    box.right <= bounds.left + bounds.width &&
    box.bottom <= bounds.top + bounds.height;
  if (!inside || getComputedStyle(element).visibility !== "visible" || isHiddenByMarkers(element)) return false;
  const dx = Math.min(8, box.width / 4);
  const dy = Math.min(8, box.height / 4);
  const points: [number, number][] = [
    [box.left + dx, box.top + dy],
    [box.right - dx, box.top + dy],
    [box.left + dx, box.bottom - dy],
    [box.right - dx, box.bottom - dy],
    [box.left + box.width / 2, box.top + box.height / 2],
  ];
  return points.every(([x, y]) => {
    const top = (document.elementsFromPoint?.(x, y) ?? []).find((hit) => !hit.closest("[data-onboarding-ui]"));
    return top !== undefined && element.contains(top);
  });
}

/** The first element in the surface matching `selector` with a box, not hidden. */
export function findTarget(surface: Element, selector: string): HTMLElement | null {
  for (const element of Array.from(surface.querySelectorAll<HTMLElement>(selector))) {
    const box = element.getBoundingClientRect();
    if (box.width > 0 && box.height > 0 && !isHiddenByMarkers(element) && getComputedStyle(element).visibility !== "hidden") {
      return element;
    }
  }
  return null;
}

export function surfaceHasBlocker(surface: Element): boolean {
  return surface.querySelector("[data-onboarding-blocker]") !== null;
}
