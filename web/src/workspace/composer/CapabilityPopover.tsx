import "../../ui/textField.css";
import { forwardRef, type CSSProperties, type KeyboardEvent } from "react";

import { choiceKey, type CapabilityChoice, type CapabilityGroup } from "./capabilityOptions";
import { CatalogStatus } from "./CatalogStatus";
import { ComposerIcon } from "./composerIcons";
import type { SkillCatalogState } from "./useSkillCatalog";

export interface CapabilityPopoverProps {
  listId: string;
  groups: CapabilityGroup[];
  activeKey: string | null;
  optionId: (choice: CapabilityChoice) => string;
  /** The "/" query, or null when the popover was opened by its trigger (then it has a search field). */
  slashQuery: string | null;
  search: string;
  catalog: SkillCatalogState;
  style: CSSProperties;
  onSearchChange: (search: string) => void;
  onSearchKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
  onActivate: (choice: CapabilityChoice) => void;
  onChoose: (choice: CapabilityChoice) => void;
  onRetryCatalog: () => void;
  onBrowseAll: () => void;
}

/** The list of task kinds, guidance and tools that opens above the composer's trigger. */
export const CapabilityPopover = forwardRef<HTMLDivElement, CapabilityPopoverProps>(function CapabilityPopover(
  {
    listId,
    groups,
    activeKey,
    optionId,
    slashQuery,
    search,
    catalog,
    style,
    onSearchChange,
    onSearchKeyDown,
    onActivate,
    onChoose,
    onRetryCatalog,
    onBrowseAll,
  },
  ref,
) {
  const empty =
    groups.every((group) => group.choices.length === 0) && catalog.status !== "loading" && catalog.status !== "failed";
  return (
    <div ref={ref} className="composer-capability-popover" style={style} data-onboarding-blocker="">
      <div className="composer-popover-header">
        <strong>功能与工具</strong>
        {slashQuery === null ? (
          <input
            type="search"
            className="text-field composer-popover-search"
            aria-label="搜索功能与工具"
            placeholder="搜索名称或用途"
            value={search}
            autoFocus
            onChange={(event) => onSearchChange(event.target.value)}
            onKeyDown={onSearchKeyDown}
          />
        ) : (
          <span className="composer-popover-query">搜索：{slashQuery === "" ? "全部" : slashQuery}</span>
        )}
      </div>
      <div
        id={listId}
        className="composer-popover-list"
        role="listbox"
        aria-multiselectable="true"
        aria-label="功能与工具"
      >
        {groups.map((group) => (
          <div key={group.label} role="presentation" className="composer-popover-group">
            {group.choices.length > 0 || group.catalogStatus ? (
              <div className="composer-popover-group-label" role="presentation">
                {group.label}
              </div>
            ) : null}
            {group.catalogStatus && <CatalogStatus catalog={catalog} onRetry={onRetryCatalog} />}
            {group.choices.map((choice) => {
              const key = choiceKey(choice);
              const name = choice.kind === "task" ? choice.task.name : choice.skill.name;
              const description = choice.kind === "task" ? choice.task.description : choice.skill.description;
              return (
                <div
                  key={key}
                  id={optionId(choice)}
                  role="option"
                  className="composer-popover-option"
                  aria-selected={choice.selected}
                  aria-disabled={choice.disabled || undefined}
                  data-active={key === activeKey ? "true" : undefined}
                  title={choice.reason}
                  onMouseEnter={() => onActivate(choice)}
                  // Keep the focus (and the caret) in the text area.
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => onChoose(choice)}
                >
                  <ComposerIcon kind={choice.icon} />
                  <span className="composer-popover-option-text">
                    <span className="composer-popover-option-name">{name}</span>
                    <span className="composer-popover-option-description">{description}</span>
                  </span>
                  <span className="composer-popover-option-mark" aria-hidden="true">
                    {choice.selected ? "✓" : choice.kind === "skill" ? "＋" : ""}
                  </span>
                </div>
              );
            })}
          </div>
        ))}
        {empty && <p className="composer-popover-empty">暂无匹配的功能、指导或工具</p>}
      </div>
      <div className="composer-popover-footer">
        <span>↑ ↓ 选择 · Enter 添加 · Esc 关闭</span>
        <button type="button" onMouseDown={(event) => event.preventDefault()} onClick={onBrowseAll}>
          浏览全部工具 →
        </button>
      </div>
    </div>
  );
});
