// What the request flow shows, derived in one pure step from its state and the stores it reads.
import type { ChapterSelection, ClarificationRequest } from "../api/clients/requestClient";
import type { SelectedSkill } from "../api/contracts/skills";
import type { SelectedTemplate } from "../api/contracts/selectedTemplate";
import type { ConversationDetail, TaskRecord, TaskRetryRequest } from "../runs/protocol/records";
import type { FlowActivity, RequestFlowState } from "./requestFlowTypes";

export interface RequestViewInput {
  flow: RequestFlowState;
  activeConversationId: number | null;
  conversation: ConversationDetail | null;
  activity: FlowActivity | null;
  hasProject: boolean;
  setupDialogOpen: boolean;
  /** The task panel the status slot shows for what the panel follows, if any. */
  taskPanelOf: (subject: TaskPanelSubjectView) => TaskPanelHead | null;
}

/** What the request view reads of a task panel. */
export interface TaskPanelHead {
  id: string;
  running: boolean;
}

/** What the task panel follows: the current request and its task's id. */
export interface TaskPanelSubjectView {
  request: ClarificationRequest | null;
  taskId: string | null;
}

export interface EchoView {
  content: string;
  selectedSkills: SelectedSkill[];
  selectedTemplate: SelectedTemplate | null;
  /** The assistant row under the echo: absent while a chapter choice is pending. */
  assistant: { label: string; text: string } | null;
}

export interface StatusIndicator {
  label: string;
  text: string;
}

export interface RequestView {
  current: ClarificationRequest | null;
  busy: boolean;
  currentTask: TaskRecord | null;
  replyMessageId: number | null;
  regeneratingTaskId: string | null;
  echo: EchoView | null;
  chapterChoicePending: boolean;
  recordedSelection: ChapterSelection | null;
  interpreting: boolean;
  decisionCard: { request: ClarificationRequest; key: string; placement: "row" | "dock" } | null;
  retryDecoration: { taskId: string; retryRequest: TaskRetryRequest } | null;
  chapterRow: { selection: ChapterSelection; key: string } | null;
  /** What a task panel follows; none while the interpreting indicator shows or a send failed unsent. */
  taskPanelSubject: TaskPanelSubjectView | null;
  statusIndicator: StatusIndicator | null;
  progressKey: string | null;
}

export const INTERPRETING_TEXT = "正在理解你的需求…";

const NO_ECHO_STATUSES = new Set(["completed", "cancelled", "dispatched", "paper_confirmation", "failed"]);
const NO_SUBMITTING_STATUSES = new Set(["waiting", "paper_confirmation", "failed", "cancelled"]);

function isChapterSelection(value: unknown): value is ChapterSelection {
  return typeof value === "object" && value !== null && Array.isArray((value as ChapterSelection).sections);
}

/** The request the conversation holds, if it is the one the flow holds. */
export function heldRequestFor(flow: RequestFlowState, conversationId: number | null): ClarificationRequest | null {
  const held = flow.held;
  return held && held.conversation_id === conversationId ? held : null;
}

/** A request operation of the conversation is being confirmed. */
export function requestBusyFor(flow: RequestFlowState, conversationId: number | null): boolean {
  return flow.busyConversationId !== undefined && flow.busyConversationId === conversationId;
}

export function deriveRequestView(input: RequestViewInput): RequestView {
  const { flow, activeConversationId: active, conversation, activity } = input;
  const current = heldRequestFor(flow, active);
  const busy = requestBusyFor(flow, active);
  const status = current?.status ?? null;
  const tasks = conversation?.tasks ?? [];
  const messages = conversation?.messages ?? [];
  const watch = current && flow.executionWatch?.requestId === current.request_id ? flow.executionWatch : null;

  let currentTask: TaskRecord | null = null;
  if (current?.task_id) currentTask = tasks.find((task) => task.task_id === current.task_id) ?? null;
  // The watched execution's own task: the followed run's, or once it has ended the one it added.
  if (!currentTask && watch && (activity === null || activity.runId)) {
    currentTask =
      tasks.find(
        (task) =>
          (activity === null || task.run_id === activity.runId) &&
          !watch.priorMessageIds.includes(task.assistant_message_id),
      ) ?? null;
  }

  let replyMessageId: number | null = currentTask?.assistant_message_id ?? null;
  if (replyMessageId === null && watch) {
    const fresh = messages.filter(
      (message) => message.role === "assistant" && !watch.priorMessageIds.includes(message.id),
    );
    if (fresh.length === 1) replyMessageId = fresh[0]!.id;
  }

  const retryOf = current?.input?.retry_of_task_id;
  const regeneratingTaskId = typeof retryOf === "string" && retryOf !== "" ? retryOf : flow.regenerationTarget;

  const selection = current && isChapterSelection(current.chapter_selection) ? current.chapter_selection : null;
  const chapterChoicePending = status === "waiting" && selection !== null && selection.selected_section_keys === null;
  const recordedSelection =
    selection && Array.isArray(selection.selected_section_keys) && status !== "cancelled" ? selection : null;

  const echoSource = flow.pendingEcho && flow.pendingEcho.conversationId === active ? flow.pendingEcho : null;
  let echoText: string | null = null;
  if (!regeneratingTaskId && replyMessageId === null) {
    if (echoSource) echoText = echoSource.content;
    else if (
      current &&
      !current.task_id &&
      status !== null &&
      !NO_ECHO_STATUSES.has(status) &&
      typeof current.input?.content === "string"
    ) {
      echoText = current.input.content;
    }
  }

  const interpreting = echoSource !== null || status === "interpreting" || (busy && !current);

  const replyKnown = replyMessageId !== null;
  const cardShown =
    current !== null &&
    ((status === "waiting" && !chapterChoicePending) ||
      (status === "paper_confirmation" && !input.setupDialogOpen && !input.hasProject) ||
      (status === "ready" && !input.setupDialogOpen && !busy && !replyKnown));
  const decisionCard = cardShown
    ? {
        request: current,
        key: `${current!.request_id}:${current!.revision}`,
        placement: regeneratingTaskId ? ("row" as const) : ("dock" as const),
      }
    : null;

  let echo: EchoView | null = null;
  if (echoText !== null) {
    const summary =
      typeof current?.decision?.summary === "string" && current.decision.summary !== ""
        ? current.decision.summary
        : null;
    const thinking = busy || status === "interpreting";
    echo = {
      content: echoText,
      selectedTemplate: current?.selected_template ?? echoSource?.selectedTemplate ?? null,
      selectedSkills:
        current && Array.isArray(current.selected_skills)
          ? current.selected_skills
          : (echoSource?.selectedSkills ?? []),
      assistant: chapterChoicePending
        ? null
        : {
            label: thinking ? "正在理解需求" : "需求理解",
            text: busy ? INTERPRETING_TEXT : (summary ?? INTERPRETING_TEXT),
          },
    };
  }

  let retryDecoration: RequestView["retryDecoration"] = null;
  if (regeneratingTaskId && (!current || !current.task_id)) {
    const isRegeneration = typeof retryOf === "string" && retryOf !== "";
    if (busy || flow.errorText !== null || isRegeneration) {
      retryDecoration = {
        taskId: regeneratingTaskId,
        retryRequest: {
          request_id: current?.request_id ?? "submitting",
          status: flow.errorText !== null ? "failed" : (status ?? "interpreting"),
          task_id: null,
          error_message: flow.errorText,
        },
      };
    }
  }

  const replyShown = replyMessageId !== null && messages.some((message) => message.id === replyMessageId);
  const chapterRow =
    selection && (chapterChoicePending || (recordedSelection !== null && status !== "failed" && !replyShown))
      ? { selection, key: `${current!.request_id}:${selection.revision}` }
      : null;

  const taskPanelAllowed = !interpreting && !(flow.errorText !== null && !current);
  const taskPanelSubject = taskPanelAllowed ? { request: current, taskId: currentTask?.task_id ?? null } : null;
  const panel = taskPanelSubject !== null ? input.taskPanelOf(taskPanelSubject) : null;
  // A followed run has the live bar or its task panel in the status slot: it keeps its 停止.
  const taskPanel = taskPanelSubject !== null && (panel !== null || activity !== null);

  let statusIndicator: StatusIndicator | null = null;
  if (interpreting) {
    statusIndicator = { label: "正在理解需求", text: INTERPRETING_TEXT };
  } else if (
    current &&
    !taskPanel &&
    (!currentTask || !(conversation?.runs ?? []).some((run) => run.run_id === currentTask!.run_id)) &&
    status !== null &&
    !NO_SUBMITTING_STATUSES.has(status) &&
    (current.task_id || busy)
  ) {
    statusIndicator = {
      label: status === "completed" ? "正在加载任务结果" : current.task_id ? "任务已受理" : "正在提交任务",
      text: "正在等待本次任务的进度…",
    };
  }

  let progressKey: string | null = null;
  if (statusIndicator) progressKey = current?.request_id ?? `submission-${flow.submissionCounter}`;
  else if (activity?.runId) progressKey = activity.runId;
  else if (panel?.running) progressKey = panel.id;

  return {
    current,
    busy,
    currentTask,
    replyMessageId,
    regeneratingTaskId,
    echo,
    chapterChoicePending,
    recordedSelection,
    interpreting,
    decisionCard,
    retryDecoration,
    chapterRow,
    taskPanelSubject,
    statusIndicator,
    progressKey,
  };
}

export interface OperationIssueInput {
  errorText: string | null;
  /** The request state's failed read, if it left the error text (`RequestFlowState.readFailure`). */
  readFailure: { errorText: string; message: string } | null;
  /** The shown conversation could not be opened and says so in its own place. */
  conversationLoadFailed: boolean;
  regenerating: boolean;
  chapterChoicePending: boolean;
  conversationIssue: { action: string; code: string; message: string } | null;
  paperIssue: { message: string } | null;
  unconfirmedSend: boolean;
}

export interface OperationIssueView {
  showLabel: boolean;
  message: string;
  unconfirmedLine: boolean;
  offerRecharge: boolean;
}

export const LAST_RESULT_LABEL = "上次提交结果： ";
export const UNCONFIRMED_SEND_TEXT = "发送状态尚未确认，输入已保留；再次发送将沿原请求恢复，不会重复创建任务。";
/** Before what a failed read of the request state says: it was a read, not a submission. */
export const REQUEST_READ_FAILED_TEXT = "需求确认状态未能读取：";

/**
 * The composer's block for the last submission's result and the stores' issues; null when nothing shows.
 * A failed read of the request state is no submission's result: it goes without the label, in the user's
 * words. A conversation that could not be opened says so in its place, and the block does not repeat it.
 */
export function deriveOperationIssue(input: OperationIssueInput): OperationIssueView | null {
  if (input.chapterChoicePending) return null;
  const read = input.readFailure !== null && input.readFailure.errorText === input.errorText ? input.readFailure : null;
  const errorText = read !== null && input.conversationLoadFailed ? null : input.errorText;
  const issue = input.conversationIssue;
  const storeIssue =
    issue && issue.action !== "upload" && !(input.conversationLoadFailed && issue.action === "select") ? issue : null;
  const ownError = errorText !== null && !input.regenerating ? errorText : null;
  if (ownError === null && !storeIssue && !input.paperIssue) return null;
  const ownText = errorText === null ? null : read !== null ? `${REQUEST_READ_FAILED_TEXT}${read.message}` : errorText;
  return {
    showLabel: errorText !== null && read === null,
    message: ownText ?? storeIssue?.message ?? input.paperIssue?.message ?? "",
    unconfirmedLine: input.unconfirmedSend,
    offerRecharge: storeIssue?.code === "insufficient_balance",
  };
}
