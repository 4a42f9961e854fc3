const MARGIN = 12;
/** Tall enough for the task kinds and a few tools; longer lists scroll inside it. */
const HEIGHT = 420;
/** Below this the popover no longer fits above its trigger and covers it instead. */
const MIN_ABOVE = 240;

export interface PopoverPlacement {
  position: "fixed";
  width: number;
  height: number;
  left: number;
  top: number;
}

/**
 * Where the popover stands: above its trigger (lower where there is less room), kept 12 px inside the
 * viewport. Its height does not follow
 * its content, so options already shown stay under the pointer while the catalog loads or a query narrows.
 */
export function popoverPlacement(
  trigger: Pick<DOMRect, "left" | "top">,
  viewport: { width: number; height: number },
): PopoverPlacement {
  const width = Math.min(440, viewport.width - 2 * MARGIN);
  const above = trigger.top - 8 - MARGIN;
  const height = Math.min(HEIGHT, viewport.height - 2 * MARGIN, above >= MIN_ABOVE ? above : HEIGHT);
  return {
    position: "fixed",
    width,
    height,
    left: Math.max(MARGIN, Math.min(trigger.left, viewport.width - width - MARGIN)),
    top: Math.max(MARGIN, Math.min(trigger.top - height - 8, viewport.height - height - MARGIN)),
  };
}
