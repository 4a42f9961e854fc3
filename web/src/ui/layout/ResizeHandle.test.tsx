import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { ResizeHandle } from "./ResizeHandle";

function renderHandle(direction: 1 | -1 = 1, value = 264) {
  const onChange = vi.fn();
  const onCommit = vi.fn();
  const view = render(
    <ResizeHandle
      label="调整左侧会话栏宽度"
      value={value}
      bounds={{ min: 200, max: 420 }}
      direction={direction}
      onChange={onChange}
      onCommit={onCommit}
    />,
  );
  return { handle: screen.getByRole("separator", { name: "调整左侧会话栏宽度" }), onChange, onCommit, view };
}

describe("ResizeHandle", () => {
  it("describes itself as a focusable vertical separator with its range", () => {
    const { handle } = renderHandle();
    expect(handle).toHaveAttribute("aria-orientation", "vertical");
    expect(handle).toHaveAttribute("aria-valuemin", "200");
    expect(handle).toHaveAttribute("aria-valuemax", "420");
    expect(handle).toHaveAttribute("aria-valuenow", "264");
    expect(handle).toHaveAttribute("tabindex", "0");
    expect(handle).not.toHaveAttribute("data-dragging");
  });

  describe("keys", () => {
    it.each([
      ["Home", 1, 200],
      ["End", 1, 420],
      ["ArrowRight", 1, 272],
      ["ArrowLeft", 1, 256],
      ["ArrowLeft", -1, 272],
      ["ArrowRight", -1, 256],
    ] as const)("%s with direction %s changes and saves %s", (key, direction, width) => {
      const { handle, onChange, onCommit } = renderHandle(direction);
      const event = fireEvent.keyDown(handle, { key });
      expect(event).toBe(false); // default prevented
      expect(onChange).toHaveBeenCalledExactlyOnceWith(width);
      expect(onCommit).toHaveBeenCalledExactlyOnceWith(width);
      expect(onChange.mock.invocationCallOrder[0]).toBeLessThan(onCommit.mock.invocationCallOrder[0]!);
    });

    it.each(["ArrowUp", "Enter", "Tab"])("leaves %s alone", (key) => {
      const { handle, onChange, onCommit } = renderHandle();
      expect(fireEvent.keyDown(handle, { key })).toBe(true);
      expect(onChange).not.toHaveBeenCalled();
      expect(onCommit).not.toHaveBeenCalled();
    });
  });

  describe("pointer drag", () => {
    const captured = new Set<number>();
    beforeEach(() => {
      captured.clear();
      Element.prototype.setPointerCapture = vi.fn((id: number) => void captured.add(id));
      Element.prototype.hasPointerCapture = vi.fn((id: number) => captured.has(id));
      Element.prototype.releasePointerCapture = vi.fn((id: number) => void captured.delete(id));
    });
    afterEach(() => {
      const prototype = Element.prototype as Partial<Element>;
      delete prototype.setPointerCapture;
      delete prototype.hasPointerCapture;
      delete prototype.releasePointerCapture;
    });

    it.each(["pointerUp", "pointerCancel", "lostPointerCapture"] as const)(
      "captures the pointer, follows it without saving, and saves the latest width on %s",
      (ending) => {
        const { handle, onChange, onCommit } = renderHandle();
        expect(fireEvent.pointerDown(handle, { button: 0, pointerId: 3, clientX: 500 })).toBe(false);
        expect(captured.has(3)).toBe(true);
        expect(handle).toHaveAttribute("data-dragging", "true");

        fireEvent.pointerMove(handle, { pointerId: 3, clientX: 540 });
        fireEvent.pointerMove(handle, { pointerId: 9, clientX: 900 }); // another pointer
        fireEvent.pointerMove(handle, { pointerId: 3, clientX: 1000 });
        expect(onChange.mock.calls).toEqual([[304], [420]]);
        expect(onCommit).not.toHaveBeenCalled();

        fireEvent[ending](handle, { pointerId: 9 });
        expect(onCommit).not.toHaveBeenCalled();
        fireEvent[ending](handle, { pointerId: 3 });
        expect(onCommit).toHaveBeenCalledExactlyOnceWith(420);
        expect(handle).not.toHaveAttribute("data-dragging");
        expect(captured.size).toBe(0);

        fireEvent.pointerMove(handle, { pointerId: 3, clientX: 100 });
        expect(onChange).toHaveBeenCalledTimes(2);
      },
    );

    it("drags a direction -1 handle wider to the left", () => {
      const { handle, onChange, onCommit } = renderHandle(-1);
      fireEvent.pointerDown(handle, { button: 0, pointerId: 1, clientX: 500 });
      fireEvent.pointerMove(handle, { pointerId: 1, clientX: 450 });
      fireEvent.pointerUp(handle, { pointerId: 1 });
      expect(onChange).toHaveBeenCalledExactlyOnceWith(314);
      expect(onCommit).toHaveBeenCalledExactlyOnceWith(314);
    });

    it("commits the start width when released without moving", () => {
      const { handle, onCommit } = renderHandle();
      fireEvent.pointerDown(handle, { button: 0, pointerId: 1, clientX: 500 });
      fireEvent.pointerUp(handle, { pointerId: 1 });
      expect(onCommit).toHaveBeenCalledExactlyOnceWith(264);
    });

    it("ignores buttons other than the primary one", () => {
      const { handle, onChange, onCommit } = renderHandle();
      expect(fireEvent.pointerDown(handle, { button: 2, pointerId: 1, clientX: 500 })).toBe(true);
      fireEvent.pointerMove(handle, { pointerId: 1, clientX: 600 });
      fireEvent.pointerUp(handle, { pointerId: 1 });
      expect(captured.size).toBe(0);
      expect(onChange).not.toHaveBeenCalled();
      expect(onCommit).not.toHaveBeenCalled();
    });
  });
});
