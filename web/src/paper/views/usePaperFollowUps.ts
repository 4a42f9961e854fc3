import { useEffect, useRef, useState } from "react";
import { shownByStore } from "../../lib/shownByStore";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { PaperJob, PaperProject } from "../paperTypes";
import {
  arrivedResearch,
  missingCompletionMessageKey,
  newlySucceededTasks,
  researchTaskStatuses,
  type ResearchStatuses,
} from "./paperFollowUps";

export interface PaperFollowUpsInput {
  paperStore: { refresh(): Promise<unknown> } | null;
  /** The conversation the paper store follows. */
  paperConversationId: number | null;
  conversationId: number | null;
  detail: ConversationDetail | null;
  project: PaperProject | null;
  latestAutoDraftJob: PaperJob | null | undefined;
  activityRunning: boolean;
  busy: boolean;
  visible: boolean;
  /** Research the paper uses has arrived: show the chapters. */
  onResearchArrived: () => void;
  reloadConversation: (conversationId: number) => Promise<unknown>;
}

/** Applies the paper follow-up rules to the shown conversation as it changes. */
export function usePaperFollowUps(input: PaperFollowUpsInput): void {
  const { paperConversationId, conversationId, detail, project, visible } = input;
  const remembered = useRef(new Map<number, ResearchStatuses>());
  const [succeeded, setSucceeded] = useState<ReadonlySet<string>>(() => new Set());
  const lastReloadKey = useRef<string | null>(null);
  const latest = useRef(input);
  latest.current = input;

  useEffect(() => {
    if (!detail || detail.id !== conversationId) return;
    const current = researchTaskStatuses(detail);
    const turned = newlySucceededTasks(remembered.current.get(detail.id), current);
    remembered.current.set(detail.id, current);
    if (turned.length === 0) return;
    setSucceeded((previous) => new Set([...previous, ...turned]));
    const { paperStore } = latest.current;
    if (paperStore && latest.current.paperConversationId === conversationId)
      void shownByStore(() => paperStore.refresh());
  }, [detail, conversationId]);

  useEffect(() => {
    if (!visible || conversationId === null || paperConversationId !== conversationId) return;
    const arrived = arrivedResearch(project, succeeded);
    if (arrived.length === 0) return;
    setSucceeded((previous) => new Set([...previous].filter((id) => !arrived.includes(id))));
    latest.current.onResearchArrived();
  }, [visible, conversationId, paperConversationId, project, succeeded]);

  const reloadKey = missingCompletionMessageKey({
    paperConversationId,
    activeConversationId: conversationId,
    detail,
    latestAutoDraftJob: input.latestAutoDraftJob,
    activityRunning: input.activityRunning,
    busy: input.busy,
  });
  useEffect(() => {
    if (reloadKey === null || reloadKey === lastReloadKey.current || conversationId === null) return;
    lastReloadKey.current = reloadKey;
    void shownByStore(() => latest.current.reloadConversation(conversationId));
  }, [reloadKey, conversationId]);
}
