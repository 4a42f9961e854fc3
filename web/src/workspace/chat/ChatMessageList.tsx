import { useEffect, useLayoutEffect, useMemo, useReducer, useRef, type ReactNode } from "react";

import type { ConversationDetail, RunRecord, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import type { ConversationFile, ConversationFiles } from "../../runs/view/types";
import { AssistantTurnRow, type AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import type { GroupedRow } from "../chrome/groupRequestProcess";
import type { ProgressOpenState } from "../chrome/progressOpenReducer";
import type { ReplyRowActions } from "../chrome/replyRowActions";
import { ResultDeliveryCard } from "./ResultDeliveryCard";
import { ConversationLoading } from "./ConversationLoading";
import { heldRowsOf, messageRowsOf, type MessageRows } from "./messageRows";
import { RecordIndex } from "./recordIndex";
import { heldResultOf } from "./resultDelivery";
import { RowHeights } from "./rowHeights";
import { useRowWindow } from "./useRowWindow";
import { useStickToBottom } from "./useStickToBottom";

export interface ChatMessageListProps {
  detail: ConversationDetail;
  activity: ConversationActivity | null;
  activeMessageId: number | null;
  progress: ProgressOpenState;
  files: ConversationFiles | null;
  highlightedMessageId: number | null;
  /** What every row can do. */
  actions: ReplyRowActions;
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
/** The rows while a long conversation's are still to be built. */
const NO_BUILT: MessageRows = { messages: [], tasks: [], rows: NO_ROWS };
/** From this many messages, a conversation opened anew has its rows built after it shows it is opening. */
const ROWS_LATER_FROM = 1000;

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

/** Longer conversations draw only the rows near the visible part of the canvas. */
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
 * What the render before drew: its rows, the props of the rows it drew (by message id) and what they
 * were made from besides their own inputs. A row keeps its props object while its inputs are the same,
 * so the row compares by identity and is not drawn again.
 */
interface DrawnRows {
  conversationId: number | null;
  rows: MessageRows | null;
  props: ReadonlyMap<number, AssistantTurnRowProps>;
  runs: RecordIndex<RunRecord> | null;
  /** The inputs the rows' props were made from besides their own messages. */
  shared: object | null;
}

const runKey = (run: RunRecord) => run.assistant_message_id;

/** The rows of a conversation: one per message slot after the request-process grouping. */
export function ChatMessageList(props: ChatMessageListProps) {
  const { detail, activity, activeMessageId, progress, files, actions } = props;
  const drawn = useRef<DrawnRows>({ conversationId: null, rows: null, props: new Map(), runs: null, shared: null });
  // A long conversation opened anew shows it is opening first; its rows are built and drawn in a task
  // of their own after that frame, so neither task holds the page for long.
  const later =
    detail.messages.length >= ROWS_LATER_FROM && detail.id !== drawn.current.conversationId && !heldRowsOf(detail);
  const [, drawLater] = useReducer((count: number) => count + 1, 0);
  useEffect(() => {
    if (!later) return;
    let timer = 0;
    const frame = requestAnimationFrame(() => (timer = window.setTimeout(drawLater)));
    return () => {
      cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    };
  }, [later]);
  const built = useMemo(() => (later ? NO_BUILT : rowsOf(detail, drawn.current.rows)), [detail, later]);
  const decorateTask = props.decorateTask;
  const decoratedTasks = useMemo(
    () => (decorateTask ? detail.tasks.map(decorateTask) : detail.tasks),
    [detail.tasks, decorateTask],
  );
  const tasksByAssistant = useMemo(
    () => new Map<number, TaskRecord>(decoratedTasks.map((task) => [task.assistant_message_id, task])),
    [decoratedTasks],
  );
  // A delta gives a new runs list with one run moved on: the index before is patched, not built again.
  const runsByAssistant = useMemo(() => RecordIndex.of(detail.runs, runKey, drawn.current.runs), [detail.runs]);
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
    for (const task of decoratedTasks) {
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
  }, [decoratedTasks, onUnlockResult, onRecharge, visible]);

  const before = drawn.current;
  // What every row's props are made from besides what is looked up by its own id. While none of it
  // changed, a row whose message, entries and looked-up values (task, run, files, card, activity, open and
  // highlighted states) are the ones drawn before keeps its props: a delta gives a new runs list (the
  // streaming run moved on), yet every other row finds the same run record.
  const shared = {
    sourceFiles,
    actions,
    requestSummary: props.requestSummary,
    chapterSelection: props.chapterSelection,
    requestControls: props.requestControls,
  };
  const sameShared = before.shared !== null && sameProps(before.shared, shared);
  /** A drawn row's props, built only for the rows drawn. */
  const propsOf = ({ message, processEntries }: GroupedRow): AssistantTurnRowProps => {
    const kept = before.props.get(message.id);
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
      requestSummary: props.requestSummary?.messageId === message.id ? props.requestSummary.text : null,
      chapterSelection: props.chapterSelection?.messageId === message.id ? props.chapterSelection.node : undefined,
      requestControls: task && props.requestControls?.taskId === task.task_id ? props.requestControls.node : undefined,
      run,
      activity: rowActivity,
      processEntries,
      progressOpen,
      fileCount,
      highlighted,
      sourceFiles,
      actions,
      deliveryCard,
    };
    return kept && kept.message === message && sameProps(kept, row) ? kept : row;
  };

  const { listRef, atEnd } = useStickToBottom();
  const heights = useRef(new RowHeights()).current;
  heights.follow(rows);
  const highlighted = props.highlightedMessageId;
  const keptRow = useMemo(
    () => (highlighted === null ? -1 : rows.findIndex((row) => row.message.id === highlighted)),
    [rows, highlighted],
  );
  const ranges = useRowWindow(
    listRef,
    rows,
    heights,
    rows.length >= WINDOWED_FROM_ROWS,
    atEnd,
    detail.id,
    keptRow < 0 ? null : keptRow,
  );

  // The rows drawn, and a spacer of their height for each run of rows between them.
  const drawnProps = new Map<number, AssistantTurnRowProps>();
  const children: ReactNode[] = [];
  let next = 0;
  for (const [from, to] of ranges) {
    if (from > next) children.push(spacer(next, from, heights.span(next, from)));
    for (let index = from; index <= to; index++) {
      const row = propsOf(rows[index]!);
      drawnProps.set(row.message.id, row);
      children.push(<AssistantTurnRow key={row.message.id} {...row} />);
    }
    next = to + 1;
  }
  if (next < rows.length) children.push(spacer(next, rows.length, heights.span(next, rows.length)));
  useLayoutEffect(() => {
    drawn.current = {
      conversationId: detail.id,
      rows: "rows" in built && built !== NO_BUILT ? built : null,
      props: drawnProps,
      runs: runsByAssistant,
      shared,
    };
  });
  if ("error" in built) {
    return (
      <p className="tsw-message-list-error" role="alert">
        {built.error}
      </p>
    );
  }
  return (
    <div className="message-list" ref={listRef}>
      {later ? <ConversationLoading /> : children}
    </div>
  );
}

/** Rows `from` to `to - 1`, not drawn, standing as one of their height. */
function spacer(from: number, to: number, height: number): ReactNode {
  return (
    <div
      key={`spacer-${from}`}
      className="tsw-row-spacer"
      aria-hidden="true"
      data-spacer=""
      data-from={from}
      data-to={to}
      data-rows={to - from}
      style={{ height }}
    />
  );
}
