import { render } from "@testing-library/react";
import { useRef } from "react";
import { describe, expect, it } from "vitest";

import { useComposerHandover } from "./useComposerHandover";

/** A composer made anew per conversation, as the chat workspace keys it; `shown` is its draft in place. */
function Composer({ conversationId, value, shown }: { conversationId: number | null; value: string; shown: boolean }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  useComposerHandover(ref, conversationId, shown);
  return <textarea key={conversationId ?? "new"} ref={ref} value={value} onChange={() => {}} />;
}

const area = () => document.querySelector("textarea")!;

describe("useComposerHandover", () => {
  it.each<[string, { focused: boolean; value: string }, { focused: boolean; selection?: [number, number] }]>([
    [
      "keeps the focus and the selection in a composer that holds the same text",
      { focused: true, value: "问题文本" },
      { focused: true, selection: [1, 3] },
    ],
    ["keeps the focus in a composer that holds another text", { focused: true, value: "" }, { focused: true }],
    [
      "leaves the focus alone when the composer did not have it",
      { focused: false, value: "问题文本" },
      { focused: false },
    ],
  ])("%s", (_name, next, expected) => {
    const view = render(<Composer conversationId={5} value="问题文本" shown />);
    if (next.focused) {
      area().focus();
      area().setSelectionRange(1, 3);
    }
    const before = area();
    // The new conversation shows first with the draft of the one before, then with its own.
    view.rerender(<Composer conversationId={8} value="问题文本" shown={false} />);
    expect(area()).not.toBe(before);
    view.rerender(<Composer conversationId={8} value={next.value} shown />);
    expect(document.activeElement === area()).toBe(expected.focused);
    if (expected.selection) expect([area().selectionStart, area().selectionEnd]).toEqual(expected.selection);
    view.unmount();
  });
});
