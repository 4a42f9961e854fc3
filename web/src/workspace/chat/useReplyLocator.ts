import { useCallback, useEffect, useLayoutEffect, useState, type RefObject } from "react";

const HIGHLIGHT_MS = 3000;

interface Highlight {
  conversationId: number;
  messageId: number;
  kind: "files" | "reply";
}

/** The row of a located reply, once drawn: a long list draws it only after it is asked for. */
function rowOf(canvas: HTMLElement | null, messageId: number): HTMLElement | null {
  return canvas?.querySelector<HTMLElement>(`article[data-message-id="${messageId}"]`) ?? null;
}

export interface ReplyLocatorOptions {
  conversationId: number | null;
  shelfOpen: boolean;
  canvas: RefObject<HTMLElement>;
  onOpenShelf: () => void;
  onCloseShelf: () => void;
}

/** Leads from a reply to its files on the shelf and back, highlighting the target for three seconds. */
export function useReplyLocator({ conversationId, shelfOpen, canvas, onOpenShelf, onCloseShelf }: ReplyLocatorOptions) {
  const [highlight, setHighlight] = useState<Highlight | null>(null);

  useEffect(() => {
    if (!highlight) return;
    const timer = window.setTimeout(() => setHighlight(null), HIGHLIGHT_MS);
    return () => window.clearTimeout(timer);
  }, [highlight]);

  const current = highlight && highlight.conversationId === conversationId ? highlight : null;
  useEffect(() => {
    if (current?.kind === "files" && !shelfOpen) setHighlight(null);
  }, [current, shelfOpen]);

  const viewFiles = useCallback(
    (messageId: number) => {
      if (conversationId === null) return;
      onOpenShelf();
      setHighlight({ conversationId, messageId, kind: "files" });
    },
    [conversationId, onOpenShelf],
  );

  const viewReply = useCallback(
    (messageId: number) => {
      if (conversationId === null) return;
      onCloseShelf();
      setHighlight({ conversationId, messageId, kind: "reply" });
    },
    [conversationId, onCloseShelf],
  );

  // Runs after the list drew the located row (the list is a child: its layout effects run first).
  useLayoutEffect(() => {
    if (highlight?.kind !== "reply") return;
    const row = rowOf(canvas.current, highlight.messageId);
    const box = canvas.current;
    if (!row || !box) return;
    row.focus({ preventScroll: true });
    // At once, not smoothly: in a long list the rows drawn in along the way keep the row the user reads
    // in place, which would stop a smooth scroll thousands of pixels short.
    const behaviour = box.style.scrollBehavior;
    box.style.scrollBehavior = "auto";
    row.scrollIntoView?.({ block: "center" });
    box.style.scrollBehavior = behaviour;
  }, [highlight, canvas]);

  return {
    fileGroupFocus: current?.kind === "files" && shelfOpen ? current.messageId : null,
    highlightedMessageId: current?.kind === "reply" ? current.messageId : null,
    viewFiles,
    viewReply,
  };
}
