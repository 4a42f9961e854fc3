/** The parts of a key press (React's or the browser's) the composer's key rules read. */
export interface ComposerKeyPress {
  key: string;
  shiftKey: boolean;
  keyCode?: number;
  isComposing?: boolean;
  nativeEvent?: { isComposing?: boolean; keyCode?: number };
}

/**
 * Whether the input method is composing. WebKit delivers the Enter that commits a composition after
 * `compositionend`, with the flag already false but key code 229, so that code counts as composing too.
 */
export function isComposingKey(event: ComposerKeyPress): boolean {
  const native = event.nativeEvent ?? event;
  return native.isComposing === true || event.isComposing === true || native.keyCode === 229 || event.keyCode === 229;
}

/** Enter without Shift, outside a composition, sends. */
export function isSendKey(event: ComposerKeyPress): boolean {
  return event.key === "Enter" && !event.shiftKey && !isComposingKey(event);
}
