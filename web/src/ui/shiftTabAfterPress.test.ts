// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import { repairShiftTabAfterPress } from "./shiftTabAfterPress";

function page() {
  document.body.innerHTML = `
    <button id="before">前</button>
    <button id="pressed"><strong>积分与使用</strong></button>
    <textarea id="field"></textarea>
    <div id="dialog"><button id="inside">关闭</button></div>`;
  const byId = (id: string) => document.getElementById(id)!;
  const refocused: string[] = [];
  document.addEventListener("focusin", (event) => refocused.push((event.target as HTMLElement).id));
  return { byId, refocused };
}

function press(target: Element) {
  target.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
}

function key(init: KeyboardEventInit, prevent = false) {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  if (prevent) event.preventDefault();
  document.activeElement!.dispatchEvent(event);
}

describe("repairShiftTabAfterPress", () => {
  let remove = () => {};
  afterEach(() => remove());

  it.each([
    {
      name: "a Shift+Tab after a press on the focused button's text",
      at: "pressed",
      on: "strong",
      init: {},
      again: true,
    },
    { name: "the engine's unnamed Shift+Tab", at: "pressed", on: "strong", init: { key: "Unidentified" }, again: true },
    { name: "a Tab forward", at: "pressed", on: "strong", init: { shiftKey: false }, again: false },
    { name: "a press outside the focused control", at: "pressed", on: "#before", init: {}, again: false },
    { name: "a key a dialog took", at: "pressed", on: "strong", init: {}, prevent: true, again: false },
    { name: "a text field", at: "field", on: "#field", init: {}, again: false },
  ])("$name: focuses the control again first: $again", ({ at, on, init, prevent, again }) => {
    const { byId, refocused } = page();
    remove = repairShiftTabAfterPress(window);
    byId(at).focus();
    press(document.querySelector(on)!);
    refocused.length = 0;
    key({ key: "Tab", code: "Tab", shiftKey: true, ...init }, prevent);
    expect(refocused).toEqual(again ? [at] : []);
    expect(document.activeElement).toBe(byId(at));
  });

  it("repairs once per press: a second Shift+Tab without a press is the engine's alone", () => {
    const { byId, refocused } = page();
    remove = repairShiftTabAfterPress(window);
    byId("pressed").focus();
    press(byId("pressed").firstElementChild!);
    key({ key: "Tab", code: "Tab", shiftKey: true });
    refocused.length = 0;
    key({ key: "Tab", code: "Tab", shiftKey: true });
    expect(refocused).toEqual([]);
  });
});
