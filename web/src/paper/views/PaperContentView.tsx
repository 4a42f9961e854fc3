import "../paper.css";
import { useEffect, useId, useMemo, useRef, useState, type CSSProperties } from "react";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";
import { AgentMarkdown } from "../../ui/markdown/AgentMarkdown";
import { ModalDialog } from "../../ui/ModalDialog";
import { buildPaperContentModel, paperWordFileName, type PaperContentModel } from "../contentModel";
import type { PaperRuntime } from "../paperRuntime";
import type { PaperArtifact, PaperProject } from "../paperTypes";
import { ACTIVE_COMMAND_PHASES, isActiveJobStatus } from "../progressRules";
import { usePaperReaderFiles } from "./paperReaderFiles";
import { usePaperSnapshot } from "./usePaperSnapshot";
import "../../ui/quietButton.css";

export interface PaperContentViewProps {
  runtime: Pick<PaperRuntime, "subscribe" | "getSnapshot" | "listContentVersions" | "exportContent">;
  project: PaperProject;
  latestArtifact: PaperArtifact;
  onClose: () => void;
  onBackToChapters: () => void;
  sourcePanelOpen: boolean;
  sourcePanelWidth: number;
  onSourcePanelOpenChange: (open: boolean) => void;
}

function failureText(error: unknown): string {
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return String(error);
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === "string" ? error : "";
}

export function PaperContentView({
  runtime,
  project,
  latestArtifact,
  onClose,
  onBackToChapters,
  sourcePanelOpen,
  sourcePanelWidth,
  onSourcePanelOpenChange,
}: PaperContentViewProps) {
  const files = usePaperReaderFiles();
  const updater = useUpdater();
  const snapshot = usePaperSnapshot(runtime);
  const [versions, setVersions] = useState<PaperArtifact[]>([latestArtifact]);
  const [shownId, setShownId] = useState(latestArtifact.artifact_id);
  const [chosen, setChosen] = useState<number | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [exporting, setExporting] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [savedPath, setSavedPath] = useState<string | null>(null);
  const exportKeys = useRef(new Map<string, string>());
  const chosenButton = useRef<HTMLButtonElement | null>(null);
  const exportButton = useRef<HTMLButtonElement>(null);
  const closeSourceButton = useRef<HTMLButtonElement>(null);
  const reportOpen = useRef(onSourcePanelOpenChange);
  reportOpen.current = onSourcePanelOpenChange;
  const dialogTitleId = useId();
  const sourceTitleId = useId();

  const projectId = project.project_id;
  const latestId = latestArtifact.artifact_id;
  useEffect(() => {
    reportOpen.current(false);
    setVersions([latestArtifact]);
    setShownId(latestArtifact.artifact_id);
    setChosen(null);
    setError(null);
    let current = true;
    runtime.listContentVersions(projectId).then(
      (list) => {
        if (current) setVersions(list);
      },
      (failure: unknown) => {
        if (current) setError(failureText(failure));
      },
    );
    return () => {
      current = false;
      reportOpen.current(false);
    };
    // The latest version's identity is what matters; a re-read of the same version keeps the view.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [runtime, projectId, latestId]);

  const shown = versions.find((version) => version.artifact_id === shownId);
  const built = useMemo((): { model: PaperContentModel | null; refusal: string | null } => {
    if (!shown) return { model: null, refusal: null };
    try {
      return { model: buildPaperContentModel(shown, files.normalizeSourceUrl), refusal: null };
    } catch (failure) {
      return { model: null, refusal: messageOf(failure) };
    }
  }, [shown, files]);
  const model = built.model;

  const job = snapshot.workspace?.latest_auto_draft_job;
  const phase = snapshot.workspace?.active_paper_command_phase;
  const generating =
    (job !== null && job !== undefined && job.operation_type !== "draft_sections" && isActiveJobStatus(job.status)) ||
    (typeof phase === "string" && ACTIVE_COMMAND_PHASES.has(phase));
  const report = (
    shown?.artifact as
      { reference_report?: { processing?: { status?: unknown }; unresolved_references?: unknown } } | undefined
  )?.reference_report;
  const processing = report?.processing?.status;
  const unresolved = Array.isArray(report?.unresolved_references) ? report.unresolved_references.length : 0;
  const isLatest = shown?.artifact_id === latestId;
  const showHint = processing === "pending" || processing === "failed" || unresolved > 0 || (isLatest && generating);
  const hint = isLatest && generating ? "正在根据已保存章节生成论文。" : "部分来源尚未纳入正文，可在对话中继续处理。";

  const reference = chosen !== null ? (model?.references.find((item) => item.number === chosen) ?? null) : null;
  const sourceShown = sourcePanelOpen && reference !== null;

  useEffect(() => {
    if (sourceShown) closeSourceButton.current?.focus({ preventScroll: true });
  }, [sourceShown]);

  const choose = (number: number, button: HTMLButtonElement) => {
    chosenButton.current = button;
    setChosen(number);
    onSourcePanelOpenChange(true);
  };

  const closeSource = () => {
    onSourcePanelOpenChange(false);
    chosenButton.current?.focus();
  };

  const showVersion = (artifactId: string) => {
    setShownId(artifactId);
    setChosen(null);
    setConfirming(false);
    onSourcePanelOpenChange(false);
  };

  const closeConfirmation = () => setConfirming(false);

  const startExport = async () => {
    if (exporting || !shown) return;
    setExporting(true);
    setError(null);
    setSavedPath(null);
    let release: (() => void) | undefined;
    try {
      release = updater?.beginLocalOperation(UPDATE_BLOCKER_TEXTS.paperExportSaving);
      let key = exportKeys.current.get(shown.artifact_id);
      if (!key) {
        key = crypto.randomUUID();
        exportKeys.current.set(shown.artifact_id, key);
      }
      const file = await runtime.exportContent(project, shown, key);
      const result = await files.savePaperWordDocument(file, paperWordFileName(project.topic, shown.version_number));
      if (result.status === "saved") setSavedPath(result.path);
    } catch (failure) {
      setError(`导出未完成，正文已保留。${messageOf(failure)}`);
    } finally {
      setExporting(false);
      release?.();
    }
  };

  const layoutStyle = { "--paper-source-width": `${sourcePanelWidth}px` } as CSSProperties;
  const SourceLink = files.PaperSourceLink;

  return (
    <div className="paper-reading-layout" data-source-open={sourceShown ? "true" : undefined} style={layoutStyle}>
      <section className="paper-content-panel" aria-label="论文内容">
        <header className="paper-content-header">
          <div>
            <small>论文内容</small>
            <h2>{project.topic}</h2>
          </div>
          <button type="button" className="paper-icon-button" aria-label="关闭论文内容" onClick={onClose}>
            ×
          </button>
        </header>
        <div className="paper-content-toolbar">
          <button type="button" className="quiet-button" onClick={onBackToChapters}>
            返回论文章节
          </button>
          <select
            className="quiet-button"
            aria-label="内容版本"
            value={shownId}
            onChange={(event) => showVersion(event.target.value)}
          >
            {versions.map((version) => (
              <option key={version.artifact_id} value={version.artifact_id}>
                v{version.version_number} · {version.artifact_id === latestId ? "当前版本" : "历史版本"}
              </option>
            ))}
          </select>
          <button
            type="button"
            className="quiet-button"
            ref={exportButton}
            disabled={exporting || !model}
            onClick={() => setConfirming(true)}
          >
            {exporting ? "正在导出…" : "导出 Word"}
          </button>
        </div>
        {(error ?? built.refusal) && (
          <p className="paper-content-error" role="alert">
            {error ?? built.refusal}
          </p>
        )}
        {shown?.reference_report_status === "unavailable" && (
          <p className="paper-outline-hint">文献处理记录暂不可用，正文和已关联引用仍可查看。</p>
        )}
        {savedPath !== null && (
          <div className="paper-export-success" role="status">
            <strong>Word 已保存</strong>
            <span>
              保存位置：<span className="paper-export-success-path">{savedPath}</span>
            </span>
            <button
              type="button"
              className="paper-icon-button"
              aria-label="关闭保存提示"
              onClick={() => {
                setSavedPath(null);
                exportButton.current?.focus();
              }}
            >
              ×
            </button>
          </div>
        )}
        {model && (
          <div className="paper-content-scroll">
            {showHint && <p className="paper-outline-hint">{hint}</p>}
            <nav aria-label="论文大纲" className="paper-content-outline">
              {model.sections.map((section) => (
                <a
                  key={section.key}
                  href={`#paper-section-${section.key}`}
                  onClick={(event) => {
                    // Scroll the reader only: the page's address stays as it is.
                    event.preventDefault();
                    document.getElementById(`paper-section-${section.key}`)?.scrollIntoView?.({ block: "start" });
                  }}
                >
                  {section.title}
                </a>
              ))}
            </nav>
            {model.sections.map((section) => (
              <section key={section.key} id={`paper-section-${section.key}`} className="paper-content-section">
                <h3>{section.title}</h3>
                {section.blocks.length === 0 && <p className="paper-outline-hint">本版本尚未撰写此章</p>}
                {section.blocks.map((block, index) => (
                  <div
                    key={index}
                    id={`paper-block-${section.key}-${index}`}
                    className="paper-content-block"
                    tabIndex={-1}
                  >
                    {section.blocks.length > 1 && block.title !== "" && <h4>{block.title}</h4>}
                    <AgentMarkdown content={block.content} />
                    {block.numbers.length > 0 && (
                      <div className="paper-content-citations">
                        {block.numbers.map((number, i) => (
                          <button
                            key={`${number}-${i}`}
                            type="button"
                            aria-label={`查看来源 ${number}`}
                            aria-pressed={chosen === number}
                            onClick={(event) => choose(number, event.currentTarget)}
                          >
                            [{number}]
                          </button>
                        ))}
                      </div>
                    )}
                  </div>
                ))}
              </section>
            ))}
            <section className="paper-reference-list" aria-label="参考文献">
              <h3>参考文献</h3>
              <p className="paper-outline-hint">按已保存资料编排，核验情况可在来源详情中查看。</p>
              {model.references.length === 0 && <p className="paper-outline-hint">暂无已关联的参考文献。</p>}
              {model.references.map((item) => (
                <div key={item.number}>
                  <button
                    type="button"
                    aria-pressed={chosen === item.number}
                    onClick={(event) => choose(item.number, event.currentTarget)}
                  >
                    [{item.number}] {item.formatted}
                  </button>
                  {item.formatNotice && <p className="paper-reference-notice">{item.formatNotice}</p>}
                </div>
              ))}
            </section>
          </div>
        )}
      </section>
      {sourceShown && reference && (
        <aside
          className="paper-source-detail"
          aria-labelledby={sourceTitleId}
          onKeyDown={(event) => {
            if (event.key !== "Escape") return;
            event.stopPropagation();
            closeSource();
          }}
        >
          <header className="paper-source-header">
            <div>
              <small>参考文献</small>
              <h3 id={sourceTitleId}>来源详情</h3>
            </div>
            <button
              type="button"
              ref={closeSourceButton}
              className="paper-icon-button"
              aria-label="关闭来源详情"
              onClick={closeSource}
            >
              ×
            </button>
          </header>
          <div className="paper-source-scroll">
            <span className="paper-source-number">[{reference.number}]</span>
            <h4>{reference.title}</h4>
            <p>{reference.formatted}</p>
            {reference.formatNotice && <p className="paper-reference-notice">{reference.formatNotice}</p>}
            <dl>
              <dt>作者</dt>
              <dd>{reference.authors.length > 0 ? reference.authors.join("、") : "未提供作者信息"}</dd>
              <dt>发表年份</dt>
              <dd>{reference.year ?? "未提供年份"}</dd>
            </dl>
            <p className="paper-source-verification">{reference.verificationNotice}</p>
          </div>
          <footer className="paper-source-footer">
            {reference.url ? (
              <SourceLink url={reference.url} />
            ) : (
              <p className="paper-outline-hint">该文献暂无可打开的来源链接。</p>
            )}
          </footer>
        </aside>
      )}
      {confirming && (
        <ModalDialog
          backdropClassName="paper-export-scrim"
          className="paper-export-dialog"
          labelledBy={dialogTitleId}
          returnFocus={exportButton}
          onClose={closeConfirmation}
        >
          <h3 id={dialogTitleId}>导出前请核查论文</h3>
          <p>请仔细核对正文、引用、个人信息和留空章节。导出的 Word 文件仍需由作者审核与修改。</p>
          <div className="paper-export-actions">
            <button type="button" onClick={closeConfirmation}>
              返回核查
            </button>
            <button
              type="button"
              onClick={() => {
                setConfirming(false);
                void startExport();
              }}
            >
              确认导出
            </button>
          </div>
        </ModalDialog>
      )}
    </div>
  );
}
