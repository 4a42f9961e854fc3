import { useRef, useState, type FocusEvent, type ReactNode, type Ref, type RefObject } from "react";

import { inertProps } from "../../ui/inertProps";
import { useSidebarWindow } from "./useSidebarWindow";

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

/** The conversations in the list's order; an entry is built only while it is drawn. */
export interface SidebarConversations {
  items: readonly { readonly id: number }[];
  entryAt: (index: number) => SidebarConversationEntry;
  /** Entries drawn wherever the list is scrolled (one holding an inline form). */
  keptIds: readonly number[];
}

export interface ConversationSidebarProps {
  collapsed: boolean;
  brand: ReactNode;
  collapseButtonRef?: Ref<HTMLButtonElement>;
  onCollapse: () => void;
  createActions: SidebarCreateAction[];
  conversations: SidebarConversations;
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
  const scrollerRef = useRef<HTMLElement>(null);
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
      <nav className="tsw-sidebar-list" aria-label="对话列表" ref={scrollerRef}>
        {conversations.items.length === 0 ? (
          empty
        ) : (
          <EntryList conversations={conversations} scrollerRef={scrollerRef} />
        )}
      </nav>
      <div className="tsw-sidebar-footer">{footer}</div>
    </aside>
  );
}

/**
 * The entries near the visible part of the list (all of a short list), and the one holding the focus, so
 * keys and the reader in use never lose it; the rest stand in as spacers of their height. Each entry says
 * where it stands among all of them, for screen readers.
 */
function EntryList({
  conversations,
  scrollerRef,
}: {
  conversations: SidebarConversations;
  scrollerRef: RefObject<HTMLElement>;
}) {
  const listRef = useRef<HTMLUListElement>(null);
  const [focusedId, setFocusedId] = useState<number | null>(null);
  const { items, entryAt, keptIds } = conversations;
  const kept = focusedId === null ? keptIds : [...keptIds, focusedId];
  const { ranges, span } = useSidebarWindow(scrollerRef, listRef, items, kept);

  const onFocus = (event: FocusEvent<HTMLUListElement>) => {
    const row = (event.target as HTMLElement).closest<HTMLElement>("li[data-index]");
    const id = row ? items[Number(row.dataset.index)]?.id : undefined;
    setFocusedId(id ?? null);
  };
  const onBlur = (event: FocusEvent<HTMLUListElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocusedId(null);
  };

  const children: ReactNode[] = [];
  let next = 0;
  for (const [from, to] of ranges) {
    if (from > next) children.push(spacer(next, from, span(next, from)));
    for (let index = from; index <= to; index++) children.push(entryRow(entryAt(index), index, items.length));
    next = to + 1;
  }
  if (next < items.length) children.push(spacer(next, items.length, span(next, items.length)));
  return (
    <ul ref={listRef} onFocus={onFocus} onBlur={onBlur}>
      {children}
    </ul>
  );
}

function entryRow(entry: SidebarConversationEntry, index: number, count: number): ReactNode {
  return (
    <li
      key={entry.id}
      className="tsw-sidebar-entry"
      data-active={entry.active ? "true" : undefined}
      data-index={index}
      data-plain={entry.content === undefined ? "" : undefined}
      aria-posinset={index + 1}
      aria-setsize={count}
    >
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
  );
}

/** Entries `from` to `to - 1`, not drawn, standing as one of their height. */
function spacer(from: number, to: number, height: number): ReactNode {
  return (
    <li
      key={`spacer-${from}`}
      className="tsw-sidebar-spacer"
      aria-hidden="true"
      data-entries={to - from}
      style={{ height }}
    />
  );
}
