import "./updates.css";

import { useUpdater, useUpdateSnapshot } from "./updateContext";
import { requiredPolicy } from "./updateSnapshot";

export interface UpdateNoticeProps {
  /** Opens the settings centre at its application section; answers whether it did. */
  onOpen: () => boolean;
}

/** The floating notice of the signed-in frame. */
export function UpdateNotice({ onOpen }: UpdateNoticeProps) {
  const controller = useUpdater();
  const snapshot = useUpdateSnapshot();
  if (!snapshot.enabled) return null;

  const required = requiredPolicy(snapshot);
  if (required) {
    return (
      <div className="desktop-update-notice" role="alert">
        <strong>{`需要更新至 ${required.minimum_version ?? ""} 或更高版本`}</strong>
        <p>{required.reason}</p>
        <button type="button" className="desktop-update-primary" onClick={() => onOpen()}>
          前往更新
        </button>
      </div>
    );
  }

  if (!snapshot.notice) return null;
  const heading =
    snapshot.issue !== null
      ? "更新暂未完成"
      : snapshot.phase === "ready"
        ? `新版本 ${snapshot.version ?? ""} 已下载`
        : `发现新版本 ${snapshot.version ?? ""}`;
  return (
    <div className="desktop-update-notice" role="status" aria-label="应用更新">
      <span className="desktop-update-mark" aria-hidden="true">
        ↑
      </span>
      <strong className="desktop-update-notice-heading">{heading}</strong>
      <button
        type="button"
        className="desktop-update-primary"
        onClick={() => {
          if (onOpen()) controller?.postpone();
        }}
      >
        查看更新
      </button>
      <button type="button" className="desktop-update-later" onClick={() => controller?.postpone()}>
        稍后
      </button>
    </div>
  );
}
