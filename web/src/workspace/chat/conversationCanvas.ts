/** The scrolling canvas a conversation's message list sits in. */
export function canvasOf(element: HTMLElement): HTMLElement | null {
  return element.closest<HTMLElement>(".tsw-conversation-canvas");
}
