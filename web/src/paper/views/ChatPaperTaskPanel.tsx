// The task panel over the composer: the current request's task, the paper being written or the live run.
import { shownByStore } from "../../lib/shownByStore";
import { TaskPanel } from "../taskPanel/TaskPanel";
import { buildCurrentTaskPanelModel, type TaskPanelSubject } from "../taskPanel/taskPanelModel";
import { paperStatusSummary } from "../paperViewModels";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import type { OpenPaperView } from "./showPaperView";
import { usePaperEntryAction } from "./usePaperEntryAction";

export interface ChatPaperTaskPanelProps {
  stores: ChatPaperStores;
  /** What the panel follows, as the chat decided. */
  subject: TaskPanelSubject;
  onOpenView: OpenPaperView;
  onOpenFiles: () => void;
  fileCount: number;
  onStopRun: () => void;
  /** A request operation of the conversation is being confirmed, as the chat decided. */
  requestBusy: boolean;
}

export function ChatPaperTaskPanel({
  stores,
  subject,
  onOpenView,
  onOpenFiles,
  fileCount,
  onStopRun,
  requestBusy,
}: ChatPaperTaskPanelProps) {
  const scene = useChatPaperScene(stores);
  const { detail, activity, paper, workspace, project } = scene;
  const activateEntry = usePaperEntryAction(stores, scene, requestBusy);
  const model = buildCurrentTaskPanelModel(detail, activity, paper, subject);
  if (!model) return null;

  const summary = paperStatusSummary(paper);
  const cancelJobId = model.kind === "paper" ? model.cancelJobId : null;
  const cancelling = paper.cancelling || workspace?.latest_auto_draft_job?.status === "cancel_requested";
  const stoppingRun = activity?.phase === "cancelling";
  let actionLabel: string | null = null;
  let actionDisabled = false;
  let onAction: () => void = () => {};
  if (cancelJobId) {
    actionLabel = cancelling ? "正在停止…" : "停止";
    actionDisabled = cancelling;
    onAction = () => void shownByStore(() => stores.paper.cancelGeneration(cancelJobId));
  } else if (activity && model.running) {
    // A panel whose task has ended offers no 停止, even while the run's stream is still settling.
    actionLabel = stoppingRun ? "正在停止…" : "停止";
    actionDisabled = stoppingRun;
    onAction = onStopRun;
  } else if (model.kind === "paper" && summary?.actionLabel) {
    actionLabel = summary.actionLabel;
    actionDisabled = Boolean(summary.actionDisabled) || requestBusy || paper.continuing;
    onAction = activateEntry;
  }

  return (
    <TaskPanel
      key={model.id}
      model={model}
      runtime={stores.conversations}
      activity={model.run ? activity : null}
      onOpenPaper={() => onOpenView("content")}
      onOpenChapters={project ? () => onOpenView("chapters") : undefined}
      onOpenFiles={onOpenFiles}
      fileCount={fileCount}
      actionLabel={actionLabel}
      actionDisabled={actionDisabled}
      onAction={onAction}
    />
  );
}
