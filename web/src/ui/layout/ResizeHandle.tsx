import { useRef, useState, type KeyboardEvent, type PointerEvent } from "react";

import { dragWidth, keyboardWidth, type WidthBounds } from "./widthBounds";

export interface ResizeHandleProps {
  label: string;
  value: number;
  bounds: WidthBounds;
  /** 1 when dragging right widens the column, -1 when dragging left does. */
  direction: 1 | -1;
  /** Every intermediate width (not saved). */
  onChange: (width: number) => void;
  /** The width to keep: once per drag and once per handled key. */
  onCommit: (width: number) => void;
}

interface Drag {
  pointerId: number;
  startX: number;
  startValue: number;
  latest: number;
}

/** A vertical separator that resizes a column by pointer drag or by keys. */
export function ResizeHandle({ label, value, bounds, direction, onChange, onCommit }: ResizeHandleProps) {
  const drag = useRef<Drag | null>(null);
  const [dragging, setDragging] = useState(false);

  function onPointerDown(event: PointerEvent<HTMLDivElement>) {
    if (event.button !== 0) return;
    drag.current = { pointerId: event.pointerId, startX: event.clientX, startValue: value, latest: value };
    event.currentTarget.setPointerCapture?.(event.pointerId);
    setDragging(true);
    event.preventDefault();
  }

  function onPointerMove(event: PointerEvent<HTMLDivElement>) {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    current.latest = dragWidth(current.startValue, current.startX, event.clientX, direction, bounds);
    onChange(current.latest);
  }

  function endDrag(event: PointerEvent<HTMLDivElement>) {
    const current = drag.current;
    if (!current || current.pointerId !== event.pointerId) return;
    drag.current = null;
    setDragging(false);
    const element = event.currentTarget;
    if (element.hasPointerCapture?.(event.pointerId)) element.releasePointerCapture(event.pointerId);
    onCommit(current.latest);
  }

  function onKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    const width = keyboardWidth(event.key, value, direction, bounds);
    if (width === null) return;
    event.preventDefault();
    onChange(width);
    onCommit(width);
  }

  return (
    <div
      className="tsw-resize-handle"
      role="separator"
      aria-label={label}
      aria-orientation="vertical"
      aria-valuemin={bounds.min}
      aria-valuemax={bounds.max}
      aria-valuenow={value}
      tabIndex={0}
      data-dragging={dragging ? "true" : undefined}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onLostPointerCapture={endDrag}
      onKeyDown={onKeyDown}
    />
  );
}
