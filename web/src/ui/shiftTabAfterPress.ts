const TEXT_ENTRY = "input, textarea, select, [contenteditable]";

/**
 * WebKitGTK starts the next Shift+Tab from the node a pointer press landed on. A press on a button's text
 * leaves the button focused with its text as that start, and going back from the text finds the button
 * itself: the focus stays where it is, press after press. Giving the pressed control the focus again just
 * before such a Shift+Tab moves the start back to the control, and the engine's own order takes over from
 * there. Tab forward, presses outside the focused control and keys a page handler took are left alone.
 * Answers the function that removes the repair.
 */
export function repairShiftTabAfterPress(target: Window): () => void {
  let pressed: Element | null = null;
  const press = (event: PointerEvent) => {
    pressed = event.target instanceof Element ? event.target : null;
  };
  const key = (event: KeyboardEvent) => {
    // The engine names Shift+Tab "Unidentified" when nothing reported it as Tab (synthesised keys): the key's code holds.
    if (event.key !== "Tab" && event.code !== "Tab") return;
    const from = pressed;
    pressed = null; // any Tab moves the engine's start to where the focus goes
    if (!event.shiftKey || event.defaultPrevented || from === null) return;
    const active = target.document.activeElement;
    // Text fields are pressed in their own inner editor, which the engine handles.
    if (!(active instanceof HTMLElement) || !active.contains(from) || active.matches(TEXT_ENTRY)) return;
    active.blur();
    active.focus({ preventScroll: true });
  };
  target.addEventListener("pointerdown", press, true);
  // Bubbling, so that a dialog's own Tab handling comes first; the engine moves the focus after every listener.
  target.addEventListener("keydown", key);
  return () => {
    target.removeEventListener("pointerdown", press, true);
    target.removeEventListener("keydown", key);
  };
}
