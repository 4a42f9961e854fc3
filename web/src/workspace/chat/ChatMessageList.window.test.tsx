import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import { ChatMessageList } from "./ChatMessageList";
import { messageListProps } from "./testing/messageListProps";
import { numberedConversation } from "./testing/numberedConversation";

vi.mock("../chrome/AssistantTurnRow", async () => {
  const { memo } = await import("react");
  return {
    AssistantTurnRow: memo(function AssistantTurnRow(props: AssistantTurnRowProps) {
      return <article data-message-id={props.message.id} />;
    }),
  };
});

// A laid-out canvas for jsdom: the list's children stacked with the list's gap, every row ROW tall
// (far from what its short text makes the list guess), a spacer as tall as its style says.
const VIEW = 600;
const ROW = 240;
const GAP = 18;
const PADDING = 24;

function heightOf(element: Element): number {
  return element.classList.contains("tsw-row-spacer") ? parseFloat((element as HTMLElement).style.height) : ROW;
}

function listHeight(list: Element): number {
  let height = PADDING * 2 - GAP;
  for (const child of list.children) height += heightOf(child) + GAP;
  return height;
}

function laidOutCanvas(): HTMLElement {
  const canvas = document.createElement("section");
  canvas.className = "tsw-conversation-canvas";
  let scrollTop = 0;
  const list = () => canvas.querySelector(".message-list");
  const scrollTo = (top: number) => {
    scrollTop = Math.max(0, Math.min(top, (list() ? listHeight(list()!) : 0) - VIEW));
    canvas.dispatchEvent(new Event("scroll"));
  };
  Object.defineProperties(canvas, {
    scrollTop: { get: () => scrollTop, set: scrollTo },
    clientHeight: { get: () => VIEW },
    scrollHeight: { get: () => (list() ? listHeight(list()!) : 0) },
    scrollTo: { value: ({ top }: { top: number }) => scrollTo(top) },
    scrollBy: { value: ({ top }: { top: number }) => scrollTo(scrollTop + top) },
    getBoundingClientRect: { value: () => new DOMRect(0, 0, 900, VIEW) },
  });
  document.body.appendChild(canvas);
  return canvas;
}

function boxOf(this: HTMLElement): DOMRect {
  const list = this.parentElement;
  const canvas = list?.parentElement;
  if (!list?.classList.contains("message-list") || !canvas) return new DOMRect(0, 0, 0, 0);
  let top = PADDING - canvas.scrollTop;
  for (const child of list.children) {
    if (child === this) break;
    top += heightOf(child) + GAP;
  }
  return new DOMRect(0, top, 900, heightOf(this));
}

let frames: FrameRequestCallback[] = [];
/** Runs the frames asked for so far, as the browser's next frame would. */
function nextFrame() {
  const due = frames;
  frames = [];
  act(() => due.forEach((frame) => frame(0)));
}

beforeEach(() => {
  frames = [];
  vi.stubGlobal("requestAnimationFrame", (frame: FrameRequestCallback) => frames.push(frame));
  vi.stubGlobal("cancelAnimationFrame", () => {});
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(boxOf);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

const count = 400;
const detail = numberedConversation(1, count);

const drawnIds = (canvas: HTMLElement) =>
  [...canvas.querySelectorAll<HTMLElement>("article[data-message-id]")].map((row) => Number(row.dataset.messageId));
const topOf = (canvas: HTMLElement, id: number) =>
  canvas.querySelector(`article[data-message-id="${id}"]`)!.getBoundingClientRect().top;

describe("ChatMessageList's window over a long conversation", () => {
  it("opens at its newest rows, and the row the user reads stays in place as the rows around it are drawn", () => {
    const canvas = laidOutCanvas();
    render(<ChatMessageList {...messageListProps(detail)} />, { container: canvas });
    // Opened at the end, with the newest rows alone drawn.
    expect(drawnIds(canvas).at(-1)).toBe(count);
    expect(canvas.scrollTop).toBe(canvas.scrollHeight - VIEW);
    expect(drawnIds(canvas).length).toBeLessThan(10);

    // Scrolled up into the rows that stand in as a spacer: the rows in view come a frame later.
    act(() => {
      canvas.dispatchEvent(new WheelEvent("wheel", { bubbles: true, deltaY: -canvas.scrollHeight / 2 }));
      canvas.scrollTop = canvas.scrollHeight / 2;
    });
    expect(canvas.scrollTop).toBeLessThan(canvas.scrollHeight - VIEW);
    nextFrame();
    const inView = drawnIds(canvas).filter((id) => {
      const top = topOf(canvas, id);
      return top + ROW > 0 && top < VIEW;
    });
    expect(inView.length).toBeGreaterThan(0);
    const read = inView.find((id) => topOf(canvas, id) >= 0)!;
    const readTop = topOf(canvas, read);

    // The rows ahead follow a frame at a time, each taller than guessed: what the user reads does not move.
    let drawnAbove = 0;
    for (let frame = 0; frame < 12 && frames.length > 0; frame++) {
      nextFrame();
      expect(topOf(canvas, read)).toBe(readTop);
      drawnAbove = drawnIds(canvas).filter((id) => id < read).length;
    }
    expect(drawnAbove).toBeGreaterThan(2);
    expect(drawnIds(canvas).length).toBeLessThan(40);
  });
});
