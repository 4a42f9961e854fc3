import "./requests.css";

// The card that asks which chapters to write, or the one-line summary of a recorded choice.
import { useState, type FormEvent } from "react";

import type { ChapterSelection } from "../../api/clients/requestClient";
import { wordFailureText } from "../../lib/readableErrorText";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker } from "../../updates/updateContext";

export interface ChapterSelectionCardProps {
  selection: ChapterSelection;
  busy: boolean;
  error: string | null;
  onSubmit(sectionKeys: string[]): void;
  onCancel(): void;
}

function sectionsOf(selection: ChapterSelection) {
  return Array.isArray(selection.sections) ? selection.sections : [];
}

/** "✓ 已选章节：" and the chosen titles in section order; also used by the reply row. */
export function ChapterSelectionSummary({ selection }: { selection: ChapterSelection }) {
  const keys = new Set(selection.selected_section_keys ?? []);
  const chosen = sectionsOf(selection).filter((section) => keys.has(section.section_key));
  const titles = chosen.map((section) => section.title).join("、");
  // Keys the outline no longer holds are named as such, never dropped in silence.
  const missing = keys.size - new Set(chosen.map((section) => section.section_key)).size;
  return (
    <p className="chapter-selection-summary">
      <span aria-hidden="true">✓</span> 已选章节：{titles}
      {missing > 0 && `${titles === "" ? "" : "；"}另有 ${missing} 个所选章节已不在提纲中`}
    </p>
  );
}

/** Rebuilt by its owner whenever the request or the selection's revision changes. */
export function ChapterSelectionCard({ selection, busy, error, onSubmit, onCancel }: ChapterSelectionCardProps) {
  const sections = sectionsOf(selection);
  const [chosen, setChosen] = useState<ReadonlySet<string>>(
    () => new Set(sections.map((section) => section.section_key)),
  );
  const open = selection.selected_section_keys === null;
  useUpdateBlocker(open && !busy ? UPDATE_BLOCKER_TEXTS.chapterRangeUnconfirmed : null);

  if (!open) return <ChapterSelectionSummary selection={selection} />;

  const write = selection.mode === "write";
  const all = sections.length > 0 && sections.every((section) => chosen.has(section.section_key));
  const toggle = (key: string, on: boolean) => {
    const next = new Set(chosen);
    if (on) next.add(key);
    else next.delete(key);
    setChosen(next);
  };
  const ordered = () => sections.map((section) => section.section_key).filter((key) => chosen.has(key));

  function submit(event: FormEvent) {
    event.preventDefault();
    if (busy || chosen.size === 0) return;
    onSubmit(ordered());
  }

  return (
    <section className="chapter-selection-card" aria-label="章节范围" aria-busy={busy}>
      <header className="chapter-selection-header">章节范围</header>
      <h3>这次先写哪些章节？</h3>
      <p className="chapter-selection-lead">
        {write ? "使用已有研究撰写所选章节，其他章节保留。" : "先研究，再自动撰写所选章节；其他章节可稍后继续。"}
      </p>
      <form onSubmit={submit}>
        <fieldset disabled={busy}>
          <legend className="sr-only">选择章节</legend>
          <label className="chapter-selection-all">
            <input
              type="checkbox"
              checked={all}
              onChange={(event) =>
                setChosen(event.target.checked ? new Set(sections.map((section) => section.section_key)) : new Set())
              }
            />
            全部章节
          </label>
          <ul className="chapter-selection-options">
            {sections.map((section) => (
              <li key={section.section_key}>
                <label>
                  <input
                    type="checkbox"
                    checked={chosen.has(section.section_key)}
                    onChange={(event) => toggle(section.section_key, event.target.checked)}
                  />
                  {section.title}
                </label>
              </li>
            ))}
          </ul>
        </fieldset>
        {error !== null && (
          <p className="chapter-selection-error" role="alert">
            {wordFailureText(error)}
          </p>
        )}
        <footer className="chapter-selection-footer">
          <button type="button" className="secondary-button" disabled={busy} onClick={onCancel}>
            取消
          </button>
          <button type="submit" className="chapter-selection-submit" disabled={busy || chosen.size === 0}>
            {busy ? "正在提交…" : write ? "开始写作" : "开始研究"}
          </button>
        </footer>
      </form>
    </section>
  );
}
