import { useEffect, useState, type ReactNode } from "react";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";
import type { ReadRunHistory } from "../../workspace/chrome/useRunHistory";
import { PaperRuntime } from "../paperRuntime";
import { paperStatusSummary, selectPaperConversation } from "../paperViewModels";
import { TaskPanel } from "../taskPanel/TaskPanel";
import { buildTaskPanelModel } from "../taskPanel/taskPanelModel";
import { PaperChaptersPanel } from "./PaperChaptersPanel";
import { PaperContentView } from "./PaperContentView";
import { usePaperSnapshot } from "./usePaperSnapshot";

const idle = new PaperRuntime({} as never);

export interface ChatPaperViewsInput {
  /** The composition's paper store; anything else shows no paper views. */
  paperRuntime: unknown;
  readRunHistory: ReadRunHistory;
  conversation: { id: number; source?: unknown } | null;
  detail: ConversationDetail | null;
  activity: ConversationActivity | null;
  fileCount: number;
  onOpenFiles: () => void;
  /** Stops the conversation's followed run (the task panel's action while a run is followed). */
  onStopRun: () => void;
}

/**
 * The paper pieces of the chat workspace: the paper store follows the shown conversation, the task panel
 * above the composer, and the chapters panel or the content reader in the context panel.
 */
export function useChatPaperViews({
  paperRuntime,
  readRunHistory,
  conversation,
  detail,
  activity,
  fileCount,
  onOpenFiles,
  onStopRun,
}: ChatPaperViewsInput) {
  const runtime = paperRuntime instanceof PaperRuntime ? paperRuntime : null;
  const snapshot = usePaperSnapshot(runtime ?? idle);
  const updater = useUpdater();
  const [panel, setPanel] = useState<"chapters" | "content" | null>(null);
  const [sourceOpen, setSourceOpen] = useState(false);
  const conversationId = conversation?.id ?? null;
  const source = typeof conversation?.source === "string" ? conversation.source : null;

  useEffect(() => {
    setPanel(null);
    if (runtime) void selectPaperConversation(runtime, conversationId === null ? null : { id: conversationId, source });
  }, [runtime, conversationId, source]);

  if (!runtime) return { taskPanel: null as ReactNode, contextPanel: null as ReactNode, sourceOpen: false };
  const workspace = snapshot.conversationId === conversationId ? snapshot.workspace : null;
  const project = workspace?.project ?? null;
  const model = buildTaskPanelModel(detail, activity, snapshot, null, null);
  const summary = paperStatusSummary(snapshot);
  const cancelJobId = model?.kind === "paper" ? model.cancelJobId : null;
  const continueAction = model?.kind === "paper" && !cancelJobId && summary?.actionLabel ? summary : null;
  const runStopping = activity?.phase === "cancelling";

  const runContinue = () => {
    let release: (() => void) | undefined;
    try {
      release = updater?.beginLocalOperation(UPDATE_BLOCKER_TEXTS.paperRequestSubmitting);
    } catch {
      return;
    }
    runtime
      .continueGeneration()
      .catch(() => undefined)
      .finally(() => release?.());
  };

  const taskPanel = model ? (
    <TaskPanel
      key={model.id}
      model={model}
      runtime={{ readRunHistory }}
      activity={activity}
      onOpenPaper={() => setPanel("content")}
      onOpenChapters={project ? () => setPanel("chapters") : undefined}
      onOpenFiles={onOpenFiles}
      fileCount={fileCount}
      actionLabel={
        cancelJobId
          ? snapshot.cancelling
            ? "正在停止…"
            : "停止"
          : activity
            ? runStopping
              ? "正在停止…"
              : "停止"
            : (continueAction?.actionLabel ?? null)
      }
      actionDisabled={
        cancelJobId
          ? snapshot.cancelling
          : activity
            ? runStopping
            : (continueAction?.actionDisabled ?? false) || snapshot.continuing
      }
      onAction={() => {
        if (cancelJobId) runtime.cancelGeneration(cancelJobId).catch(() => undefined);
        else if (activity) onStopRun();
        else runContinue();
      }}
    />
  ) : null;

  let contextPanel: ReactNode = null;
  if (project && panel === "content" && workspace?.latest_artifact) {
    contextPanel = (
      <PaperContentView
        key={project.project_id}
        runtime={runtime}
        project={project}
        latestArtifact={workspace.latest_artifact}
        onClose={() => setPanel(null)}
        onBackToChapters={() => setPanel("chapters")}
        sourcePanelOpen={sourceOpen}
        sourcePanelWidth={300}
        onSourcePanelOpenChange={setSourceOpen}
      />
    );
  } else if (project && panel !== null) {
    contextPanel = (
      <PaperChaptersPanel
        project={project}
        runtime={runtime}
        onClose={() => setPanel(null)}
        onSelect={(keys, _title, mode) => (mode === "write" ? runtime.writeChapters(project, keys) : undefined)}
        onPaper={() => setPanel("content")}
        researchRunning={activity !== null}
      />
    );
  }
  return { taskPanel, contextPanel, sourceOpen: contextPanel !== null && panel === "content" && sourceOpen };
}
