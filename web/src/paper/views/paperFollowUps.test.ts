import { describe, expect, it } from "vitest";
import { makeConversation, makeRun, makeTask } from "../testing/conversation";
import { makeJob, makeProject } from "../testing/fixtures";
import {
  arrivedResearch,
  missingCompletionMessageKey,
  newlySucceededTasks,
  researchTaskStatuses,
  type CompletionMessageState,
} from "./paperFollowUps";

describe("research task statuses", () => {
  it("keeps research tasks only and counts a completed run as succeeded", () => {
    const detail = makeConversation(
      [
        makeTask({ task_id: "done-by-run", run_id: "r1", status: "running" }),
        makeTask({ task_id: "failed", run_id: "r2", status: "failed" }),
        makeTask({ task_id: "reply", run_id: "r3", status: "succeeded", task_kind: "assistant" }),
        makeTask({ task_id: "no-run", run_id: "missing", status: "pending" }),
      ],
      [makeRun({ run_id: "r1", status: "completed" }), makeRun({ run_id: "r2", status: "failed" })],
    );
    expect(Object.fromEntries(researchTaskStatuses(detail))).toEqual({
      "done-by-run": "succeeded",
      failed: "failed",
      "no-run": "pending",
    });
  });

  const cases: [string, Record<string, string> | undefined, Record<string, string>, string[]][] = [
    ["first sight of a conversation", undefined, { a: "succeeded" }, []],
    ["running turns succeeded", { a: "running" }, { a: "succeeded", b: "running" }, ["a"]],
    ["already succeeded", { a: "succeeded" }, { a: "succeeded" }, []],
    ["a task new to a known conversation arrives finished", {}, { a: "succeeded" }, ["a"]],
    ["failed and cancelled are not success", { a: "running", b: "running" }, { a: "failed", b: "cancelled" }, []],
    ["several at once, in task order", { a: "pending", b: "running" }, { b: "succeeded", a: "succeeded" }, ["b", "a"]],
  ];
  it.each(cases)("newly succeeded: %s", (_name, remembered, current, expected) => {
    const before = remembered ? new Map(Object.entries(remembered)) : undefined;
    expect(newlySucceededTasks(before, new Map(Object.entries(current)))).toEqual(expected);
  });
});

describe("research that reached the paper", () => {
  const project = makeProject({
    research_package_count: 3,
    research_packages: [
      { source_task_id: "t1", attachments: [] },
      { source_task_id: null, attachments: [] },
      { source_task_id: "t3", attachments: [] },
    ],
  });
  const cases: [string, ReturnType<typeof makeProject> | null, string[], string[]][] = [
    ["no project", null, ["t1"], []],
    ["nothing pending", project, [], []],
    ["a pending task the project used", project, ["t3", "t9"], ["t3"]],
    ["none of the pending tasks used yet", project, ["t9"], []],
    ["every used one", project, ["t1", "t3"], ["t1", "t3"]],
  ];
  it.each(cases)("%s", (_name, target, pending, expected) => {
    expect(arrivedResearch(target, new Set(pending)).sort()).toEqual(expected);
  });
});

describe("a completion message the conversation lacks", () => {
  const base: CompletionMessageState = {
    paperConversationId: 7,
    activeConversationId: 7,
    detail: { id: 7, messages: [{ id: 1 }, { id: 2 }] as never },
    latestAutoDraftJob: makeJob({ status: "succeeded", checkpoint: { completion_message_id: 5 } }),
    activityRunning: false,
    busy: false,
  };
  const cases: [string, Partial<CompletionMessageState>, string | null][] = [
    ["missing message", {}, "7:5"],
    ["message present", { detail: { id: 7, messages: [{ id: 5 }] as never } }, null],
    ["paper store follows another conversation", { paperConversationId: 8 }, null],
    ["no conversation", { activeConversationId: null, paperConversationId: null }, null],
    ["detail of another conversation still shown", { detail: { id: 3, messages: [] as never } }, null],
    ["conversation not loaded", { detail: null }, null],
    ["a run is followed", { activityRunning: true }, null],
    ["a request is under way", { busy: true }, null],
    ["no job", { latestAutoDraftJob: null }, null],
    ["no checkpoint", { latestAutoDraftJob: makeJob({ checkpoint: null }) }, null],
    ["id not a number", { latestAutoDraftJob: makeJob({ checkpoint: { completion_message_id: "5" as never } }) }, null],
  ];
  it.each(cases)("%s", (_name, change, expected) => {
    expect(missingCompletionMessageKey({ ...base, ...change })).toBe(expected);
  });
});
