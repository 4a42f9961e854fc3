export interface InlineDeleteConfirmationProps {
  onConfirm: () => void;
  onCancel: () => void;
}

export function InlineDeleteConfirmation({ onConfirm, onCancel }: InlineDeleteConfirmationProps) {
  return (
    <div className="inline-confirm" data-onboarding-blocker="true">
      <p>确认删除？若已生成论文，将同时删除论文、Word 和研究材料。</p>
      <div className="inline-confirm-actions">
        <button type="button" onClick={onCancel}>
          取消
        </button>
        <button type="button" className="inline-confirm-delete" onClick={onConfirm}>
          删除
        </button>
      </div>
    </div>
  );
}
