import { render, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import type { ConversationDetail, TaskRecord } from "../../runs/protocol/records";
import type { ConversationActivity } from "../../runs/store/runtimeTypes";
import { message, runRecord, taskRecord } from "../../runs/testing/fixtures";
import type { AssistantTurnRowProps } from "../chrome/AssistantTurnRow";
import { initialProgressOpenState, type ProgressOpenState } from "../chrome/progressOpenReducer";
import { ChatMessageList } from "./ChatMessageList";
import { messageListProps } from "./testing/messageListProps";
import { numberedConversation } from "./testing/numberedConversation";

// The rows drawn and the props each was last drawn with.
const drawnProps = new Map<number, AssistantTurnRowProps>();

// Compared by identity as the real row is: a row is drawn again only when it is handed new props.
vi.mock("../chrome/AssistantTurnRow", async () => {
  const { memo } = await import("react");
  return {
    AssistantTurnRow: memo(function AssistantTurnRow(props: AssistantTurnRowProps) {
      drawnProps.set(props.message.id, props);
      return <article data-message-id={props.message.id} />;
    }),
  };
});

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

// Nine question-and-reply pairs; the last reply (18) is streaming.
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
  // Only the row an input concerns is handed new props and drawn again; the others keep their props.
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
  ])("after %s, only the row it concerns is drawn again", (_name, next, row, props) => {
    const { rerender, unmount } = render(list(start));
    drawnProps.clear();
    rerender(list(next));
    expect([...drawnProps.keys()]).toEqual([row]);
    expect(drawnProps.get(row)).toMatchObject(props);
    unmount();
  });
});

describe("ChatMessageList rows far from the view", () => {
  // 5,000 rows; the newest reply streams. Nothing is laid out here, so only the newest rows are near.
  const count = 5000;
  const long = numberedConversation(2, count, [
    runRecord({ run_id: "run-long", assistant_message_id: count, user_message_id: count - 1 }),
  ]);
  const longList = (detail: ConversationDetail) => (
    <ChatMessageList {...messageListProps(detail, { activity, activeMessageId: count })} />
  );

  it("are never given props, and a delta into the newest reply draws that row alone", async () => {
    drawnProps.clear();
    const { rerender, unmount } = render(longList(long));
    // Opened anew, its rows are drawn a task later.
    await waitFor(() => expect(drawnProps.has(count)).toBe(true));
    const opened = [...drawnProps.keys()];
    expect(opened).toContain(count);
    expect(opened.every((id) => id > count - 20)).toBe(true);
    drawnProps.clear();
    const last = long.messages[count - 1]!;
    rerender(
      longList({
        ...long,
        messages: replace(long.messages, count - 1, { ...last, content: `${last.content}，更多` }),
        runs: [{ ...long.runs[0]!, last_event_seq: 3 }],
      }),
    );
    expect([...drawnProps.keys()]).toEqual([count]);
    unmount();
  });
});
