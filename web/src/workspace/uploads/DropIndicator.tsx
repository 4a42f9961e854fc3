import "./uploads.css";

export function DropIndicator({ active, text, blocked }: { active: boolean; text: string; blocked: boolean }) {
  if (!active) return null;
  return (
    <div className="tsw-drop-indicator" role="status" data-blocked={blocked ? "true" : undefined}>
      <strong>{text}</strong>
      {!blocked && <span>立即加入附件列表，上传中可继续添加</span>}
    </div>
  );
}
