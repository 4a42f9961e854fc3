import { useCallback, useMemo, type ReactNode } from "react";

import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { buildMessageSlots } from "../../runs/view/messageSlots";
import type { ConversationFile, ConversationFiles, MessageSlot, SuggestedAction } from "../../runs/view/types";
import { AssistantTurnRow } from "../chrome/AssistantTurnRow";
import { groupRequestProcess } from "../chrome/groupRequestProcess";
import type { ProgressOpenState } from "../chrome/progressOpenReducer";
import type { PreviewLoader } from "../chrome/questionAttachments";
import type { ReadRunHistory } from "../chrome/useRunHistory";

export interface ChatMessageListProps {
  detail: ConversationDetail;
  activity: ConversationActivity | null;
  activeMessageId: number | null;
  progress: ProgressOpenState;
  onToggleProgress: (messageId: number) => void;
  readRunHistory: ReadRunHistory;
  onSelectAction: (action: SuggestedAction) => void;
  files: ConversationFiles | null;
  highlightedMessageId: number | null;
  loadPreview: PreviewLoader;
  onPreview?: (file: ConversationFile) => void;
  onDownload?: (file: ConversationFile) => void;
  onOpenFiles: (messageId: number) => void;
  /** Regenerates a failed or stopped reply; its refusal is shown in the row. */
  onRegenerate?: (task: TaskRecord) => Promise<unknown>;
  /** The task as the row should show it (a regeneration in progress decorates it). */
  decorateTask?: (task: TaskRecord) => TaskRecord;
  /** The clarification request's interpretation, for the row of its reply. */
  requestSummary?: { messageId: number; text: string } | null;
  /** Controls that replace the reply body of the row whose task is being regenerated. */
  requestControls?: { taskId: string; node: ReactNode } | null;
}

const NO_FILES: readonly ConversationFile[] = [];

function slotsOf(detail: ConversationDetail): { slots: MessageSlot[] } | { error: string } {
  try {
    return { slots: buildMessageSlots(detail) };
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}

/** The rows of a conversation: one per message slot after the request-process grouping. */
export function ChatMessageList(props: ChatMessageListProps) {
  const { detail, activity, activeMessageId, progress, files } = props;
  const built = useMemo(() => slotsOf(detail), [detail]);
  const decorateTask = props.decorateTask;
  const tasksByAssistant = useMemo(
    () =>
      new Map<number, TaskRecord>(
        detail.tasks.map((task) => [task.assistant_message_id, decorateTask ? decorateTask(task) : task]),
      ),
    [detail.tasks, decorateTask],
  );
  const runsByAssistant = useMemo(
    () => new Map<number, RunRecord>(detail.runs.map((run) => [run.assistant_message_id, run])),
    [detail.runs],
  );
  const fileCounts = useMemo(
    () => new Map((files?.generatedGroups ?? []).map((group) => [group.messageId, group.files.length])),
    [files],
  );
  const sourceFiles = files?.sources ?? NO_FILES;
  const rows = useMemo(
    () => ("slots" in built ? groupRequestProcess(built.slots.map((slot) => slot.message)) : []),
    [built],
  );
  const onOpenFiles = props.onOpenFiles;
  const openFiles = useCallback((messageId: number) => onOpenFiles(messageId), [onOpenFiles]);

  if ("error" in built) {
    return (
      <p className="tsw-message-list-error" role="alert">
        {built.error}
      </p>
    );
  }
  return (
    <div className="message-list">
      {rows.map(({ message, processEntries }) => {
        const task = tasksByAssistant.get(message.id) ?? null;
        return (
          <AssistantTurnRow
            key={message.id}
            message={message}
            task={task}
            onRegenerate={props.onRegenerate}
            requestSummary={props.requestSummary?.messageId === message.id ? props.requestSummary.text : null}
            requestControls={
              task && props.requestControls?.taskId === task.task_id ? props.requestControls.node : undefined
            }
            run={runsByAssistant.get(message.id) ?? null}
            activity={message.id === activeMessageId ? activity : null}
            processEntries={processEntries}
            progressOpen={progress.progressOpenByMessageId.get(message.id) ?? false}
            onToggleProgress={props.onToggleProgress}
            readRunHistory={props.readRunHistory}
            onSelectAction={props.onSelectAction}
            fileCount={fileCounts.get(message.id) ?? 0}
            highlighted={props.highlightedMessageId === message.id}
            sourceFiles={sourceFiles}
            loadPreview={props.loadPreview}
            onPreview={props.onPreview}
            onDownload={props.onDownload}
            onOpenFiles={openFiles}
          />
        );
      })}
    </div>
  );
}
