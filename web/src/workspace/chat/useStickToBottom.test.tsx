import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { STAND_IN_CLASS } from "../../ui/markdown/AgentMarkdown";
import { useStickToBottom } from "./useStickToBottom";

/**
 * The canvas as the page lays it out, played by hand: jsdom has no layout. A layout that leaves the
 * canvas past its end moves it up to the end (as the engine does), and every move of the canvas is told
 * by a scroll event only when the test says so (the engine tells it at the next frame).
 */
class Canvas {
  height = 400;
  top = 0;
  readonly client = 400;
  moved = false;
  readonly observers: ResizeObserverCallback[] = [];

  constructor(readonly element: HTMLElement) {
    Object.defineProperty(element, "scrollHeight", { get: () => this.height });
    Object.defineProperty(element, "clientHeight", { get: () => this.client });
    Object.defineProperty(element, "scrollTop", { get: () => this.top, set: (top: number) => this.scroll(top) });
    element.scrollTo = ((options: ScrollToOptions) => this.scroll(options.top ?? this.top)) as typeof element.scrollTo;
  }

  get end(): number {
    return Math.max(0, this.height - this.client);
  }

  scroll(top: number) {
    const next = Math.min(Math.max(0, top), this.end);
    if (next !== this.top) this.moved = true;
    this.top = next;
  }

  /** A layout that gives the list a new height, then the size observers the engine calls after it. */
  layout(height: number, { observed = true } = {}) {
    this.height = height;
    if (this.top > this.end) this.scroll(this.end);
    if (observed) act(() => this.observers.forEach((callback) => callback([], {} as ResizeObserver)));
  }

  /** The user's move: a turn of the wheel, then the canvas where it took it. */
  userScroll(top: number) {
    act(() => void this.element.dispatchEvent(new WheelEvent("wheel", { bubbles: true, deltaY: top - this.top })));
    this.scroll(top);
  }

  /** A press on the canvas (its scroll bar) or elsewhere in the page, or its release. */
  press(on: "canvas" | "page" = "canvas") {
    const target = on === "canvas" ? this.element : document.body;
    act(() => void target.dispatchEvent(new Event("pointerdown", { bubbles: true })));
  }

  /** A key that scrolls, pressed on a control outside the canvas (a button in the sidebar). */
  keyOutside() {
    const button = document.createElement("button");
    document.body.append(button);
    act(() => void button.dispatchEvent(new KeyboardEvent("keydown", { key: " ", bubbles: true })));
    button.remove();
  }

  release() {
    act(() => void document.body.dispatchEvent(new Event("pointerup", { bubbles: true })));
  }

  /** The list drawn again (a row window moved on, a delta): its commit puts the canvas back at its end. */
  commit() {
    act(() => rerender?.());
  }

  /** The scroll event of the moves since the last one. */
  told() {
    if (!this.moved) return;
    this.moved = false;
    act(() => void this.element.dispatchEvent(new Event("scroll")));
  }
}

let canvas: Canvas | null = null;
let rerender: (() => void) | null = null;

beforeEach(() => {
  vi.stubGlobal(
    "ResizeObserver",
    class {
      constructor(callback: ResizeObserverCallback) {
        canvas?.observers.push(callback);
      }
      observe() {}
      disconnect() {}
    },
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
  canvas = null;
  rerender = null;
});

/** `filling`: a long reply's blocks are being drawn in where others stood in for them. */
function List({ filling }: { filling: boolean }) {
  const { listRef } = useStickToBottom();
  return (
    <div className="message-list" ref={listRef}>
      <article data-message-id="7" tabIndex={-1}>
        {filling && <div className={STAND_IN_CLASS} />}
        回复
      </article>
    </div>
  );
}

function mount(filling: boolean): Canvas {
  const section = document.createElement("section");
  section.className = "tsw-conversation-canvas";
  document.body.append(section);
  canvas = new Canvas(section);
  const view = render(<List filling={filling} />, { container: section });
  rerender = () => view.rerender(<List filling={filling} />);
  canvas.layout(1000);
  canvas.told();
  return canvas;
}

type Step = (view: Canvas) => void;

describe("useStickToBottom", () => {
  it.each<[string, Step[], "end" | "left", boolean?]>([
    ["follows a list that grows", [(c) => c.layout(3000), (c) => c.told(), (c) => c.layout(5000)], "end"],
    [
      "keeps the end when a block drawn in is shorter than what stood in for it, its move told a frame late after the list grew again",
      [(c) => c.layout(3000), (c) => c.told(), (c) => c.layout(2600), (c) => c.layout(4000), (c) => c.told()],
      "end",
    ],
    [
      "keeps the end when the list got shorter, then taller again, and the move is told before the size observers are",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.layout(2200, { observed: false }),
        (c) => c.layout(3500, { observed: false }),
        (c) => c.told(),
        (c) => c.layout(4000),
      ],
      "end",
    ],
    [
      "keeps the end through a list that grows and shrinks, frame after frame",
      [2000, 1700, 2600, 2100, 3300, 3000, 4000].flatMap((height): Step[] => [
        (c) => c.layout(height),
        (c) => c.told(),
      ]),
      "end",
    ],
    [
      "stays where the user scrolled up to as the list grows",
      [(c) => c.layout(3000), (c) => c.told(), (c) => c.userScroll(1200), (c) => c.told(), (c) => c.layout(5000)],
      "left",
    ],
    [
      "follows again once the user is back at the end",
      [
        (c) => c.userScroll(100),
        (c) => c.told(),
        (c) => c.layout(3000),
        (c) => c.userScroll(c.end),
        (c) => c.told(),
        (c) => c.layout(5000),
      ],
      "end",
    ],
    [
      "keeps the end when something but the user moves the canvas up while blocks are drawn in",
      [(c) => c.layout(3000), (c) => c.told(), (c) => c.scroll(1200), (c) => c.told(), (c) => c.layout(5000)],
      "end",
    ],
    [
      "lets go of the end when the page brings something above into view and nothing is drawn in",
      [(c) => c.layout(3000), (c) => c.told(), (c) => c.scroll(1200), (c) => c.told(), (c) => c.layout(5000)],
      "left",
      false,
    ],
    [
      "stays where the user turned the wheel to when the list grows before the move is told",
      [(c) => c.layout(3000), (c) => c.told(), (c) => c.userScroll(1200), (c) => c.layout(5000), (c) => c.told()],
      "left",
    ],
    [
      "stays where the user dragged the scroll bar to when the list grows before the move is told",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.press(),
        (c) => c.scroll(1200),
        (c) => c.layout(5000),
        (c) => c.release(),
        (c) => c.told(),
        (c) => c.layout(6000),
      ],
      "left",
    ],
    [
      "stays at the top the user jumped to with the scroll bar when the list is drawn again before the move is told",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.press(),
        (c) => c.scroll(0),
        (c) => c.release(),
        (c) => c.commit(),
        (c) => c.layout(5000),
        (c) => c.told(),
        (c) => c.commit(),
      ],
      "left",
    ],
    [
      "keeps the end when a press elsewhere in the page comes before the layout moves the canvas up",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.press("page"),
        (c) => c.scroll(1200),
        (c) => c.told(),
        (c) => c.release(),
        (c) => c.layout(5000),
      ],
      "end",
    ],
    [
      "keeps the end when a key that scrolls is pressed outside the canvas before the layout moves it up",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.keyOutside(),
        (c) => c.scroll(1200),
        (c) => c.told(),
        (c) => c.layout(5000),
      ],
      "end",
    ],
    [
      "keeps the end when the list got shorter, then taller again, and is resized before the move is told",
      [
        (c) => c.layout(3000),
        (c) => c.told(),
        (c) => c.layout(2200, { observed: false }),
        (c) => c.layout(3500),
        (c) => c.told(),
        (c) => c.layout(4000),
      ],
      "end",
      false,
    ],
    [
      "lets go of the end when a row takes the focus (the reply locator brings it into view)",
      [(c) => act(() => c.element.querySelector<HTMLElement>("article")!.focus()), (c) => c.layout(5000)],
      "left",
    ],
  ])("%s", (_name, steps, expected, filling = true) => {
    const view = mount(filling);
    for (const step of steps) step(view);
    if (expected === "end") expect(view.top).toBe(view.end);
    else expect(view.top).toBeLessThan(view.end);
    // While it follows, the canvas's own scrolls are instant: a smooth one would aim at an end left behind.
    expect(view.element.style.scrollBehavior).toBe(expected === "end" ? "auto" : "");
  });
});
