// Locating a reply or its files: one short highlight for the current conversation.
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";

export const HIGHLIGHT_MS = 3000;

export interface ReplyLocatorOptions {
  conversationId: number | null;
  shelfOpen: boolean;
  canvas: RefObject<HTMLElement | null>;
  onOpenShelf(): void;
  onCloseShelf(): void;
}

export interface ReplyLocator {
  fileGroupFocus: number | null;
  highlightedMessageId: number | null;
  viewFiles(messageId: number): void;
  viewReply(messageId: number): void;
}

interface Highlight {
  conversationId: number;
  messageId: number;
  kind: "files" | "reply";
}

export function useReplyLocator({ conversationId, shelfOpen, canvas, onOpenShelf, onCloseShelf }: ReplyLocatorOptions): ReplyLocator {
  const [highlight, setHighlight] = useState<Highlight | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const place = useCallback((next: Highlight) => {
    if (timer.current !== null) clearTimeout(timer.current);
    setHighlight(next);
    // Only this highlight's own timer may clear it: an older one was cleared above.
    timer.current = setTimeout(() => {
      timer.current = null;
      setHighlight((current) => (current === next ? null : current));
    }, HIGHLIGHT_MS);
  }, []);

  useEffect(() => {
    setHighlight(null);
  }, [conversationId]);

  useEffect(() => {
    if (!shelfOpen) setHighlight((current) => (current?.kind === "files" ? null : current));
  }, [shelfOpen]);

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const viewFiles = useCallback(
    (messageId: number) => {
      if (conversationId === null) return;
      onOpenShelf();
      place({ conversationId, messageId, kind: "files" });
    },
    [conversationId, onOpenShelf, place],
  );

  const viewReply = useCallback(
    (messageId: number) => {
      if (conversationId === null) return;
      onCloseShelf();
      place({ conversationId, messageId, kind: "reply" });
      const target = canvas.current?.querySelector<HTMLElement>(`[data-message-id="${CSS.escape(String(messageId))}"]`);
      if (target) {
        target.focus({ preventScroll: true });
        target.scrollIntoView({ block: "center" });
      }
    },
    [canvas, conversationId, onCloseShelf, place],
  );

  const counts = highlight !== null && highlight.conversationId === conversationId;
  return {
    fileGroupFocus: counts && highlight.kind === "files" && shelfOpen ? highlight.messageId : null,
    highlightedMessageId: counts && highlight.kind === "reply" ? highlight.messageId : null,
    viewFiles,
    viewReply,
  };
}
