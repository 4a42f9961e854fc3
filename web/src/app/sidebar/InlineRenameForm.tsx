import { useState, type FormEvent } from "react";

export interface InlineRenameFormProps {
  initialTitle: string;
  onSave: (title: string) => void;
  onCancel: () => void;
}

/** The row's inline rename: a focused field, "✓" to save, "×" to close. */
export function InlineRenameForm({ initialTitle, onSave, onCancel }: InlineRenameFormProps) {
  const [title, setTitle] = useState(initialTitle);
  function submit(event: FormEvent) {
    event.preventDefault();
    onSave(title);
  }
  return (
    <form className="inline-edit" data-onboarding-blocker="true" onSubmit={submit}>
      <input aria-label="对话名称" value={title} onChange={(event) => setTitle(event.target.value)} autoFocus />
      <button type="submit" aria-label="保存名称">
        ✓
      </button>
      <button type="button" aria-label="取消重命名" onClick={onCancel}>
        ×
      </button>
    </form>
  );
}
