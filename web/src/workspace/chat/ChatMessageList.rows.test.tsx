import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import type { ConversationDetail, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { message, runRecord, taskRecord } from "../../runs/testing/fixtures";
import type { AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import { initialProgressOpenState, type ProgressOpenState } from "../chrome/progressOpenReducer";
import { ChatMessageList } from "./ChatMessageList";
import { messageListProps } from "./testing/messageListProps";

// The rows drawn and the props each was last drawn with.
const drawnProps = new Map<number, AssistantTurnRowProps>();

vi.mock("../chrome/AssistantTurnRow", () => ({
  AssistantTurnRow: (props: AssistantTurnRowProps) => {
    drawnProps.set(props.message.id, props);
    return <article data-message-id={props.message.id} />;
  },
}));

const activity: ConversationActivity = {
  runId: "run-3",
  phase: "following",
  stage: null,
  statusText: "正在整理",
  progressEntries: [],
  tools: [],
  researchPlan: null,
  researchPlanIssue: null,
  planChanges: [],
};

interface Inputs {
  detail: ConversationDetail;
  activity: ConversationActivity | null;
  progress: ProgressOpenState;
  highlighted: number | null;
}

// Nine question-and-reply pairs, three blocks of six rows; the last reply (18) is streaming.
const ids = Array.from({ length: 18 }, (_, i) => i + 1);
const replies = ids.filter((id) => id % 2 === 0);
const start: Inputs = {
  detail: {
    id: 1,
    messages: ids.map((id) => message({ id, role: id % 2 ? "user" : "assistant", content: `第 ${id} 条` })),
    tasks: replies.map((id) =>
      taskRecord({ task_id: `task-${id}`, assistant_message_id: id, user_message_id: id - 1 }),
    ),
    runs: replies.map((id) => runRecord({ run_id: `run-${id}`, assistant_message_id: id, user_message_id: id - 1 })),
  },
  activity,
  progress: initialProgressOpenState,
  highlighted: null,
};

function list(inputs: Inputs) {
  return (
    <ChatMessageList
      {...messageListProps(inputs.detail, {
        activity: inputs.activity,
        activeMessageId: 18,
        progress: inputs.progress,
        highlightedMessageId: inputs.highlighted,
      })}
    />
  );
}

const replace = <T,>(list: readonly T[], index: number, item: T) => list.map((held, i) => (i === index ? item : held));
const { detail } = start;
const movedRun = { ...detail.runs[8]!, last_event_seq: 7 };
const otherRun = { ...detail.runs[0]! };
const failedTask: TaskRecord = { ...detail.tasks[4]!, status: "failed" };
const nextActivity = { ...activity, statusText: "正在检索" };

describe("ChatMessageList row props", () => {
  // A block of rows is drawn again when one of its rows changed; the row's props carry the change.
  it.each<[string, Inputs, number, Partial<AssistantTurnRowProps>]>([
    [
      "a content delta (the streaming run moved on: a new runs list)",
      {
        ...start,
        detail: {
          ...detail,
          messages: replace(detail.messages, 17, { ...detail.messages[17]!, content: "第 18 条，更多" }),
          runs: replace(detail.runs, 8, movedRun),
        },
      },
      18,
      { run: movedRun },
    ],
    [
      "one run's record",
      { ...start, detail: { ...detail, runs: replace(detail.runs, 0, otherRun) } },
      2,
      { run: otherRun },
    ],
    [
      "one task's record",
      { ...start, detail: { ...detail, tasks: replace(detail.tasks, 4, failedTask) } },
      10,
      { task: failedTask },
    ],
    ["the activity", { ...start, activity: nextActivity }, 18, { activity: nextActivity }],
    ["the highlighted reply", { ...start, highlighted: 4 }, 4, { highlighted: true }],
    [
      "one reply's progress opened",
      { ...start, progress: { ...initialProgressOpenState, progressOpenByMessageId: new Map([[8, true]]) } },
      8,
      { progressOpen: true },
    ],
  ])("after %s, only the block of the row it concerns is drawn again", (_name, next, row, props) => {
    const { rerender, unmount } = render(list(start));
    drawnProps.clear();
    rerender(list(next));
    const block = Math.floor((row - 1) / 6) * 6;
    expect([...drawnProps.keys()].sort((a, b) => a - b)).toEqual(ids.slice(block, block + 6));
    expect(drawnProps.get(row)).toMatchObject(props);
    unmount();
  });
});
