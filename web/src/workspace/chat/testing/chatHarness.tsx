// A chat workspace over the frame's in-memory store, with a conversation detail the test sets.
import { useState } from "react";
import { vi } from "vitest";

import { FakeConversationStore } from "../../../runs/testing/fakeConversationStore";
import { useStoreSnapshot } from "../../../ui/useStoreSnapshot";
import type { ConversationDetail } from "../../../runs/protocol/records";
import type { ConversationActivity } from "../../../runs/store/runtimeTypes";
import { FakePaperStore } from "../../../paper/testing/fakePaperStore";
import type { RequestClient } from "../../../api/clients/requestClient";
import { IdleRequestClient } from "../../../test/idleRequestClient";
import type { SkillCatalogSource } from "../../composer/useSkillCatalog";
import { ChatWorkspace } from "../ChatWorkspace";
import { useChatStores } from "../chatStores";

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

export function ChatUnderTest({
  store,
  userId = 3,
  paperRuntime,
  requestClient,
  onOpenRecharge = () => {},
}: {
  store: FakeConversationStore;
  userId?: number;
  paperRuntime?: FakePaperStore;
  /** The service's clarification requests; by default none is on record. */
  requestClient?: RequestClient;
  onOpenRecharge?: () => void;
}) {
  const snapshot = useStoreSnapshot(store);
  const [paper] = useState(() => paperRuntime ?? new FakePaperStore());
  const [requests] = useState(() => requestClient ?? new IdleRequestClient());
  const stores = useChatStores({ userId, runtime: store, paperRuntime: paper, requestClient: requests });
  return (
    <ChatWorkspace
      userId={userId}
      schoolId={null}
      runtime={store}
      paperRuntime={paper}
      stores={stores}
      skillClient={emptyCatalog}
      snapshot={snapshot}
      theme="light"
      visible
      restoration={null}
      onScrollPositionChange={() => {}}
      onRestoreAccountTrigger={() => {}}
      onConsumeRestoration={() => {}}
      onToggleTheme={vi.fn()}
      onOpenRecharge={onOpenRecharge}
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
