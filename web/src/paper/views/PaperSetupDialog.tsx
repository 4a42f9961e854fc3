import "../paper.css";
import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { shownByStore } from "../../lib/shownByStore";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker, useUpdater } from "../../updates/updateContext";
import type { PaperRuntime } from "../paperRuntime";
import { usePaperSnapshot } from "./usePaperSnapshot";

type SetupRuntime = Pick<PaperRuntime, "subscribe" | "getSnapshot" | "loadSetup" | "refresh">;

export interface PaperSetupDialogProps {
  runtime: SetupRuntime;
  onClose: () => void;
  initialTopic?: string;
  selectedSkills?: readonly { name: string }[];
  /** The request already decided to create a paper: no reference material is asked for. */
  prepared?: boolean;
  initialTemplateId?: number | null;
  onSubmit: (topic: string, templateId: number, referenceMaterial: string) => Promise<unknown>;
}

const READ_ACTIONS = new Set(["select", "refresh"]);
const SHOWN_ACTIONS = new Set(["setup", "create", "select", "refresh"]);

export function PaperSetupDialog({
  runtime,
  onClose,
  initialTopic = "",
  selectedSkills = [],
  prepared = false,
  initialTemplateId = null,
  onSubmit,
}: PaperSetupDialogProps) {
  const snapshot = usePaperSnapshot(runtime);
  const updater = useUpdater();
  const [topic, setTopic] = useState(initialTopic);
  const [templateId, setTemplateId] = useState<number | null>(initialTemplateId);
  const [material, setMaterial] = useState("");
  const [submitting, setSubmitting] = useState(false);
  const titleId = useId();
  const topicId = useId();
  const templateFieldId = useId();
  const materialId = useId();

  useUpdateBlocker(
    topic !== "" || material !== "" || templateId !== null ? UPDATE_BLOCKER_TEXTS.paperSetupUnsubmitted : null,
  );

  const conversationId = snapshot.conversationId;
  useEffect(() => {
    setMaterial("");
    void shownByStore(() => runtime.loadSetup());
  }, [runtime, conversationId]);

  const issue = snapshot.issue && SHOWN_ACTIONS.has(snapshot.issue.action) ? snapshot.issue : null;
  const readIssue = snapshot.issue !== null && READ_ACTIONS.has(snapshot.issue.action);
  const ready = snapshot.workspace !== null && !readIssue;
  const options = snapshot.options;
  const busy = submitting || snapshot.creating;
  const canSubmit = ready && !busy && topic.trim() !== "" && templateId !== null;

  const retry = () => {
    if (!issue) return;
    const action = issue.action;
    void shownByStore(() => (action === "setup" ? runtime.loadSetup() : runtime.refresh(action)));
  };

  const submit = async () => {
    if (!canSubmit || templateId === null) return;
    let release: (() => void) | undefined;
    try {
      release = updater?.beginLocalOperation(UPDATE_BLOCKER_TEXTS.paperRequestSubmitting);
    } catch {
      return;
    }
    setSubmitting(true);
    // The flow shows why a submission failed; the dialog keeps the input.
    await shownByStore(() => onSubmit(topic.trim(), templateId, material));
    setSubmitting(false);
    release?.();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    onClose();
  };

  return (
    <div className="paper-setup-popover" role="dialog" aria-labelledby={titleId} onKeyDown={onKeyDown}>
      <div className="paper-setup-header">
        <h2 id={titleId}>生成论文</h2>
        <button type="button" className="paper-icon-button" aria-label="关闭" onClick={onClose}>
          ×
        </button>
      </div>
      {selectedSkills.length > 0 && (
        <p className="paper-material-hint">首次写作将使用：{selectedSkills.map((skill) => skill.name).join("、")}</p>
      )}
      {issue && (
        <div className="paper-setup-error" role="alert">
          <span>{issue.message}</span>
          {issue.action !== "create" && (
            <button type="button" onClick={retry}>
              重试
            </button>
          )}
        </div>
      )}
      {!issue && !options && <p className="paper-setup-empty">正在加载论文格式…</p>}
      {options && (
        <form
          className="paper-setup-form"
          onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}
        >
          <label htmlFor={topicId}>论文主题</label>
          <input id={topicId} type="text" value={topic} onChange={(event) => setTopic(event.target.value)} />
          <label htmlFor={templateFieldId}>论文格式</label>
          <select
            id={templateFieldId}
            value={templateId === null ? "" : String(templateId)}
            onChange={(event) => setTemplateId(event.target.value === "" ? null : Number(event.target.value))}
          >
            <option value="">选择格式</option>
            {options.templates.map((template) => (
              <option key={template.template_id} value={String(template.template_id)}>
                {template.name}
              </option>
            ))}
          </select>
          {options.templates.length === 0 && <p className="paper-setup-empty">当前没有可用论文格式。</p>}
          {!prepared && (
            <>
              <label htmlFor={materialId}>参考材料（选填）</label>
              <textarea
                id={materialId}
                rows={5}
                maxLength={100_000}
                disabled={snapshot.creating}
                placeholder="可粘贴文献摘要、研究记录或已有正文；没有材料也可以从主题开始。"
                value={material}
                onChange={(event) => setMaterial(event.target.value)}
              />
            </>
          )}
          <p className="paper-material-hint">提交后在对话中选择章节范围。</p>
          {!ready && !readIssue && <p className="paper-material-hint">正在同步论文工作区…</p>}
          <button type="submit" className="paper-chapter-primary" disabled={!canSubmit}>
            {busy ? "正在提交…" : "继续"}
          </button>
        </form>
      )}
    </div>
  );
}
