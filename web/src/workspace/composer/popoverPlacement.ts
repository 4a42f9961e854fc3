const MARGIN = 12;

export interface PopoverPlacement {
  position: "fixed";
  width: number;
  maxHeight: number;
  left: number;
  top: number;
}

/** Where the popover stands: above its trigger, kept 12 px inside the viewport. */
export function popoverPlacement(trigger: Pick<DOMRect, "left" | "top">, popoverHeight: number, viewport: { width: number; height: number }): PopoverPlacement {
  const width = Math.min(440, viewport.width - 2 * MARGIN);
  const maxHeight = viewport.height - 2 * MARGIN;
  const height = Math.min(popoverHeight, maxHeight);
  return {
    position: "fixed",
    width,
    maxHeight,
    left: Math.max(MARGIN, Math.min(trigger.left, viewport.width - width - MARGIN)),
    top: Math.max(MARGIN, Math.min(trigger.top - height - 8, viewport.height - height - MARGIN)),
  };
}
