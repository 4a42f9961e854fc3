import { memo, useCallback, useLayoutEffect, useMemo, useRef, type ReactNode } from "react";

import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import type { ConversationFile, ConversationFiles, SuggestedAction } from "../../runs/view/types";
import { AssistantTurnRow, type AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import type { GroupedRow } from "../chrome/groupRequestProcess";
import type { ProgressOpenState } from "../chrome/progressOpenReducer";
import type { PreviewLoader } from "../chrome/questionAttachments";
import type { ReadRunHistory } from "../../ui/agent/useRunHistory";
import { ResultDeliveryCard } from "./ResultDeliveryCard";
import { messageRowsOf, type MessageRows } from "./messageRows";
import { heldResultOf } from "./resultDelivery";
import { ROW_GAP, useRowWindow } from "./useRowWindow";
import { useStickToBottom } from "./useStickToBottom";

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
const NO_ROWS: readonly GroupedRow[] = [];
/** Rows are drawn in blocks: a delta re-renders the block of its row, the others are compared and kept. */
const BLOCK_ROWS = 6;

function sameProps(a: object, b: object): boolean {
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  let count = 0;
  for (const key in left) {
    if (left[key] !== right[key]) return false;
    count += 1;
  }
  for (const _ in right) count -= 1;
  return count === 0;
}

/** Row props are kept while a row's inputs are the same, so blocks compare their rows by identity. */
function sameRows(a: readonly AssistantTurnRowProps[], b: readonly AssistantTurnRowProps[]): boolean {
  return a === b || (a.length === b.length && a.every((row, index) => row === b[index]));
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
  (before, after) => sameRows(before.rows, after.rows),
);

/** Longer conversations draw only the blocks near the visible part of the canvas. */
const WINDOWED_FROM_ROWS = 24;
/** The list as it was while no file changed: a delta rebuilds the files but must not redraw every row. */
function useStableFiles(files: readonly ConversationFile[]): readonly ConversationFile[] {
  const held = useRef(files);
  const same = held.current.length === files.length && held.current.every((file, i) => sameProps(file, files[i]!));
  if (!same) held.current = files;
  return held.current;
}

function rowsOf(detail: ConversationDetail, before: MessageRows | null): MessageRows | { error: string } {
  try {
    return messageRowsOf(detail, before);
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}

/**
 * The rows as built for the render before, and their props and blocks: a delta changes one row, so
 * the others keep their props objects and their blocks stay the same arrays (compared by identity).
 */
interface DrawnRows {
  rows: MessageRows | null;
  items: readonly AssistantTurnRowProps[];
  blocks: readonly (readonly AssistantTurnRowProps[])[];
  /** The inputs the rows' props were made from besides their own messages. */
  shared: object | null;
}

/** The rows of a conversation: one per message slot after the request-process grouping. */
export function ChatMessageList(props: ChatMessageListProps) {
  const { detail, activity, activeMessageId, progress, files } = props;
  const drawn = useRef<DrawnRows>({ rows: null, items: [], blocks: [], shared: null });
  const built = useMemo(() => rowsOf(detail, drawn.current.rows), [detail]);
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
  const rows = "rows" in built ? built.rows : NO_ROWS;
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

  const before = drawn.current;
  // What every row's props are made from besides what is looked up by its own id. While none of it
  // changed, a row whose message, entries and looked-up values (task, run, files, card, activity, open and
  // highlighted states) are the ones drawn before keeps its props: a delta gives a new runs list (the
  // streaming run moved on), yet every other row finds the same run record.
  const shared = {
    sourceFiles,
    openFiles,
    onRegenerate: props.onRegenerate,
    requestSummary: props.requestSummary,
    chapterSelection: props.chapterSelection,
    requestControls: props.requestControls,
    onToggleProgress: props.onToggleProgress,
    readRunHistory: props.readRunHistory,
    onSelectAction: props.onSelectAction,
    loadPreview: props.loadPreview,
    onPreview: props.onPreview,
    onDownload: props.onDownload,
  };
  const sameShared = before.shared !== null && sameProps(before.shared, shared);
  const items: AssistantTurnRowProps[] = rows.map(({ message, processEntries }, index) => {
    const kept = before.items[index];
    const task = tasksByAssistant.get(message.id) ?? null;
    const run = runsByAssistant.get(message.id) ?? null;
    const fileCount = fileCounts.get(message.id) ?? 0;
    const deliveryCard = deliveryCards.get(message.id);
    const rowActivity = message.id === activeMessageId ? activity : null;
    const progressOpen = progress.progressOpenByMessageId.get(message.id) ?? false;
    const highlighted = props.highlightedMessageId === message.id;
    if (
      sameShared &&
      kept &&
      kept.message === message &&
      kept.processEntries === processEntries &&
      kept.task === task &&
      kept.run === run &&
      kept.fileCount === fileCount &&
      kept.deliveryCard === deliveryCard &&
      kept.activity === rowActivity &&
      kept.progressOpen === progressOpen &&
      kept.highlighted === highlighted
    )
      return kept;
    const row: AssistantTurnRowProps = {
      message,
      task,
      onRegenerate: props.onRegenerate,
      requestSummary: props.requestSummary?.messageId === message.id ? props.requestSummary.text : null,
      chapterSelection: props.chapterSelection?.messageId === message.id ? props.chapterSelection.node : undefined,
      requestControls: task && props.requestControls?.taskId === task.task_id ? props.requestControls.node : undefined,
      run,
      activity: rowActivity,
      processEntries,
      progressOpen,
      onToggleProgress: props.onToggleProgress,
      readRunHistory: props.readRunHistory,
      onSelectAction: props.onSelectAction,
      fileCount,
      highlighted,
      sourceFiles,
      loadPreview: props.loadPreview,
      onPreview: props.onPreview,
      onDownload: props.onDownload,
      onOpenFiles: openFiles,
      deliveryCard,
    };
    const held = before.items[index];
    return held && held.message === message && sameProps(held, row) ? held : row;
  });
  const blocks: (readonly AssistantTurnRowProps[])[] = [];
  for (let start = 0; start < items.length; start += BLOCK_ROWS) {
    const block = items.slice(start, start + BLOCK_ROWS);
    const held = before.blocks[blocks.length];
    blocks.push(held && sameRows(held, block) ? held : block);
  }
  useLayoutEffect(() => {
    drawn.current = { rows: "rows" in built ? built : null, items, blocks, shared };
  });

  const { listRef, atEnd } = useStickToBottom();
  const windowed = items.length >= WINDOWED_FROM_ROWS;
  const { near, blockHeight } = useRowWindow(listRef, blocks, windowed, atEnd, detail.id);
  const keptBlocks = (blocks.at(-1)?.length ?? 0) < BLOCK_ROWS / 2 ? 2 : 1;
  const highlighted = props.highlightedMessageId;

  if ("error" in built) {
    return (
      <p className="tsw-message-list-error" role="alert">
        {built.error}
      </p>
    );
  }
  if (!windowed) {
    return (
      <div className="message-list" ref={listRef}>
        {blocks.map((block, index) => (
          <RowBlock key={index} rows={block} />
        ))}
      </div>
    );
  }
  // The newest rows (a screenful at least, and a streaming reply), the located reply and what is near
  // the visible part are drawn; each run of blocks between them is one spacer.
  const drawnAt = (index: number) =>
    index >= blocks.length - keptBlocks ||
    (near !== null && index >= near.first && index <= near.last) ||
    (highlighted !== null && blocks[index]!.some((row) => row.message.id === highlighted));
  const children: ReactNode[] = [];
  for (let index = 0; index < blocks.length;) {
    if (drawnAt(index)) {
      children.push(
        <div key={index} className="tsw-row-block" data-from={index} data-to={index + 1}>
          <RowBlock rows={blocks[index]!} />
        </div>,
      );
      index += 1;
      continue;
    }
    const from = index;
    let height = -ROW_GAP;
    let rowCount = 0;
    for (; index < blocks.length && !drawnAt(index); index++) {
      height += blockHeight(blocks[index]!) + ROW_GAP;
      rowCount += blocks[index]!.length;
    }
    children.push(
      <div
        key={`spacer-${from}`}
        className="tsw-row-spacer"
        aria-hidden="true"
        data-spacer=""
        data-from={from}
        data-to={index}
        data-rows={rowCount}
        style={{ height }}
      />,
    );
  }
  return (
    <div className="message-list" ref={listRef}>
      {children}
    </div>
  );
}
