import { CONTEXT_PANEL_WIDTH_RANGE, SIDEBAR_WIDTH_RANGE } from "../../lib/preferences/layoutPreference";

export interface WidthBounds {
  min: number;
  max: number;
}

export const SEPARATOR_WIDTH = 6;
export const MIN_CHAT_COLUMN_WIDTH = 420;
export const KEYBOARD_STEP = 8;

/** The value rounded to whole pixels and held inside the bounds. */
export function clampWidth(value: number, bounds: WidthBounds): number {
  return Math.min(bounds.max, Math.max(bounds.min, Math.round(value)));
}

/** Sidebar bounds for a window: leaves room for two separators, the chat column and the smallest context panel. */
export function sidebarWidthBounds(windowWidth: number): WidthBounds {
  const reserved = SEPARATOR_WIDTH + MIN_CHAT_COLUMN_WIDTH + SEPARATOR_WIDTH + CONTEXT_PANEL_WIDTH_RANGE.min;
  const { min, max } = SIDEBAR_WIDTH_RANGE;
  return { min, max: Math.max(min, Math.min(max, Math.floor(windowWidth - reserved))) };
}

/** Context-panel bounds for the measured workspace width (0 before the first measurement). */
export function contextPanelWidthBounds(workspaceWidth: number): WidthBounds {
  const { min, max } = CONTEXT_PANEL_WIDTH_RANGE;
  return {
    min,
    max: Math.max(min, Math.min(max, Math.floor(workspaceWidth - MIN_CHAT_COLUMN_WIDTH - SEPARATOR_WIDTH))),
  };
}

/** The paper source panel's width beside the chat. */
export function sourcePanelWidth(workspaceWidth: number): number {
  return clampWidth(workspaceWidth * 0.23, { min: 240, max: 360 });
}

/** Context-panel bounds while the paper source panel is shown beside the chat. */
export function contextPanelWidthBoundsBesideSource(workspaceWidth: number): WidthBounds {
  const min = 280;
  const rest = workspaceWidth - 320 - SEPARATOR_WIDTH - sourcePanelWidth(workspaceWidth);
  return { min, max: Math.max(min, Math.min(CONTEXT_PANEL_WIDTH_RANGE.max, rest)) };
}

/**
 * The width while dragging. Direction 1: the column grows as the pointer moves right (a handle on its
 * right edge); -1: it grows as the pointer moves left.
 */
export function dragWidth(
  startValue: number,
  startX: number,
  pointerX: number,
  direction: 1 | -1,
  bounds: WidthBounds,
): number {
  return clampWidth(startValue + (pointerX - startX) * direction, bounds);
}

/** The width a key gives, or null for a key the handle does not take. */
export function keyboardWidth(key: string, value: number, direction: 1 | -1, bounds: WidthBounds): number | null {
  switch (key) {
    case "Home":
      return bounds.min;
    case "End":
      return bounds.max;
    case "ArrowRight":
      return clampWidth(value + KEYBOARD_STEP * direction, bounds);
    case "ArrowLeft":
      return clampWidth(value - KEYBOARD_STEP * direction, bounds);
    default:
      return null;
  }
}
