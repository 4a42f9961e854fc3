import { memo, useCallback, useMemo, useRef, type ReactNode } from "react";

import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { buildMessageSlots } from "../../runs/view/messageSlots";
import type { ConversationFile, ConversationFiles, MessageSlot, SuggestedAction } from "../../runs/view/types";
import { AssistantTurnRow, type AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import { groupRequestProcess } from "../chrome/groupRequestProcess";
import type { ProgressOpenState } from "../chrome/progressOpenReducer";
import type { PreviewLoader } from "../chrome/questionAttachments";
import type { ReadRunHistory } from "../chrome/useRunHistory";
import { ResultDeliveryCard } from "./ResultDeliveryCard";
import { heldResultOf } from "./resultDelivery";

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
  /** The request's recorded chapter choice, for the row of its reply. */
  chapterSelection?: { messageId: number; node: ReactNode } | null;
  /** Controls that replace the reply body of the row whose task is being regenerated. */
  requestControls?: { taskId: string; node: ReactNode } | null;
  /** A held-back result's check (hands it over once paid for) and the way to buy points. */
  onUnlockResult?: (task: TaskRecord) => Promise<unknown>;
  onRecharge?: () => void;
  /** False while the workspace is hidden: held results are not checked then. */
  visible?: boolean;
}

const NO_FILES: readonly ConversationFile[] = [];
/** Rows are drawn in blocks: a delta re-renders the block of its row, the others are compared and kept. */
const BLOCK_ROWS = 40;

function sameProps(a: object, b: object): boolean {
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  return keys.length === Object.keys(right).length && keys.every((key) => left[key] === right[key]);
}

const RowBlock = memo(
  function RowBlock({ rows }: { rows: readonly AssistantTurnRowProps[] }) {
    return (
      <>
        {rows.map((row) => (
          <AssistantTurnRow key={row.message.id} {...row} />
        ))}
      </>
    );
  },
  (before, after) =>
    before.rows.length === after.rows.length && before.rows.every((row, index) => sameProps(row, after.rows[index]!)),
);

/** The list as it was while no file changed: a delta rebuilds the files but must not redraw every row. */
function useStableFiles(files: readonly ConversationFile[]): readonly ConversationFile[] {
  const held = useRef(files);
  const same = held.current.length === files.length && held.current.every((file, i) => sameProps(file, files[i]!));
  if (!same) held.current = files;
  return held.current;
}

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
  const sourceFiles = useStableFiles(files?.sources ?? NO_FILES);
  const rows = useMemo(
    () => ("slots" in built ? groupRequestProcess(built.slots.map((slot) => slot.message)) : []),
    [built],
  );
  const { onUnlockResult, onRecharge, visible = true } = props;
  const deliveryCards = useMemo(() => {
    const cards = new Map<number, ReactNode>();
    if (!onUnlockResult || !onRecharge) return cards;
    for (const task of tasksByAssistant.values()) {
      const held = heldResultOf(task);
      if (held)
        cards.set(
          task.assistant_message_id,
          <ResultDeliveryCard
            status={held}
            onCheck={() => onUnlockResult(task)}
            onRecharge={onRecharge}
            visible={visible}
          />,
        );
    }
    return cards;
  }, [tasksByAssistant, onUnlockResult, onRecharge, visible]);
  const onOpenFiles = props.onOpenFiles;
  const openFiles = useCallback((messageId: number) => onOpenFiles(messageId), [onOpenFiles]);

  const items: AssistantTurnRowProps[] = rows.map(({ message, processEntries }) => {
    const task = tasksByAssistant.get(message.id) ?? null;
    return {
      message,
      task,
      onRegenerate: props.onRegenerate,
      requestSummary: props.requestSummary?.messageId === message.id ? props.requestSummary.text : null,
      chapterSelection: props.chapterSelection?.messageId === message.id ? props.chapterSelection.node : undefined,
      requestControls: task && props.requestControls?.taskId === task.task_id ? props.requestControls.node : undefined,
      run: runsByAssistant.get(message.id) ?? null,
      activity: message.id === activeMessageId ? activity : null,
      processEntries,
      progressOpen: progress.progressOpenByMessageId.get(message.id) ?? false,
      onToggleProgress: props.onToggleProgress,
      readRunHistory: props.readRunHistory,
      onSelectAction: props.onSelectAction,
      fileCount: fileCounts.get(message.id) ?? 0,
      highlighted: props.highlightedMessageId === message.id,
      sourceFiles,
      loadPreview: props.loadPreview,
      onPreview: props.onPreview,
      onDownload: props.onDownload,
      onOpenFiles: openFiles,
      deliveryCard: deliveryCards.get(message.id),
    };
  });
  const blocks: AssistantTurnRowProps[][] = [];
  for (let start = 0; start < items.length; start += BLOCK_ROWS) blocks.push(items.slice(start, start + BLOCK_ROWS));

  if ("error" in built) {
    return (
      <p className="tsw-message-list-error" role="alert">
        {built.error}
      </p>
    );
  }
  return (
    <div className="message-list">
      {blocks.map((block, index) => (
        <RowBlock key={index} rows={block} />
      ))}
    </div>
  );
}
