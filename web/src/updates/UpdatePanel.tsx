import "./updates.css";

import { wordTransportFailure } from "../lib/transportFailure";
import { useUpdater, useUpdateSnapshot } from "./updateContext";
import { downloadPercent, requiredPolicy, type UpdateSnapshot } from "./updateSnapshot";

function checkDisabled({ enabled, phase }: UpdateSnapshot): boolean {
  return !enabled || phase === "checking" || phase === "downloading" || phase === "installing" || phase === "ready";
}

function DownloadProgress({ snapshot }: { snapshot: UpdateSnapshot }) {
  const percent = downloadPercent(snapshot);
  return (
    <div className="desktop-update-progress">
      {percent === null ? (
        <progress max={100} aria-label="更新下载进度" />
      ) : (
        <progress max={100} value={percent} aria-label="更新下载进度" />
      )}
      <p>{percent === null ? "正在下载并校验…" : `正在下载并校验 ${percent}%`}</p>
    </div>
  );
}

/** The application section's update panel. */
export function UpdatePanel() {
  const controller = useUpdater();
  const snapshot = useUpdateSnapshot();
  const required = requiredPolicy(snapshot);
  const ready = snapshot.phase === "ready";
  const blocked = snapshot.blockers.length > 0;
  const notes = snapshot.notes.trim();

  return (
    <section className="desktop-update-panel" aria-labelledby="desktop-update-panel-heading">
      <header className="desktop-update-header">
        <div>
          <h2 id="desktop-update-panel-heading">应用更新</h2>
          <p className="desktop-update-current">当前版本 {snapshot.currentVersion ?? "读取中…"}</p>
        </div>
        <button
          type="button"
          className="secondary-button"
          disabled={checkDisabled(snapshot)}
          onClick={() => void controller?.check()}
        >
          {snapshot.phase === "checking" ? "正在检查…" : "检查更新"}
        </button>
      </header>

      {!snapshot.enabled ? <p className="desktop-update-hint">当前开发环境不安装正式更新。</p> : null}
      {snapshot.phase === "current" ? <p className="desktop-update-hint">已是最新版本。</p> : null}
      {required ? (
        <p className="desktop-update-required" role="alert">
          {`${required.reason} 新任务暂停提交，已有结果、文件和取消操作仍可使用。`}
        </p>
      ) : null}
      {snapshot.policyIssue ? (
        <p className="desktop-update-error" role="alert">
          {snapshot.policyIssue}
        </p>
      ) : null}
      {snapshot.issue ? (
        <p className="desktop-update-error" role="alert">
          {wordTransportFailure(snapshot.issue)}
        </p>
      ) : null}

      {snapshot.version !== null ? (
        <div className="desktop-update-release">
          <div className="desktop-update-release-heading">
            <h3>{`Tessary Desktop ${snapshot.version}`}</h3>
            <span className="desktop-update-tag">{ready ? "待安装" : "新版本"}</span>
          </div>
          <div className="desktop-update-notes">{notes === "" ? "此版本未提供更新说明。" : notes}</div>
        </div>
      ) : null}

      {snapshot.phase === "downloading" ? <DownloadProgress snapshot={snapshot} /> : null}

      {ready ? (
        <>
          <p className="desktop-update-hint">
            更新包已下载并校验。安装会关闭并重新打开
            Tessary；未发送的文字和已上传附件将在重启后恢复，未上传成功的附件需重新添加。
          </p>
          {blocked ? (
            <div className="desktop-update-deferred" role="status">
              <strong>安装已延期</strong>
              <p>请先完成以下操作，再安装更新：</p>
              <ul>
                {snapshot.blockers.map((text) => (
                  <li key={text}>{text}</li>
                ))}
              </ul>
            </div>
          ) : null}
        </>
      ) : null}

      {snapshot.phase === "available" || ready ? (
        <div className="desktop-update-actions">
          {snapshot.phase === "available" ? (
            <button type="button" className="desktop-update-primary" onClick={() => void controller?.download()}>
              下载更新
            </button>
          ) : (
            <button
              type="button"
              className="desktop-update-primary"
              disabled={blocked}
              onClick={() => void controller?.install()}
            >
              安装并重启应用
            </button>
          )}
        </div>
      ) : null}

      <p className="desktop-update-footer">
        更新保留登录凭据、设置与本地文件；登录仍需在有效期内。已提交的云端任务继续运行。
      </p>
    </section>
  );
}
