import "../paper.css";
import "../../ui/quietButton.css";
import { useId, useRef, useState } from "react";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker } from "../../updates/updateContext";
import { AgentMarkdown } from "../../ui/markdown/AgentMarkdown";
import { PaperAssemblyReviewRequired } from "../paperErrors";
import type { PaperRuntime } from "../paperRuntime";
import type { ChapterCitation, PaperArtifact, PaperProject, PaperSection } from "../paperTypes";
import { buildChapterPlan } from "../paperViewModels";
import { PaperActionSlot } from "./PaperActionSlot";
import { usePaperSnapshot } from "./usePaperSnapshot";

export type ChapterMode = "write" | "research" | "revise";

export interface PaperChaptersPanelProps {
  project: PaperProject;
  runtime: Pick<PaperRuntime, "subscribe" | "getSnapshot" | "assemble">;
  onClose: () => void;
  onSelect: (sectionKeys: string[], title: string, mode: ChapterMode) => unknown;
  /** Opens the reader; after an assembly it gets the version just made, before any re-read shows it. */
  onPaper: (assembled?: PaperArtifact) => void;
  researchRunning: boolean;
  onResumeHandoff?: (requestId: string | number) => Promise<unknown>;
}

function messageOf(error: unknown, fallback: string): string {
  return error instanceof Error && error.message.trim() !== "" ? error.message : fallback;
}

function citationLine(citation: ChapterCitation): string {
  const title = citation.bibliographic?.title;
  const name =
    typeof title === "string" && title.trim() !== ""
      ? title
      : `${(citation.identifier_type ?? "").toUpperCase()}: ${citation.identifier_value ?? ""}`;
  return `${name} · ${citation.metadata_verified === true ? "题录已核验，引用支持关系未核验" : "未核验"}`;
}

export function PaperChaptersPanel({
  project,
  runtime,
  onClose,
  onSelect,
  onPaper,
  researchRunning,
  onResumeHandoff,
}: PaperChaptersPanelProps) {
  const snapshot = usePaperSnapshot(runtime);
  const [busy, setBusy] = useState(false);
  // The disabled state lands a render late: a second click in between must not start a second operation.
  const running = useRef(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const titleId = useId();
  useUpdateBlocker(busy ? UPDATE_BLOCKER_TEXTS.paperOperationSubmitting : null);

  const workspace = snapshot.workspace;
  const plan = buildChapterPlan(project, snapshot, researchRunning);
  const handoffError = workspace?.chapter_handoff_error ?? null;
  const closing =
    workspace?.organization_job_active === true && workspace.latest_auto_draft_job?.status === "cancelled";

  const begin = (): boolean => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    return true;
  };
  const end = () => {
    running.current = false;
    setBusy(false);
  };

  const write = async (keys: string[], title: string) => {
    if (!begin()) return;
    setError(null);
    setNotice(null);
    try {
      await onSelect(keys, title, "write");
    } catch (failure) {
      const message = messageOf(failure, "章节写作未能开始，请重试。");
      if (message.includes("仍在运行或结束中")) setNotice(message);
      else setError(message);
    } finally {
      end();
    }
  };

  const research = async (keys: string[], title: string, mode: ChapterMode) => {
    if (!begin()) return;
    setError(null);
    setNotice(null);
    try {
      await onSelect(keys, title, mode);
    } catch (failure) {
      setError(messageOf(failure, "章节写作未能开始，请重试。"));
    } finally {
      end();
    }
  };

  const assemble = async () => {
    if (!begin()) return;
    setError(null);
    setNotice(null);
    try {
      onPaper(await runtime.assemble(project));
    } catch (failure) {
      if (failure instanceof PaperAssemblyReviewRequired) setNotice(failure.message);
      else setError(messageOf(failure, "生成论文失败，请重试"));
    } finally {
      end();
    }
  };

  const resume = async () => {
    if (!handoffError || !onResumeHandoff || !begin()) return;
    setError(null);
    try {
      await onResumeHandoff(handoffError.request_id);
    } catch (failure) {
      setError(messageOf(failure, "章节交接仍未完成，请稍后重试。"));
    } finally {
      end();
    }
  };

  const chapters = plan.sections.filter((section) => section.section_key !== "references").length;
  const someNeedMaterial = plan.unwritten.some(plan.needsUserMaterial);
  const researchHint = plan.hasResearch
    ? someNeedMaterial
      ? "已有研究可用于相关章节；标注待补本人材料的章节请在对话中补充。"
      : "已有研究可直接用于写作。需要补充证据时，再深入研究；修改要求可在对话中说明。"
    : (handoffError?.message ?? "先开展研究，再根据研究结果撰写章节。");
  const todo = plan.hasResearch ? plan.writable : plan.researchable;
  const fewerWritable = plan.hasResearch && plan.writable.length < plan.unwritten.length;
  const primaryLabel = plan.hasResearch ? (fewerWritable ? "撰写可用章节" : "根据已有研究撰写章节") : "研究全部章节";
  const savedWritableKeys = new Set(plan.savedWritable.map((content) => content.section_key));
  const primaryTitle = fewerWritable
    ? "可撰写章节"
    : plan.sections.some((section) => plan.canWrite(section) && savedWritableKeys.has(section.section_key))
      ? "未撰写章节"
      : "全部章节";
  const primary = () => {
    const keys = todo.map((section) => section.section_key);
    if (plan.hasResearch) void write(keys, primaryTitle);
    else void research(keys, primaryTitle, "research");
  };

  return (
    <section className="paper-outline-panel" aria-labelledby={titleId}>
      <header className="paper-outline-header">
        <h2 id={titleId}>论文章节</h2>
        <button type="button" className="paper-icon-button" aria-label="关闭论文章节" onClick={onClose}>
          ×
        </button>
      </header>
      <div className="paper-outline-body">
        <h3 className="paper-outline-topic">{project.topic}</h3>
        <p className="paper-outline-hint">
          {project.template_name} · 已保存 {plan.contents.length}/{chapters} 章
        </p>
        <p className="paper-outline-hint">{researchHint}确认内容后生成论文。</p>
        {closing && (
          <p className="paper-outline-hint" role="status">
            正在结束上次任务，完成后可以继续撰写。
          </p>
        )}
        {handoffError && onResumeHandoff && (
          <PaperActionSlot active={plan.running} status={plan.status}>
            <button
              type="button"
              className="paper-chapter-primary"
              disabled={busy || plan.running}
              onClick={() => void resume()}
            >
              继续撰写原选章节
            </button>
          </PaperActionSlot>
        )}
        {!handoffError && todo.length > 0 && (
          <PaperActionSlot active={plan.running} status={plan.status}>
            <button type="button" className="paper-chapter-primary" disabled={busy || plan.running} onClick={primary}>
              {primaryLabel}
            </button>
          </PaperActionSlot>
        )}
        {plan.sections.map((section) => (
          <ChapterArticle
            key={section.section_key}
            section={section}
            plan={plan}
            busy={busy}
            onWrite={(key, title) => void write([key], title)}
            onResearch={(key, title, mode) => void research([key], title, mode)}
          />
        ))}
      </div>
      <footer className="paper-outline-footer">
        <p className="paper-outline-hint">写作依据已有研究，不自动补查或核验文献。用时较长时可稍后回来查看。</p>
        {notice && (
          <p className="paper-outline-notice" role="status">
            {notice}
          </p>
        )}
        {error && (
          <p className="paper-outline-error" role="alert">
            {error}
          </p>
        )}
        <PaperActionSlot active={plan.running} status="任务完成后可生成论文">
          <button
            type="button"
            className="paper-chapter-primary"
            disabled={busy || plan.running || plan.savedWritable.length === 0}
            onClick={() => void assemble()}
          >
            {busy ? "正在编排…" : "生成论文"}
          </button>
        </PaperActionSlot>
        {workspace?.latest_artifact && (
          <button type="button" className="quiet-button" disabled={busy} onClick={() => onPaper()}>
            查看已生成版本
          </button>
        )}
      </footer>
    </section>
  );
}

interface ChapterArticleProps {
  section: PaperSection;
  plan: ReturnType<typeof buildChapterPlan>;
  busy: boolean;
  onWrite: (key: string, title: string) => void;
  onResearch: (key: string, title: string, mode: ChapterMode) => void;
}

function ChapterArticle({ section, plan, busy, onWrite, onResearch }: ChapterArticleProps) {
  const key = section.section_key;
  const role = plan.role(section);
  const saved = plan.saved(key);
  const writing = plan.isWriting(key);
  const system = key === "references" || role === "system";
  const canWrite = plan.canWrite(section);
  const canResearch = plan.canResearch(section);
  const needsMaterial = plan.needsUserMaterial(section);
  const disabled = busy || plan.running;
  const citations = saved?.citations ?? [];
  return (
    <article className="paper-chapter">
      <h4 className="paper-chapter-title">
        {writing ? (
          <span className="chapter-spinner" role="img" aria-label="正在写作" />
        ) : saved ? (
          <span className="chapter-state" role="img" aria-label="已保存">
            ✓
          </span>
        ) : null}
        {section.title}
      </h4>
      {system ? (
        <p className="paper-outline-hint">生成论文时，按正文首次引用顺序汇总各章文献。</p>
      ) : (
        <>
          {saved ? (
            <AgentMarkdown content={saved.content_markdown} />
          ) : (
            <p className="paper-outline-hint">
              {role === "personal"
                ? "请提供本人发表成果；没有记录时保持空白。"
                : needsMaterial
                  ? "待提供本人材料；文献研究不会代写本章。"
                  : "尚未撰写"}
            </p>
          )}
          {role === "template_text" && <p className="paper-outline-hint">通用初稿，请导出 Word 后核对并修改。</p>}
          {citations.length > 0 && (
            <details className="paper-chapter-citations">
              <summary>本章引用（{citations.length}）</summary>
              <ul>
                {citations.map((citation, index) => (
                  <li key={`${citation.citation_id}-${index}`}>{citationLine(citation)}</li>
                ))}
              </ul>
            </details>
          )}
          <PaperActionSlot
            active={plan.running && (canResearch || canWrite)}
            status={writing ? "正在撰写本章" : saved ? "已保存，可继续阅读" : "任务进行中"}
          >
            <div className="paper-chapter-actions">
              {!saved && plan.hasResearch && canWrite && !needsMaterial && (
                <button
                  type="button"
                  className="quiet-button"
                  disabled={disabled}
                  onClick={() => onWrite(key, section.title)}
                >
                  撰写本章
                </button>
              )}
              {canResearch && (
                <button
                  type="button"
                  className="quiet-button"
                  disabled={disabled}
                  onClick={() => onResearch(key, section.title, "research")}
                >
                  {saved || plan.hasResearch ? "深入研究" : "研究本章"}
                </button>
              )}
              {saved && role !== "template_text" && (
                <button
                  type="button"
                  className="quiet-button"
                  disabled={disabled}
                  onClick={() => onResearch(key, section.title, "revise")}
                >
                  修改本章
                </button>
              )}
              {saved && <span className="paper-chapter-version">已保存 · v{saved.version_number}</span>}
            </div>
          </PaperActionSlot>
        </>
      )}
    </article>
  );
}
