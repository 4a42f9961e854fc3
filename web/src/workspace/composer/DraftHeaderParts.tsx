import type { ComposerDraft, DraftChapter, DraftPaper } from "./composerDraft";
import type { DraftIssue } from "./draftIssues";

/** Reference material beyond this is cut off by the field itself. */
export const REFERENCE_MATERIAL_LIMIT = 100_000;

export const COMPOSER_SEND_HINT = "拖入图片或文件 · / 添加技能 · Enter 发送 · Shift + Enter 换行";

export function composerPlaceholder(draft: ComposerDraft): string {
  return draft.paper !== null ? "描述论文主题、范围与写作要求…" : "描述问题、研究目标或写作要求…";
}

/** The draft store's issue, first in the composer's header. */
export function DraftIssueLine({ issue }: { issue: DraftIssue | null }) {
  if (issue === null) return null;
  return (
    <p className="paper-composer-error" role="alert">
      {issue}
    </p>
  );
}

/** The chapter picked in the paper's chapter view, with its removal. */
export function ChapterTag({ chapter, disabled, onRemove }: { chapter: DraftChapter | null | undefined; disabled: boolean; onRemove: () => void }) {
  if (!chapter) return null;
  return (
    <div className="selected-skill-tags">
      <span className="selected-skill-tag">
        {chapter.title} · {chapter.action === "revise" ? "修改" : "研究后写作"}
        <button type="button" aria-label="取消章节选择" disabled={disabled} onClick={onRemove}>
          ×
        </button>
      </span>
    </div>
  );
}

export interface PaperTemplateInputsProps {
  paper: DraftPaper | null;
  disabled: boolean;
  onRemove: () => void;
  onMaterialChange: (content: string) => void;
}

/** The chosen paper template and its optional reference material. */
export function PaperTemplateInputs({ paper, disabled, onRemove, onMaterialChange }: PaperTemplateInputsProps) {
  if (paper === null) return null;
  return (
    <div className="paper-composer-inputs">
      <div className="selected-skill-tags">
        <span className="selected-skill-tag">
          ▤ {paper.template.name}
          <button type="button" aria-label="移除论文模板" onClick={onRemove}>
            ×
          </button>
        </span>
      </div>
      <details className="paper-material-disclosure">
        <summary>
          添加参考材料 <span>（选填）</span>
        </summary>
        <textarea
          aria-label="参考材料"
          rows={3}
          maxLength={REFERENCE_MATERIAL_LIMIT}
          placeholder="粘贴文献摘要、研究记录或已有正文；写作要求填在下方输入框。"
          disabled={disabled}
          value={paper.referenceMaterial}
          onChange={(event) => onMaterialChange(event.target.value)}
        />
      </details>
    </div>
  );
}
