import { render } from "@testing-library/react";

import { RUN_CLASS, WholeMarkdown } from "../ui/markdown/AgentMarkdown";

/** The markup a parse of the whole text draws. */
export function wholeRender(text: string): string {
  const { container, unmount } = render(<WholeMarkdown content={text} />);
  const html = container.innerHTML;
  unmount();
  return html;
}

/** The markup drawn in `container`, without the boxes that hold runs of blocks (a whole parse draws none). */
export function drawnMarkup(container: HTMLElement): string {
  const copy = container.cloneNode(true) as HTMLElement;
  for (const run of copy.querySelectorAll(`.${RUN_CLASS}`)) run.replaceWith(...run.childNodes);
  return copy.innerHTML;
}
