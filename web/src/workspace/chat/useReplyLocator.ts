import { useCallback, useEffect, useState, type RefObject } from "react";

const HIGHLIGHT_MS = 3000;

interface Highlight {
  conversationId: number;
  messageId: number;
  kind: "files" | "reply";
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
      const row = canvas.current?.querySelector<HTMLElement>(`[data-message-id="${messageId}"]`);
      row?.focus({ preventScroll: true });
      row?.scrollIntoView?.({ block: "center" });
    },
    [conversationId, onCloseShelf, canvas],
  );

  return {
    fileGroupFocus: current?.kind === "files" && shelfOpen ? current.messageId : null,
    highlightedMessageId: current?.kind === "reply" ? current.messageId : null,
    viewFiles,
    viewReply,
  };
}
