import type { ReactNode, Ref } from "react";

import { inertProps } from "../../ui/inertProps";

export interface SidebarCreateAction {
  id: string;
  label: string;
  onSelect: () => void;
  badge?: ReactNode;
}

export interface SidebarConversationEntry {
  id: number;
  title: string;
  summary: ReactNode;
  active: boolean;
  /** Replaces the whole entry (an inline form or confirmation) when given. */
  content?: ReactNode;
  onSelect: () => void;
  actions?: ReactNode;
}

export interface ConversationSidebarProps {
  collapsed: boolean;
  brand: ReactNode;
  collapseButtonRef?: Ref<HTMLButtonElement>;
  onCollapse: () => void;
  createActions: SidebarCreateAction[];
  conversations: SidebarConversationEntry[];
  /** How many conversations there are, or null while the list is unknown (not read yet, or failed). */
  count: number | null;
  empty: ReactNode;
  footer: ReactNode;
}

/** The conversation sidebar: brand, create action, the recent conversations and the footer slot. */
export function ConversationSidebar({
  collapsed,
  brand,
  collapseButtonRef,
  onCollapse,
  createActions,
  conversations,
  count,
  empty,
  footer,
}: ConversationSidebarProps) {
  return (
    <aside
      className="tsw-sidebar"
      data-collapsed={collapsed ? "true" : undefined}
      aria-hidden={collapsed ? "true" : undefined}
      {...inertProps(collapsed)}
    >
      <div className="tsw-sidebar-brand">
        <div className="tsw-sidebar-brand-slot">{brand}</div>
        <button
          type="button"
          className="tsw-sidebar-collapse"
          ref={collapseButtonRef}
          aria-label="收起左侧会话栏"
          onClick={onCollapse}
        >
          ‹
        </button>
      </div>
      <div className="tsw-sidebar-create">
        {createActions.map((action) => (
          <button key={action.id} type="button" className="tsw-sidebar-create-button" onClick={action.onSelect}>
            <span aria-hidden="true">＋</span>
            <span>{action.label}</span>
            {action.badge !== undefined && <span className="tsw-sidebar-badge">{action.badge}</span>}
          </button>
        ))}
      </div>
      <div className="tsw-sidebar-section-title" data-onboarding-target="history">
        <span>最近对话</span>
        {count !== null && <span className="tsw-sidebar-count">{count}</span>}
      </div>
      <nav className="tsw-sidebar-list" aria-label="对话列表">
        {conversations.length === 0 ? (
          empty
        ) : (
          <ul>
            {conversations.map((entry) => (
              <li key={entry.id} className="tsw-sidebar-entry" data-active={entry.active ? "true" : undefined}>
                {entry.content ?? (
                  <>
                    <button
                      type="button"
                      className="tsw-sidebar-select"
                      aria-current={entry.active ? "true" : undefined}
                      onClick={entry.onSelect}
                    >
                      <span className="tsw-sidebar-entry-title">{entry.title}</span>
                      <span className="tsw-sidebar-entry-summary">{entry.summary}</span>
                    </button>
                    {entry.actions !== undefined && <div className="tsw-sidebar-entry-actions">{entry.actions}</div>}
                  </>
                )}
              </li>
            ))}
          </ul>
        )}
      </nav>
      <div className="tsw-sidebar-footer">{footer}</div>
    </aside>
  );
}
