import { useEffect, useRef, useState, type Dispatch, type ReactNode, type SetStateAction } from "react";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { PaperArtifact } from "../paperTypes";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { sourcePanelWidth } from "../../ui/layout/widthBounds";
import { ActivityBar } from "../../ui/frame/framePieces";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdater } from "../../updates/updateContext";
import type { ReadRunHistory } from "../../ui/agent/useRunHistory";
import type { PaperStorePort } from "../paperStorePort";
import { paperEntryAction, paperStatusSummary, selectPaperConversation } from "../paperViewModels";
import { TaskPanel } from "../taskPanel/TaskPanel";
import { buildCurrentTaskPanelModel, type TaskPanelSubject } from "../taskPanel/taskPanelModel";
import { PaperChaptersPanel } from "./PaperChaptersPanel";
import { PaperContentView } from "./PaperContentView";
import { PaperSetupDialog } from "./PaperSetupDialog";
import { usePaperFollowUps } from "./usePaperFollowUps";
import { usePaperSnapshot } from "./usePaperSnapshot";

/** The request being clarified, as far as the paper entry reads it. */
export interface PaperEntryRequest {
  status: string;
  input?: { content?: string; template_id?: number | null } | null;
  decision?: { action?: string; suggested_title?: string | null } | null;
  selected_skills?: readonly { name: string }[] | null;
}

/** The request flow's paper paths. */
export interface PaperRequestPaths<Request, Skill> {
  submitDerivedRequest(
    content: string,
    attachments: [],
    skills: Skill[],
    extra: { template_id?: number; reference_material?: string; section_keys?: string[]; chapter_action?: "research" },
  ): Promise<void>;
  createPaperFromRequest(request: Request, templateId?: number, topic?: string): Promise<void>;
  resumeChapterHandoff(requestId: string): Promise<void>;
  researchContent(topic: string, title: string): string;
}

export interface ChatPaperViewsInput<Request extends PaperEntryRequest, Skill extends { name: string }> {
  /** The composition's paper store. */
  paperRuntime: PaperStorePort;
  readRunHistory: ReadRunHistory;
  conversation: { id: number; source?: unknown } | null;
  detail: ConversationDetail | null;
  activity: ConversationActivity | null;
  fileCount: number;
  onOpenFiles: () => void;
  /** A request operation is in flight or the conversation is busy. */
  busy: boolean;
  request: Request | null;
  /** Whether the status line may speak: no current request and no error text. */
  statusLineFree: boolean;
  /** What the task panel follows; none while a question is understood or failed before it was sent. */
  taskPanelSubject: TaskPanelSubject | null;
  flow: PaperRequestPaths<Request, Skill>;
  draftSkills: readonly Skill[];
  schoolKey: string;
  /** The setup dialog's open flag lives with the workspace: the request flow opens and closes it too. */
  setupOpen: boolean;
  onSetupOpenChange: (open: boolean) => void;
  /** Counts the request flow's asks to show the chapters panel: each new count opens it. */
  panelOpenings: number;
  onRevise: (sectionKeys: string[], title: string) => void;
  onStopRun: () => void;
  /** Opening a paper view closes the file preview. */
  onPaperViewOpened: () => void;
  previewShown: boolean;
  sourcePanelOpen: boolean;
  onSourcePanelOpenChange: (open: boolean) => void;
  workspaceWidth: number;
  /** False while the settings view hides the workspace. */
  visible: boolean;
  /** Reads the conversation again (the conversation store's select). */
  reloadConversation: (conversationId: number) => Promise<unknown>;
  /** The paper panel's open flag, held by the workspace (the introduction waits while it is open). */
  panelOpenState: [boolean, Dispatch<SetStateAction<boolean>>];
}

/**
 * The paper pieces of the chat workspace: the paper store follows the shown conversation; the header's
 * paper entry with its setup dialog; the task panel and the status line above the composer; the chapters
 * panel or the content reader in the context panel.
 */
export function useChatPaperViews<Request extends PaperEntryRequest, Skill extends { name: string }>(
  input: ChatPaperViewsInput<Request, Skill>,
) {
  const { paperRuntime, conversation, detail, activity, request, flow } = input;
  const runtime = paperRuntime;
  const snapshot = usePaperSnapshot(runtime);
  const updater = useUpdater();
  const [panelOpen, setPanelOpen] = input.panelOpenState;
  const [view, setView] = useState<"chapters" | "content">("chapters");
  const { setupOpen, onSetupOpenChange: setSetupOpen } = input;
  const conversationId = conversation?.id ?? null;
  const source = typeof conversation?.source === "string" ? conversation.source : null;
  const { onSourcePanelOpenChange, onPaperViewOpened } = input;

  useEffect(() => {
    setPanelOpen(false);
    setSetupOpen(false);
    onSourcePanelOpenChange(false);
    void selectPaperConversation(runtime, conversationId === null ? null : { id: conversationId, source });
  }, [runtime, conversationId, source]); // eslint-disable-line react-hooks/exhaustive-deps

  const workspace = snapshot.conversationId === conversationId ? snapshot.workspace : null;
  const project = workspace?.project ?? null;
  const projectId = project?.project_id ?? null;
  useEffect(() => setView("chapters"), [projectId]);
  useEffect(() => {
    if (input.previewShown) setPanelOpen(false);
  }, [input.previewShown, setPanelOpen]);
  usePaperFollowUps({
    paperStore: runtime,
    paperConversationId: snapshot.conversationId,
    conversationId,
    detail,
    project,
    latestAutoDraftJob: workspace?.latest_auto_draft_job,
    activityRunning: activity !== null,
    busy: input.busy,
    visible: input.visible,
    onResearchArrived: () => {
      setView("chapters");
      setPanelOpen(true);
    },
    reloadConversation: input.reloadConversation,
  });
  const entry = paperEntryAction(snapshot);
  useEffect(() => {
    if (entry.kind !== "setup") setSetupOpen(false);
  }, [entry.kind, setSetupOpen]);

  // Read the store, not this render: a panel's callback may run after the store moved on (an assembly
  // publishes its first version while the click's render still shows none).
  const openPaperView = (next: "chapters" | "content", assembled?: PaperArtifact) => {
    const held = runtime?.getSnapshot();
    const current = held?.conversationId === conversationId ? held.workspace : null;
    if (!current?.project || (next === "content" && !current.latest_artifact && !assembled)) return;
    onPaperViewOpened();
    setSetupOpen(false);
    setView(next);
    onSourcePanelOpenChange(false);
    setPanelOpen(true);
  };
  const openings = input.panelOpenings;
  const shownOpenings = useRef(openings);
  useEffect(() => {
    if (shownOpenings.current === openings) return;
    shownOpenings.current = openings;
    onPaperViewOpened();
    setSetupOpen(false);
    setPanelOpen(true);
  }, [openings, onPaperViewOpened, setSetupOpen, setPanelOpen]);

  const subject = input.taskPanelSubject;
  const model = subject ? buildCurrentTaskPanelModel(detail, activity, snapshot, subject) : null;
  const summary = paperStatusSummary(snapshot);
  const cancelJobId = model?.kind === "paper" ? model.cancelJobId : null;
  const cancelling = snapshot.cancelling || workspace?.latest_auto_draft_job?.status === "cancel_requested";
  const stoppingRun = activity?.phase === "cancelling";

  const activateEntry = () => {
    if (entry.target === "setup") {
      setSetupOpen(!setupOpen);
      return;
    }
    if (entry.target !== "continue" || entry.disabled || input.busy || activity) return;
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

  const prepared =
    request !== null && (request.status === "paper_confirmation" || request.decision?.action === "paper_create");
  const showGroup = conversationId !== null && (project !== null || (detail?.messages.length ?? 0) > 0 || prepared);
  const entryShown = (entry.kind === "setup" || entry.kind === "continue") && entry.label !== null;
  // A first read that gave up leaves no workspace and nothing would read again: offer it (the message
  // itself shows with the composer's operation issue).
  const readIssue = snapshot.issue?.action === "select" || snapshot.issue?.action === "refresh";
  const readFailed = workspace === null && snapshot.conversationId === conversationId && !snapshot.loading && readIssue;
  const header = showGroup ? (
    <div className="paper-entry-wrap">
      {project && (
        <button
          type="button"
          className="paper-entry-button"
          aria-pressed={panelOpen}
          onClick={() => openPaperView("chapters")}
        >
          查看章节
        </button>
      )}
      {readFailed && (
        <button
          type="button"
          className="paper-entry-button"
          title="论文状态读取失败，点击重新读取"
          onClick={() => void runtime.refresh("refresh").catch(() => undefined)}
        >
          重试
        </button>
      )}
      {entryShown && (
        <button
          type="button"
          className="paper-entry-button"
          disabled={entry.disabled || input.busy || activity !== null}
          aria-pressed={entry.kind === "setup" ? setupOpen : undefined}
          onClick={activateEntry}
        >
          {entry.label}
        </button>
      )}
      {setupOpen && (
        <PaperSetupDialog
          key={input.schoolKey}
          runtime={runtime}
          onClose={() => setSetupOpen(false)}
          initialTopic={request?.decision?.suggested_title || request?.input?.content || ""}
          initialTemplateId={request?.input?.template_id ?? null}
          prepared={prepared}
          selectedSkills={prepared ? (request?.selected_skills ?? []) : input.draftSkills}
          onSubmit={(topic, templateId, material) =>
            prepared && request
              ? flow.createPaperFromRequest(request, templateId, topic)
              : flow.submitDerivedRequest(topic, [], [...input.draftSkills], {
                  template_id: templateId,
                  reference_material: material,
                })
          }
        />
      )}
    </div>
  ) : null;

  let actionLabel: string | null = null;
  let actionDisabled = false;
  let onAction: () => void = () => {};
  if (cancelJobId) {
    actionLabel = cancelling ? "正在停止…" : "停止";
    actionDisabled = cancelling;
    onAction = () => void runtime.cancelGeneration(cancelJobId).catch(() => undefined);
  } else if (activity && model?.running) {
    // A panel whose task has ended offers no 停止, even while the run's stream is still settling.
    actionLabel = stoppingRun ? "正在停止…" : "停止";
    actionDisabled = stoppingRun;
    onAction = input.onStopRun;
  } else if (model?.kind === "paper" && summary?.actionLabel) {
    actionLabel = summary.actionLabel;
    actionDisabled = Boolean(summary.actionDisabled) || input.busy || snapshot.continuing;
    onAction = activateEntry;
  }

  const taskPanel = model ? (
    <TaskPanel
      key={model.id}
      model={model}
      runtime={{ readRunHistory: input.readRunHistory }}
      activity={model.run ? activity : null}
      onOpenPaper={() => openPaperView("content")}
      onOpenChapters={project ? () => openPaperView("chapters") : undefined}
      onOpenFiles={input.onOpenFiles}
      fileCount={input.fileCount}
      actionLabel={actionLabel}
      actionDisabled={actionDisabled}
      onAction={onAction}
    />
  ) : null;

  const statusLine =
    summary && input.statusLineFree ? (
      <ActivityBar
        label={summary.label}
        text={summary.text}
        tone={summary.tone === "failed" ? "failed" : "default"}
        actionLabel={summary.actionLabel}
        actionDisabled={Boolean(summary.actionDisabled) || input.busy}
        onAction={activateEntry}
      />
    ) : null;

  const sourceShown = Boolean(
    input.sourcePanelOpen && panelOpen && project && workspace?.latest_artifact && !input.previewShown,
  );
  const sourceWidth = sourceShown ? sourcePanelWidth(input.workspaceWidth) : 0;

  let contextPanel: ReactNode = null;
  if (project && panelOpen && view === "content" && workspace?.latest_artifact) {
    contextPanel = (
      <PaperContentView
        key={project.project_id}
        runtime={runtime}
        project={project}
        latestArtifact={workspace.latest_artifact}
        onClose={() => setPanelOpen(false)}
        onBackToChapters={() => setView("chapters")}
        sourcePanelOpen={sourceShown}
        sourcePanelWidth={sourcePanelWidth(input.workspaceWidth)}
        onSourcePanelOpenChange={onSourcePanelOpenChange}
      />
    );
  } else if (project && panelOpen) {
    contextPanel = (
      <PaperChaptersPanel
        project={project}
        runtime={runtime}
        onClose={() => setPanelOpen(false)}
        onSelect={(keys, title, mode) => {
          if (mode === "write") return runtime.writeChapters(project, keys);
          if (mode === "revise") return input.onRevise(keys, title);
          return flow.submitDerivedRequest(flow.researchContent(project.topic, title), [], [], {
            section_keys: keys,
            chapter_action: "research",
          });
        }}
        onPaper={(assembled) => openPaperView("content", assembled)}
        researchRunning={activity !== null || input.busy}
        onResumeHandoff={(requestId) => flow.resumeChapterHandoff(String(requestId))}
      />
    );
  }
  return {
    header,
    taskPanel,
    statusLine,
    contextPanel,
    sourceWidth: contextPanel ? sourceWidth : 0,
    openPaperView,
  };
}
