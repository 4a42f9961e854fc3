import { useRef, useState, type ReactNode, type Ref } from "react";

import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker, useUpdater } from "../../updates/updateContext";
import { ConversationSidebar, type SidebarConversationEntry } from "./ConversationSidebar";
import { ProductLogo } from "../../ui/ProductLogo";
import { hasActivity, type ConversationStorePort } from "../../runs/store/conversationStorePort";
import { formatConversationDate } from "../../ui/timeFormats";
import { transportFailureKind } from "../../lib/transportFailure";
import { SERVICE_FAILURE_TEXT } from "../../lib/readableErrorText";
import { shownByStore } from "../../lib/shownByStore";
import { InlineDeleteConfirmation } from "./InlineDeleteConfirmation";
import { InlineRenameForm } from "./InlineRenameForm";
import type { SidebarSnapshot } from "./sidebarSnapshot";

export interface DesktopSidebarProps {
  runtime: Pick<
    ConversationStorePort,
    "renameConversation" | "deleteConversation" | "createConversation" | "selectConversation" | "refreshConversations"
  >;
  snapshot: SidebarSnapshot;
  collapsed: boolean;
  collapseButtonRef: Ref<HTMLButtonElement>;
  onCollapse: () => void;
  /** Called after a selection or a creation: the frame shows the chat. */
  onReturnToChat: () => void;
  /** Told of a creation as it begins, with its answer: the new conversation's id. */
  onCreating: (created: Promise<number>) => void;
  footer: ReactNode;
}

/**
 * What stands where no row is: nothing while the list loads, "还没有对话" only for a list the service
 * answered empty, and a failed read with "重试" (never an empty list the service did not say). A read the
 * service did answer, with something unusable, says why; a network failure says what to check.
 */
function EmptyList({ snapshot, onRetry }: { snapshot: SidebarSnapshot; onRetry: () => void }) {
  if (snapshot.loading || !snapshot.active) return null;
  if (snapshot.conversationsKnown) return <p className="sidebar-empty">还没有对话</p>;
  const issue = snapshot.listIssue;
  // The service's own words for a failed answer stay out of the list's short note.
  const reason =
    issue === null || transportFailureKind(issue.message) !== null
      ? null
      : issue.status !== null && issue.status >= 500
        ? SERVICE_FAILURE_TEXT
        : issue.message;
  return (
    <div className="sidebar-empty sidebar-list-failed" role="alert">
      <p>{reason === null ? "对话列表未能加载，请检查网络后重试。" : `对话列表未能加载：${reason}`}</p>
      <button type="button" className="secondary-button" onClick={onRetry}>
        重试
      </button>
    </div>
  );
}

type InlineEditor = { kind: "rename" | "delete"; conversationId: number } | null;

const NO_IDS: readonly number[] = [];

/** The frame's sidebar contents over the conversation store: rows, create, rename and delete. */
export function DesktopSidebar({
  runtime,
  snapshot,
  collapsed,
  collapseButtonRef,
  onCollapse,
  onReturnToChat,
  onCreating,
  footer,
}: DesktopSidebarProps) {
  const updater = useUpdater();
  const [editor, setEditor] = useState<InlineEditor>(null);
  const renaming = useRef(false);
  useUpdateBlocker(editor?.kind === "rename" ? UPDATE_BLOCKER_TEXTS.conversationNameEditing : null);

  const closeEditor = (conversationId: number) =>
    setEditor((current) => (current?.conversationId === conversationId ? null : current));

  async function rename(conversationId: number, title: string) {
    if (renaming.current) return;
    let release: (() => void) | undefined;
    try {
      release = updater?.beginLocalOperation(UPDATE_BLOCKER_TEXTS.conversationNameSaving);
    } catch {
      return; // an installation is starting: the rename does not begin
    }
    renaming.current = true;
    if (await shownByStore(() => runtime.renameConversation(conversationId, title))) closeEditor(conversationId);
    renaming.current = false;
    release?.();
  }

  async function remove(conversationId: number) {
    if (await shownByStore(() => runtime.deleteConversation(conversationId))) closeEditor(conversationId);
  }

  async function create() {
    const created = runtime.createConversation({ source: "clinical", schoolName: null });
    onCreating(created);
    await shownByStore(() => created);
    onReturnToChat();
  }

  const list = snapshot.conversations;
  // Built only for the entries the list draws: a long list draws a screenful.
  const entryAt = (index: number): SidebarConversationEntry => {
    const conversation = list[index]!;
    const title = conversation.title ?? "";
    const id = conversation.id;
    let content: ReactNode;
    if (editor?.conversationId === id && editor.kind === "rename") {
      content = (
        <InlineRenameForm
          initialTitle={title}
          onSave={(text) => void rename(id, text)}
          onCancel={() => closeEditor(id)}
        />
      );
    } else if (editor?.conversationId === id && editor.kind === "delete") {
      content = <InlineDeleteConfirmation onConfirm={() => void remove(id)} onCancel={() => closeEditor(id)} />;
    }
    return {
      id,
      title,
      active: snapshot.activeConversationId === id,
      summary: (
        <>
          {hasActivity(snapshot, id) && <span className="mini-activity" aria-hidden="true" />}
          {`对话 · ${formatConversationDate(conversation.updated_at)}`}
        </>
      ),
      content,
      onSelect: () => {
        void shownByStore(() => runtime.selectConversation(id));
        onReturnToChat();
      },
      actions: (
        <>
          <button
            type="button"
            aria-label="重命名对话"
            onClick={() => setEditor({ kind: "rename", conversationId: id })}
          >
            ✎
          </button>
          <button type="button" aria-label="删除对话" onClick={() => setEditor({ kind: "delete", conversationId: id })}>
            ×
          </button>
        </>
      ),
    };
  };

  return (
    <ConversationSidebar
      collapsed={collapsed}
      brand={
        <>
          <ProductLogo />
          <span className="tsw-brand-name">Tessary</span>
        </>
      }
      collapseButtonRef={collapseButtonRef}
      onCollapse={onCollapse}
      createActions={[{ id: "task", label: "新建对话", onSelect: () => void create() }]}
      // An open inline form stays drawn wherever the list is scrolled: its typing is kept.
      conversations={{ items: list, entryAt, keptIds: editor ? [editor.conversationId] : NO_IDS }}
      // A list not read yet, or that failed, has no number: it is not empty.
      count={snapshot.conversationsKnown || list.length > 0 ? list.length : null}
      empty={<EmptyList snapshot={snapshot} onRetry={() => void shownByStore(() => runtime.refreshConversations())} />}
      footer={footer}
    />
  );
}
