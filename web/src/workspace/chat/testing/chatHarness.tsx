// A chat workspace over the frame's in-memory store, with a conversation detail the test sets.
import { vi } from "vitest";

import { FakeConversationStore } from "../../../app/testing/frameFakes";
import { useStoreSnapshot } from "../../../app/frame/useStoreSnapshot";
import type { ConversationDetail } from "../../../runs/protocol/records";
import type { ConversationActivity } from "../../../runs/store/runtimeTypes";
import type { SkillCatalogSource } from "../../composer/useSkillCatalog";
import { ChatWorkspace } from "../ChatWorkspace";

export const emptyCatalog: SkillCatalogSource = { list: async () => ({ items: [] }) };

export function chatStore(detail: ConversationDetail | null, activity?: ConversationActivity) {
  const store = new FakeConversationStore(
    detail ? [{ id: detail.id, title: String(detail.title ?? "对话"), updated_at: "2025-03-01T08:00:00.000Z" }] : [],
    {
      activeId: detail?.id ?? null,
    },
  );
  store.set({
    activeConversation: detail,
    activityByConversationId: new Map(detail && activity ? [[detail.id, activity]] : []),
  });
  return store;
}

export function ChatUnderTest({ store, userId = 3 }: { store: FakeConversationStore; userId?: number }) {
  const snapshot = useStoreSnapshot(store);
  return (
    <ChatWorkspace
      userId={userId}
      schoolId={null}
      runtime={store}
      paperRuntime={null}
      requestClient={null}
      skillClient={emptyCatalog}
      snapshot={snapshot}
      theme="light"
      visible
      restoration={null}
      onScrollPositionChange={() => {}}
      onRestoreAccountTrigger={() => {}}
      onConsumeRestoration={() => {}}
      onToggleTheme={vi.fn()}
      onOpenRecharge={() => {}}
      tutorialBlocked={false}
      skillLibraryOpen={false}
      onSkillLibraryOpenChange={() => {}}
      layout={{ version: 1, sidebarWidth: 260, sidebarCollapsed: false, contextPanelWidth: 420 }}
      layoutPreferenceIssue={null}
      onDismissLayoutPreferenceIssue={() => {}}
      onLayoutChange={() => {}}
      sourcePanelOpen={false}
      onSourcePanelOpenChange={() => {}}
    />
  );
}
