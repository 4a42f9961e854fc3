// The chat page of the signed-in frame: header, notices, the conversation canvas and the composer.
// Request-flow cards, uploads, paper views and the file preview join this view in their own files.
import "../chrome/chrome.css";
import "./chat.css";

import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useReducer,
  useRef,
  useState,
  type KeyboardEvent,
} from "react";

import type { ChatWorkspaceProps } from "./chatWorkspaceProps";
import { activityOf } from "../../runs/store/conversationStorePort";
import type { TaskRecord } from "../../runs/protocol/records";
import { buildMessageSlots } from "../../runs/view/messageSlots";
import type { ConversationFile, SuggestedAction } from "../../runs/view/types";
import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { useUpdateBlocker, useUpdateSelection } from "../../updates/updateContext";
import { inertProps } from "../../ui/inertProps";
import { useStoreSnapshot } from "../../ui/useStoreSnapshot";
import { ConversationCanvas, MessageRow } from "../../ui/frame/framePieces";
import { initialProgressOpenState, progressOpenReducer } from "../chrome/progressOpenReducer";
import type { ReplyRowActions } from "../chrome/replyRowActions";
import { hasDraftContent } from "../composer/composerDraft";
import { isSendKey } from "../composer/composerKeys";
import { COMPOSER_SEND_HINT, composerPlaceholder } from "../composer/DraftHeaderParts";
import { useComposerDraft } from "../composer/useComposerDraft";
import { useComposerHandover } from "../composer/useComposerHandover";
import { PaperTemplatePicker } from "../composer/PaperTemplatePicker";
import { SkillComposer } from "../composer/SkillComposer";
import { ChatPaperEntry } from "../../paper/views/ChatPaperEntry";
import { ChatPaperPanel } from "../../paper/views/ChatPaperPanel";
import { chatPaperPanelLayout } from "../../paper/views/chatPaperPanelLayout";
import { ChatPaperStatusLine } from "../../paper/views/ChatPaperStatusLine";
import { ChatPaperTaskPanel } from "../../paper/views/ChatPaperTaskPanel";
import { useChatPaperFollow } from "../../paper/views/useChatPaperFollow";
import { sourcePanelWidth } from "../../ui/layout/widthBounds";
import { useElementWidth } from "../../ui/layout/useElementWidth";
import { useShelfFileSave } from "../files/useShelfFileSave";
import { useWorkspaceAttachments } from "../files/useWorkspaceAttachments";
import { useUploadErrors } from "../uploads/useUploadErrors";
import { OnboardingTour } from "../onboarding/OnboardingTour";
import { hintObservations } from "../onboarding/hintObservations";
import { DropCatcher } from "../uploads/DropCatcher";
import { DropIndicator } from "../uploads/DropIndicator";
import { usePaperSnapshot } from "../../paper/views/usePaperSnapshot";
import { ChapterSelectionCard, ChapterSelectionSummary } from "../requestCards/ChapterSelectionCard";
import { RequestDecisionCard } from "../requestCards/RequestDecisionCard";
import { RequestEchoRows } from "../requestCards/RequestViews";
import { activeMessageIdOf } from "./activeMessage";
import { ChatContextPanel } from "./ChatContextPanel";
import { contextPanelPlacement } from "./contextPanelPlacement";
import { ChatHeader } from "./ChatHeader";
import { ChatInputHeader } from "./ChatInputHeader";
import { chatStatusOf } from "./chatStatus";
import { NewConversationState, PaperCreatedState, WelcomeState } from "./ChatCanvas";
import { ChatMessageList } from "./ChatMessageList";
import { ConversationLoading } from "./ConversationLoading";
import { withoutPendingRetryPair } from "./pendingRetryRows";
import { useConversationFiles } from "./conversationFilesView";
import { WorkspaceNotices } from "./WorkspaceNotices";
import { AreaBoundary } from "../../ui/AreaBoundary";
import { ConversationLoadFailure } from "./ConversationLoadFailure";
import { chatViewModel } from "./chatViewModel";
import { focusIsFree } from "../../ui/focusIsFree";
import { shownByStore } from "../../lib/shownByStore";
import { useReplyLocator } from "./useReplyLocator";
import { initialWorkspacePanels, workspacePanelsReducer } from "./workspacePanelsReducer";

export type { ChatWorkspaceProps } from "./chatWorkspaceProps";

export function ChatWorkspace(props: ChatWorkspaceProps) {
  const { userId, runtime, paperRuntime, snapshot, visible, theme, restoration, stores } = props;
  const detail = snapshot.activeConversation ?? null;
  const conversationId = snapshot.activeConversationId;
  const conversation = useMemo(
    () => snapshot.conversations.find((candidate) => candidate.id === conversationId) ?? null,
    [snapshot.conversations, conversationId],
  );
  const activity = conversationId !== null ? activityOf(snapshot, conversationId) : null;
  const activeMessageId = activity ? activeMessageIdOf(detail, activity.runId) : null;
  const activeTask = activity?.runId ? (detail?.tasks.find((task) => task.run_id === activity.runId) ?? null) : null;

  const draft = useComposerDraft(stores.draft);
  const [panels, dispatchPanels] = useReducer(workspacePanelsReducer, initialWorkspacePanels);
  const [progress, dispatchProgress] = useReducer(progressOpenReducer, initialProgressOpenState);
  const [resuming, setResuming] = useState(() => conversationId === null && draft.resumeConversationId !== null);
  const paperState = usePaperSnapshot(paperRuntime);
  const flow = stores.requestFlow;
  const flowState = useStoreSnapshot(flow);
  const uploadItems = useStoreSnapshot(stores.uploads);
  const draftSnapshot = useStoreSnapshot(stores.draft);
  const hasProject = (paperState.workspace?.project ?? null) !== null;
  const canvasRef = useRef<HTMLElement>(null);
  const composerRef = useRef<HTMLTextAreaElement>(null);
  const endRef = useRef<HTMLDivElement>(null);

  // A conversation change (or a new source for it) resets the panels and points the draft at it.
  const source = typeof conversation?.source === "string" ? conversation.source : null;
  const draftDispatch = draft.dispatch;
  useLayoutEffect(() => {
    draftDispatch({ type: "sync-conversation", conversationId });
    dispatchPanels({ type: "sync-conversation", conversationId });
  }, [conversationId, source, draftDispatch]);

  // Reopen the conversation the user last drafted in; the target is read once, at mount.
  const resumeTarget = resuming ? draft.resumeConversationId : null;
  useEffect(() => {
    if (resumeTarget === null) return;
    let current = true;
    // The frame activates the store in its own effect, which runs after this one: select once it has.
    Promise.resolve()
      .then(() => shownByStore(() => runtime.selectConversation(resumeTarget)))
      .finally(() => {
        if (current) setResuming(false);
      });
    return () => {
      current = false;
    };
  }, [resumeTarget, runtime]);

  // A paper template belongs to a school.
  const schoolId = props.schoolId;
  const templateSchool = useRef(schoolId);
  useEffect(() => {
    if (templateSchool.current === schoolId) return;
    templateSchool.current = schoolId;
    draftDispatch({ type: "remove-template" });
  }, [schoolId, draftDispatch]);

  // A reply's process is open while its run is followed.
  useEffect(() => {
    dispatchProgress({ type: "sync-activity", activeMessageIds: activeMessageId === null ? [] : [activeMessageId] });
  }, [activeMessageId]);

  useUpdateBlocker(draft.issue !== null && hasDraftContent(draft.state) ? UPDATE_BLOCKER_TEXTS.draftNotStored : null);

  const { files, protocolError } = useConversationFiles(detail);

  // Files: preview in the context panel, saving where the user chooses, attachments by picker or drop.
  const { saveShelfFile, feedback: saveFeedback, clearFeedback: clearSaveFeedback } = useShelfFileSave(runtime);
  const downloadFile = useCallback(
    (file: ConversationFile) => void shownByStore(() => saveShelfFile(file)),
    [saveShelfFile],
  );
  const openPreview = useCallback(
    (file: ConversationFile) => dispatchPanels({ type: "open-preview", fileKey: file.key }),
    [],
  );
  const previewFile = useMemo(() => {
    if (!files || panels.previewFileKey === null) return null;
    const all = [...files.sources, ...files.generatedGroups.flatMap((group) => group.files)];
    return all.find((file) => file.key === panels.previewFileKey) ?? null;
  }, [files, panels.previewFileKey]);
  useEffect(() => {
    if (panels.previewFileKey !== null && previewFile === null && files !== null)
      dispatchPanels({ type: "close-preview" });
  }, [panels.previewFileKey, previewFile, files]);
  useEffect(() => clearSaveFeedback(), [conversationId, clearSaveFeedback]);
  // The context panel's width follows the layout preference, within what the workspace leaves it.
  const layoutRef = useRef<HTMLDivElement>(null);
  const workspaceWidth = useElementWidth(layoutRef);
  const installingUpdate = useUpdateSelection((update) => update.phase === "installing");
  const uploadErrors = useUploadErrors(conversationId);
  const paperStores = stores.paper;
  const paperPanelState = useStoreSnapshot(paperStores.panel);
  const paperLayout = chatPaperPanelLayout({
    paper: paperState,
    panel: paperPanelState,
    conversationId,
    previewShown: previewFile !== null,
    sourcePanelOpen: props.sourcePanelOpen,
  });
  const model = chatViewModel({
    conversations: snapshot,
    flow: flowState,
    paper: paperState,
    uploads: uploadItems,
    draft: draftSnapshot,
    view: {
      visible,
      resuming,
      restorationPending: restoration !== null && restoration !== undefined,
      installingUpdate,
      tutorialBlocked: props.tutorialBlocked,
      skillLibraryOpen: props.skillLibraryOpen,
      paperPanelOpen: paperLayout.view !== null,
      shelfOpen: panels.shelfOpen,
      sourcePanelOpen: props.sourcePanelOpen,
      layoutPreferenceIssue: (props.layoutPreferenceIssue ?? null) !== null,
      uploadErrors: uploadErrors.errors.length,
    },
  });
  const attachments = useWorkspaceAttachments({
    queue: stores.uploads,
    conversationId,
    draft: draft.state,
    dispatch: draft.dispatch,
    refusal: model.attachmentRefusal,
    errors: uploadErrors,
  });
  const { request: requestView, operationIssue } = model;
  // A conversation whose read failed shows its error in its place and is never reopened at start.
  const forgetResume = draft.forgetResume;
  const { readFailed } = model;
  useEffect(() => {
    if (readFailed && conversationId !== null) forgetResume(conversationId);
  }, [readFailed, conversationId, forgetResume]);
  useUpdateBlocker(model.paperSubmitting ? UPDATE_BLOCKER_TEXTS.paperRequestSubmitting : null);
  const openShelf = useCallback(() => dispatchPanels({ type: "open-shelf" }), []);
  const closePreview = useCallback(() => dispatchPanels({ type: "close-preview" }), []);
  const closeShelf = useCallback(() => dispatchPanels({ type: "close-shelf" }), []);
  const locator = useReplyLocator({
    conversationId,
    shelfOpen: panels.shelfOpen,
    canvas: canvasRef,
    onOpenShelf: openShelf,
    onCloseShelf: closeShelf,
  });
  const slotIdOf = useCallback(
    (messageId: number) => {
      if (!detail) return messageId;
      try {
        return (
          buildMessageSlots(detail).find((slot) => slot.representedMessageIds.includes(messageId))?.message.id ??
          messageId
        );
      } catch {
        return messageId;
      }
    },
    [detail],
  );

  const tourObservations = useMemo(
    () =>
      hintObservations({
        progressKey: requestView.progressKey,
        detail,
        files,
        previewFileKey: panels.previewFileKey,
      }),
    [requestView.progressKey, detail, files, panels.previewFileKey],
  );
  const { home, conversationArea: area } = model;

  // Coming back from the settings view: scroll position and focus as they were, once per return.
  const { onRestoreAccountTrigger, onConsumeRestoration } = props;
  const restored = useRef<typeof restoration>(null);
  useLayoutEffect(() => {
    if (!visible || !restoration || restored.current === restoration) return;
    restored.current = restoration;
    if (restoration.conversationId === conversationId) {
      if (canvasRef.current) canvasRef.current.scrollTop = restoration.scrollTop;
      if (restoration.focusTarget === "composer") composerRef.current?.focus();
      else if (restoration.focusTarget === "account-trigger") onRestoreAccountTrigger();
    }
    onConsumeRestoration();
  }, [visible, restoration, conversationId, onRestoreAccountTrigger, onConsumeRestoration]);

  const messageCount = detail?.messages.length ?? 0;
  const chapterChoicePending = requestView.chapterChoicePending;
  // The end of a run (a stop, a failure) changes the last reply in place: bring its card into view too.
  const runLive = activity !== null;
  // Coming back from the settings is no change: the canvas keeps where the user was (restored above).
  const endKey = `${conversationId}:${messageCount}:${chapterChoicePending}:${runLive}`;
  const scrolledFor = useRef<string | null>(null);
  useEffect(() => {
    if (!visible) return;
    const changed = scrolledFor.current !== endKey;
    scrolledFor.current = endKey;
    if (changed) endRef.current?.scrollIntoView?.({ block: "end" });
  }, [visible, endKey]);

  const selectAction = useCallback(
    (action: SuggestedAction) => {
      draftDispatch({ type: "set-content", content: action.prompt });
      composerRef.current?.focus();
    },
    [draftDispatch],
  );

  // The composer gives up the focus while it is disabled, remade for a new conversation or standing aside
  // for the decision card; after a send or a card it takes it back whenever the focus has fallen to the page,
  // until the user points somewhere or moves the focus elsewhere (so a selection in a reply is never taken).
  const composerWantsFocus = useRef(false);
  const cardShown = requestView.decisionCard !== null;
  const cardWasShown = useRef(false);
  if (cardWasShown.current !== cardShown) {
    cardWasShown.current = cardShown;
    if (!cardShown) composerWantsFocus.current = true;
  }
  const send = () => {
    composerWantsFocus.current = true;
    void flow.submitDraftRequest();
  };
  useEffect(() => {
    const letGo = () => {
      composerWantsFocus.current = false;
    };
    document.addEventListener("pointerdown", letGo, true);
    return () => document.removeEventListener("pointerdown", letGo, true);
  }, []);
  // A conversation created while the user typed gets what they typed once the creation answers.
  const draftShown = draft.state.conversationId === conversationId && !stores.draft.awaitsCarry();
  useComposerHandover(composerRef, conversationId, draftShown);
  const composerReady = model.mayType && !cardShown && visible;
  useEffect(() => {
    if (!composerWantsFocus.current || document.activeElement === composerRef.current) return;
    if (!focusIsFree()) {
      composerWantsFocus.current = false;
      return;
    }
    if (composerReady) composerRef.current?.focus();
  });

  const stop = () => {
    if (conversationId !== null) void shownByStore(() => runtime.stopConversation(conversationId));
  };
  const { onSourcePanelOpenChange } = props;
  const requestBusy = requestView.busy;
  const openPaperView = useChatPaperFollow(paperStores, {
    visible,
    requestBusy,
    previewShown: previewFile !== null,
    onPanelOpened: closePreview,
    onSourcePanelOpenChange,
  });
  const paperPanel =
    paperLayout.view === null ? null : (
      <ChatPaperPanel
        stores={paperStores}
        view={paperLayout.view}
        sourceShown={paperLayout.sourceShown}
        sourcePanelWidth={sourcePanelWidth(workspaceWidth)}
        onSourcePanelOpenChange={onSourcePanelOpenChange}
        onOpenView={openPaperView}
        requestBusy={requestBusy}
        onRevise={(sectionKeys, title) => {
          draft.dispatch({ type: "select-chapter", sectionKeys, title, action: "revise" });
          composerRef.current?.focus();
        }}
      />
    );
  const placement = contextPanelPlacement({
    shown: previewFile !== null || paperPanel !== null,
    sourceShown: paperLayout.sourceShown,
    workspaceWidth,
    preferredWidth: props.layout.contextPanelWidth,
  });

  const unlockResult = useCallback(
    (task: TaskRecord) => runtime.unlockResearchResult(task.conversation_id, task.task_id),
    [runtime],
  );
  // A row reads its run's history again when this function changes: it changes with the store alone.
  const readRunHistory = useCallback((runId: string) => runtime.readRunHistory(runId), [runtime]);
  const { viewFiles } = locator;
  const rowActions = useMemo<ReplyRowActions>(
    () => ({
      toggleProgress: (messageId) => dispatchProgress({ type: "toggle-progress", messageId }),
      readRunHistory,
      selectAction,
      regenerate: (task) => flow.regenerateReply(task.assistant_message_id),
      loadPreview: (file, signal) =>
        runtime.previewConversationFile(file.previewUrl ?? file.downloadUrl, signal, false),
      preview: openPreview,
      download: downloadFile,
      openFiles: viewFiles,
    }),
    [runtime, readRunHistory, flow, selectAction, openPreview, downloadFile, viewFiles],
  );
  const regeneratingTaskId = requestView.regeneratingTaskId;
  // A regenerated reply's row stands for the new question and reply until the service links them to it.
  const listDetail = useMemo(
    () => (detail ? withoutPendingRetryPair(detail, regeneratingTaskId) : null),
    [detail, regeneratingTaskId],
  );
  const retry = requestView.retryDecoration;
  const decorateTask = useCallback(
    (task: TaskRecord) =>
      retry && task.task_id === retry.taskId ? { ...task, retry_request: retry.retryRequest } : task,
    [retry],
  );
  const summaryText = requestView.current?.decision?.summary;
  const requestSummary =
    requestView.replyMessageId !== null && typeof summaryText === "string" && summaryText !== ""
      ? { messageId: requestView.replyMessageId, text: summaryText }
      : null;
  const { recordedSelection, replyMessageId } = requestView;
  const replyChapterSelection = useMemo(
    () =>
      recordedSelection && replyMessageId !== null
        ? { messageId: replyMessageId, node: <ChapterSelectionSummary selection={recordedSelection} /> }
        : null,
    [recordedSelection, replyMessageId],
  );
  const decisionCard = requestView.decisionCard ? (
    <RequestDecisionCard
      key={requestView.decisionCard.key}
      request={requestView.decisionCard.request}
      busy={requestView.busy}
      error={flowState.errorText}
      onAnswer={(answer) => void flow.answerRequest(answer)}
      onContinue={() => void flow.continueRequest()}
      onCancel={() => void flow.cancelRequest()}
      onPaper={() => void flow.choosePaperTemplate()}
      onPurchase={model.purchaseOffered ? props.onOpenRecharge : null}
    />
  ) : null;

  const inputHeader = (
    <ChatInputHeader
      draft={draft}
      busy={requestView.busy}
      operationIssue={operationIssue}
      onRecharge={props.onOpenRecharge}
      onCloseIssue={() => {
        flow.clearErrorText();
        runtime.clearIssue();
        paperRuntime.clearIssue();
      }}
    />
  );

  return (
    <div
      ref={layoutRef}
      className={placement.className}
      style={placement.style}
      hidden={!visible}
      aria-hidden={visible ? undefined : "true"}
      {...inertProps(!visible)}
    >
      <main
        className={home ? "tsw-chat-workspace tessary-home" : "tsw-chat-workspace"}
        aria-label="对话"
        {...attachments.drop.dragHandlers}
      >
        <DropCatcher {...attachments.drop.catcher} />
        <DropIndicator
          active={attachments.drop.isDragOver}
          text={attachments.drop.indicatorText}
          blocked={model.attachmentRefusal !== null}
        />
        <ChatHeader
          conversation={
            conversation ? { ...conversation, school_name: conversation.school_name ?? detail?.school_name } : null
          }
          theme={theme}
          onToggleTheme={props.onToggleTheme}
          files={files}
          protocolError={protocolError}
          shelfOpen={panels.shelfOpen}
          fileGroupFocus={locator.fileGroupFocus}
          onToggleShelf={() => dispatchPanels({ type: "toggle-shelf" })}
          onCloseShelf={closeShelf}
          onLocateReply={(messageId) => locator.viewReply(slotIdOf(messageId))}
          onPreview={openPreview}
          onDownload={downloadFile}
          paperActions={
            <ChatPaperEntry
              stores={paperStores}
              onOpenView={openPaperView}
              draftSkills={draft.state.selectedSkills}
              schoolKey={props.schoolId === null ? "none" : String(props.schoolId)}
              requestBusy={requestBusy}
            />
          }
        />
        <WorkspaceNotices
          uploadErrors={attachments.errors}
          layoutPreferenceIssue={props.layoutPreferenceIssue ?? null}
          onDismissLayoutPreferenceIssue={props.onDismissLayoutPreferenceIssue}
          saveFeedback={saveFeedback}
          onCloseSaveFeedback={clearSaveFeedback}
        />
        {area.kind !== "home" && (
          <ConversationCanvas
            ref={canvasRef}
            onScroll={(event) => props.onScrollPositionChange(event.currentTarget.scrollTop)}
          >
            {area.kind === "load-failure" && (
              <ConversationLoadFailure
                message={area.message}
                onRetry={() => void shownByStore(() => runtime.selectConversation(area.conversationId))}
              />
            )}
            {area.kind === "welcome" && <WelcomeState />}
            {area.kind === "loading" && <ConversationLoading />}
            {area.kind === "paper-created" && (
              <PaperCreatedState topic={area.topic} onOpenChapters={() => openPaperView("chapters")} />
            )}
            {area.kind === "new-conversation" && <NewConversationState />}
            {area.kind === "messages" && listDetail && (
              <AreaBoundary
                label="对话内容"
                resetKey={conversationId}
                onFault={() => conversationId !== null && forgetResume(conversationId)}
              >
                <ChatMessageList
                  detail={listDetail}
                  activity={activity}
                  activeMessageId={activeMessageId}
                  progress={progress}
                  files={files}
                  highlightedMessageId={locator.highlightedMessageId}
                  actions={rowActions}
                  onUnlockResult={unlockResult}
                  onRecharge={props.onOpenRecharge}
                  visible={visible}
                  decorateTask={decorateTask}
                  requestSummary={requestSummary}
                  chapterSelection={replyChapterSelection}
                  requestControls={
                    requestView.decisionCard?.placement === "row" && requestView.regeneratingTaskId
                      ? { taskId: requestView.regeneratingTaskId, node: decisionCard }
                      : null
                  }
                />
              </AreaBoundary>
            )}
            {requestView.echo && (
              <RequestEchoRows
                echo={requestView.echo}
                summaryOpen={flowState.summaryOpen}
                onToggleSummary={() => flow.toggleSummary()}
              />
            )}
            {requestView.chapterRow && (
              <div className="message-list request-chapter-row">
                <MessageRow author="Tessary" side="assistant">
                  <ChapterSelectionCard
                    key={requestView.chapterRow.key}
                    selection={requestView.chapterRow.selection}
                    busy={requestView.busy}
                    error={flowState.errorText}
                    onSubmit={(keys) => void flow.submitChapterSelection(keys)}
                    onCancel={() => void flow.cancelRequest()}
                  />
                </MessageRow>
              </div>
            )}
            <div className="tsw-canvas-end" ref={endRef} />
          </ConversationCanvas>
        )}
        {requestView.decisionCard?.placement === "dock" && <div className="request-decision-dock">{decisionCard}</div>}
        <SkillComposer
          key={conversationId ?? "new"}
          ref={composerRef}
          home={home}
          concealed={requestView.decisionCard !== null}
          paperTemplates={
            hasProject ? undefined : (
              <PaperTemplatePicker
                key={props.schoolId ?? "none"}
                runtime={paperRuntime}
                selectedId={draft.state.paper?.template.template_id ?? null}
                // A template chosen while the sent question is still open would keep it from coming back.
                disabled={model.choicesLocked}
                onSelect={(template) => {
                  draft.dispatch({ type: "select-template", template });
                  composerRef.current?.focus();
                }}
              />
            )
          }
          hasPaperTemplate={draft.state.paper !== null || (draft.state.chapter ?? null) !== null}
          selectedTask={draft.state.taskIntent}
          onSelectTask={(intent) => draft.dispatch({ type: "select-task", intent })}
          onOpenPaper={() => openPaperView("chapters")}
          libraryOpen={visible && props.skillLibraryOpen}
          onLibraryOpenChange={props.onSkillLibraryOpenChange}
          skillClient={props.skillClient}
          selectedSkills={draft.state.selectedSkills}
          onSelectSkill={(skill, content) => {
            draft.dispatch({ type: "select-skill", skill });
            draft.dispatch({ type: "set-content", content });
          }}
          onRemoveSkill={(code) => draft.dispatch({ type: "remove-skill", code })}
          value={draft.state.content}
          placeholder={composerPlaceholder(draft.state)}
          disabled={!model.mayType}
          attachments={attachments.chips}
          startAction={attachments.startAction}
          status={chatStatusOf({
            owner: model.statusOwner,
            paperDelivery: model.paperDelivery,
            requestIndicator: requestView.statusIndicator,
            taskPanel: requestView.taskPanelSubject && (
              <ChatPaperTaskPanel
                stores={paperStores}
                subject={requestView.taskPanelSubject}
                onOpenView={openPaperView}
                onOpenFiles={openShelf}
                fileCount={files?.totalCount ?? 0}
                onStopRun={stop}
                requestBusy={requestBusy}
              />
            ),
            activity,
            activeTask,
            statusLine: <ChatPaperStatusLine stores={paperStores} requestBusy={requestBusy} />,
            visible,
            onRecharge: props.onOpenRecharge,
            onStopRun: stop,
            onStopDelivery: (jobId) => void shownByStore(() => paperRuntime.cancelGeneration(jobId)),
            onCheckDelivery: async () => {
              await paperRuntime.checkDelivery();
              if (conversationId !== null) await runtime.selectConversation(conversationId);
            },
          })}
          inputHeader={inputHeader}
          sendHint={COMPOSER_SEND_HINT}
          sendDisabled={!model.maySend}
          onChange={(content) => draft.dispatch({ type: "set-content", content })}
          onKeyDown={(event: KeyboardEvent<HTMLTextAreaElement>) => {
            if (!isSendKey(event)) return;
            event.preventDefault();
            if (model.maySend) send();
          }}
          onSend={send}
        />
      </main>
      <ChatContextPanel
        preview={
          previewFile && {
            store: runtime,
            file: previewFile,
            onClose: closePreview,
            onDownload: saveShelfFile,
          }
        }
        paperPanel={paperPanel}
        width={placement.width}
        bounds={placement.bounds}
        layout={props.layout}
        onLayoutChange={props.onLayoutChange}
      />
      <OnboardingTour
        userId={userId}
        surface="desktop"
        availability={model.tour.availability}
        contextId={conversationId}
        submission={flowState.submissionCounter}
        observations={tourObservations}
        hintsAllowed={model.tour.hintsAllowed}
      />
    </div>
  );
}
