import { useEffect, useRef, type KeyboardEvent } from "react";

import { focusIsFree } from "../../ui/focusIsFree";

export interface InlineDeleteConfirmationProps {
  onConfirm: () => void;
  onCancel: () => void;
}

/**
 * The row's delete confirmation. It stands in the place of the row's "×", so it takes the focus ("取消", the
 * safe answer), Escape cancels it, and a row that comes back gives the focus to its "×" again.
 */
export function InlineDeleteConfirmation({ onConfirm, onCancel }: InlineDeleteConfirmationProps) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const row = box.current?.closest("li");
    return () => {
      if (!row?.isConnected || !focusIsFree()) return;
      // The row's actions show while something in the row has the focus: its first button, then its "×".
      row.querySelector<HTMLElement>("button")?.focus({ preventScroll: true });
      row.querySelector<HTMLElement>('button[aria-label="删除对话"]')?.focus({ preventScroll: true });
    };
  }, []);

  function onKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    if (event.key !== "Escape" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onCancel();
  }

  return (
    <div ref={box} className="inline-confirm" data-onboarding-blocker="true" onKeyDown={onKeyDown}>
      <p>确认删除？若已生成论文，将同时删除论文、Word 和研究材料。</p>
      <div className="inline-confirm-actions">
        <button type="button" onClick={onCancel} autoFocus>
          取消
        </button>
        <button type="button" className="inline-confirm-delete" onClick={onConfirm}>
          删除
        </button>
      </div>
    </div>
  );
}
