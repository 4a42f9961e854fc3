import { useLayoutEffect, useRef, type RefObject } from "react";

import { focusIsFree } from "../../ui/focusIsFree";

interface Caret {
  value: string;
  start: number;
  end: number;
  direction: "forward" | "backward" | "none";
}

/**
 * The composer is made anew for each conversation. When the user was typing in it as the conversation
 * changed (one created while they typed), the new composer takes the focus once it shows the new
 * conversation's draft, with the caret or selection where it was when it holds the same text (the draft
 * carried over), so typing goes on where it was.
 */
export function useComposerHandover(
  composer: RefObject<HTMLTextAreaElement>,
  conversationId: number | null,
  draftShown: boolean,
) {
  const shownFor = useRef(conversationId);
  const handed = useRef<Caret | null>(null);
  // Read while the composer of the conversation before is still the one in the page.
  if (shownFor.current !== conversationId) {
    shownFor.current = conversationId;
    const area = composer.current;
    handed.current =
      area && document.activeElement === area
        ? {
            value: area.value,
            start: area.selectionStart,
            end: area.selectionEnd,
            direction: area.selectionDirection ?? "none",
          }
        : null;
  }
  useLayoutEffect(() => {
    const caret = handed.current;
    if (!caret || !draftShown) return;
    handed.current = null;
    const area = composer.current;
    if (!area || area.disabled || !focusIsFree()) return;
    area.focus();
    if (area.value === caret.value) area.setSelectionRange(caret.start, caret.end, caret.direction);
  });
}
