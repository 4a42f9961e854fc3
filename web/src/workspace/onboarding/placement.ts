// Where the tour's card goes beside its target: below, above, right or left, whichever fits first.

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export type CardSide = "bottom" | "top" | "right" | "left";

export interface CardPlacement {
  side: CardSide;
  left: number;
  top: number;
  /** The pointer's centre along the card's edge facing the target (x for bottom/top, y for right/left). */
  pointer: number;
}

const GAP = 16;
const INSET = 12;
const POINTER_MARGIN = 16;

const clamp = (value: number, min: number, max: number) => Math.min(Math.max(value, min), max);

/** Places a card of `card` size within `bounds` next to `target`; null when no side fits. */
export function placeOnboardingCard(bounds: Box, target: Box, card: { width: number; height: number }): CardPlacement | null {
  const area = { left: bounds.left + INSET, top: bounds.top + INSET, right: bounds.left + bounds.width - INSET, bottom: bounds.top + bounds.height - INSET };
  if (card.width > area.right - area.left || card.height > area.bottom - area.top) return null;
  const centredLeft = clamp(target.left + target.width / 2 - card.width / 2, area.left, area.right - card.width);
  const centredTop = clamp(target.top + target.height / 2 - card.height / 2, area.top, area.bottom - card.height);
  const candidates: { side: CardSide; left: number; top: number }[] = [
    { side: "bottom", left: centredLeft, top: target.top + target.height + GAP },
    { side: "top", left: centredLeft, top: target.top - card.height - GAP },
    { side: "right", left: target.left + target.width + GAP, top: centredTop },
    { side: "left", left: target.left - card.width - GAP, top: centredTop },
  ];
  for (const candidate of candidates) {
    const inside =
      candidate.left >= area.left &&
      candidate.top >= area.top &&
      candidate.left + card.width <= area.right &&
      candidate.top + card.height <= area.bottom;
    if (!inside) continue;
    const horizontal = candidate.side === "bottom" || candidate.side === "top";
    const cardStart = horizontal ? candidate.left : candidate.top;
    const cardLength = horizontal ? card.width : card.height;
    const targetStart = horizontal ? target.left : target.top;
    const targetLength = horizontal ? target.width : target.height;
    const from = Math.max(cardStart + POINTER_MARGIN, targetStart);
    const to = Math.min(cardStart + cardLength - POINTER_MARGIN, targetStart + targetLength);
    if (from > to) continue;
    return { ...candidate, pointer: clamp(targetStart + targetLength / 2, from, to) };
  }
  return null;
}

/** The pointer triangle: size, path and where it is drawn for the card's side. */
export function pointerShape(placement: CardPlacement, card: { width: number; height: number }) {
  switch (placement.side) {
    case "bottom":
      return { width: 16, height: 9, path: "M0 9 8 1 16 9", left: placement.pointer - 8, top: placement.top - 8 };
    case "top":
      return { width: 16, height: 9, path: "M0 0 8 8 16 0", left: placement.pointer - 8, top: placement.top + card.height - 1 };
    case "right":
      return { width: 9, height: 16, path: "M9 0 1 8 9 16", left: placement.left - 8, top: placement.pointer - 8 };
    case "left":
      return { width: 9, height: 16, path: "M0 0 8 8 0 16", left: placement.left + card.width - 1, top: placement.pointer - 8 };
  }
}
