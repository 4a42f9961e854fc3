import { useCallback, useEffect, useRef, useState } from "react";

import type { PaperTemplate } from "./composerDraft";
import { failureText } from "./failureText";
import { isValidTemplate } from "./parseStoredDraft";

/** The part of the paper store the picker reads. */
export interface PaperTemplateSource {
  listTemplates(): Promise<readonly PaperTemplate[]>;
}

export interface PaperTemplatePickerProps {
  runtime: PaperTemplateSource;
  selectedId: number | null;
  disabled: boolean;
  onSelect: (template: PaperTemplate) => void;
}

type TemplateList =
  | { status: "loading" }
  | { status: "failed"; message: string }
  | { status: "loaded"; templates: readonly PaperTemplate[]; dropped: number };

/** Said when the service listed templates whose records are incomplete, which are not offered. */
export function droppedTemplatesText(count: number): string {
  return `有 ${count} 个论文模板的记录不完整，暂不提供。`;
}

/** The paper templates offered in the composer; loaded when it appears and again on "重试". */
export function PaperTemplatePicker({ runtime, selectedId, disabled, onSelect }: PaperTemplatePickerProps) {
  const [list, setList] = useState<TemplateList>({ status: "loading" });
  const generation = useRef(0);

  const load = useCallback(() => {
    const current = ++generation.current;
    setList({ status: "loading" });
    runtime.listTemplates().then(
      (templates) => {
        // Only templates a stored draft can restore are offered; the others are counted, not hidden in silence.
        if (current !== generation.current) return;
        const offered = templates.filter(isValidTemplate);
        setList({ status: "loaded", templates: offered, dropped: templates.length - offered.length });
      },
      (error: unknown) => {
        if (current === generation.current)
          setList({ status: "failed", message: failureText(error, "论文模板暂时无法读取。") });
      },
    );
  }, [runtime]);

  useEffect(() => {
    load();
    return () => {
      generation.current += 1;
    };
  }, [load]);

  if (list.status === "loading") {
    return (
      <p className="paper-template-status" role="status">
        正在加载可用模板…
      </p>
    );
  }
  if (list.status === "failed") {
    return (
      <p className="paper-template-status" role="alert">
        {list.message}{" "}
        <button type="button" className="composer-retry" onClick={load}>
          重试
        </button>
      </p>
    );
  }
  const droppedNote =
    list.dropped > 0 ? (
      <p className="paper-template-status" role="status">
        {droppedTemplatesText(list.dropped)}
      </p>
    ) : null;
  if (list.templates.length === 0) {
    return (
      <>
        <p className="paper-template-status" role="status">
          当前没有可用论文模板。
        </p>
        {droppedNote}
      </>
    );
  }
  return (
    <div className="paper-template-picker">
      <p className="paper-template-hint">选择模板并描述主题；发送后，在对话中选择要写的章节。</p>
      {droppedNote}
      <div className="paper-template-cards">
        {list.templates.map((template) => {
          const selected = template.template_id === selectedId;
          return (
            <button
              key={template.template_id}
              type="button"
              className="paper-template-card"
              aria-pressed={selected}
              disabled={disabled}
              onClick={() => onSelect(template)}
            >
              <span className="paper-template-icon" aria-hidden="true">
                ▤
              </span>
              <span className="paper-template-name">{template.name}</span>
              <span className="paper-template-sections">
                {template.sections.map((section) => section.title).join(" · ")}
              </span>
              <span className="paper-template-note">{selected ? "已添加到输入框" : "使用模板 →"}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
