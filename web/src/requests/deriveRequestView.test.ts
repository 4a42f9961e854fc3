import { describe, expect, it } from "vitest";

import type { ClarificationRequest } from "../api/clients/requestClient";
import { message, runRecord, taskRecord } from "../runs/testing/fixtures";
import {
  deriveOperationIssue,
  deriveRequestView,
  REQUEST_READ_FAILED_TEXT,
  type RequestViewInput,
} from "./deriveRequestView";
import { INITIAL_REQUEST_FLOW_STATE, type RequestFlowState } from "./requestFlowTypes";
import { conversationDetail, requestRecord } from "./testing/flowHarness";

function input(flow: Partial<RequestFlowState> = {}, rest: Partial<RequestViewInput> = {}): RequestViewInput {
  return {
    flow: { ...INITIAL_REQUEST_FLOW_STATE, ...flow },
    activeConversationId: 10,
    conversation: conversationDetail(10),
    activity: null,
    hasProject: false,
    setupDialogOpen: false,
    taskPanelOf: () => null,
    ...rest,
  };
}

const held = (overrides: Partial<ClarificationRequest>) => ({ held: requestRecord(overrides) });
const pendingSelection = {
  sections: [{ section_key: "a", title: "引言" }],
  selected_section_keys: null,
  mode: "write",
  revision: 4,
};
const chosenSelection = { ...pendingSelection, selected_section_keys: ["a"] };

describe("what the flow shows", () => {
  it.each<[string, RequestViewInput, Record<string, unknown>]>([
    [
      "nothing without a request",
      input(),
      { echo: null, decisionCard: null, interpreting: false, statusIndicator: null },
    ],
    [
      "the echo and the interpreting indicator while preparing",
      input({
        busyConversationId: 10,
        pendingEcho: { conversationId: 10, content: "问", selectedSkills: [], selectedTemplate: null },
      }),
      {
        echo: {
          content: "问",
          selectedSkills: [],
          selectedTemplate: null,
          assistant: { label: "正在理解需求", text: "正在理解你的需求…" },
        },
        interpreting: true,
        statusIndicator: { label: "正在理解需求", text: "正在理解你的需求…" },
        progressKey: "submission-0",
      },
    ],
    [
      "the summary under the echo of a waiting request, and the card in the dock",
      input(held({ status: "waiting", decision: { action: "chat", summary: "理解" } })),
      {
        echo: expect.objectContaining({ content: "问题", assistant: { label: "需求理解", text: "理解" } }),
        decisionCard: { request: expect.anything(), key: "key-1:1", placement: "dock" },
      },
    ],
    [
      "a held request of another conversation does not count",
      input(held({ conversation_id: 11, status: "waiting" })),
      { current: null, decisionCard: null, echo: null },
    ],
    [
      "a ready request while busy shows no card",
      input({ ...held({ status: "ready" }), busyConversationId: 10 }),
      { decisionCard: null, statusIndicator: { label: "正在提交任务", text: "正在等待本次任务的进度…" } },
    ],
    [
      "a ready request with the setup dialog open shows no card",
      input(held({ status: "ready" }), { setupDialogOpen: true }),
      { decisionCard: null },
    ],
    [
      "a paper confirmation with a project shows no card",
      input(held({ status: "paper_confirmation" }), { hasProject: true }),
      { decisionCard: null, echo: null },
    ],
    [
      "a pending chapter choice: chapter row, no card, no echo assistant row",
      input(held({ status: "waiting", chapter_selection: pendingSelection })),
      {
        chapterChoicePending: true,
        decisionCard: null,
        chapterRow: { selection: pendingSelection, key: "key-1:4" },
        echo: expect.objectContaining({ assistant: null }),
      },
    ],
    [
      "a cancelled request hides its recorded selection",
      input(held({ status: "cancelled", chapter_selection: chosenSelection })),
      { recordedSelection: null, chapterRow: null },
    ],
    [
      "a dispatched request with a task shows 任务已受理",
      input(held({ status: "dispatched", task_id: "t-9" })),
      { echo: null, statusIndicator: { label: "任务已受理", text: "正在等待本次任务的进度…" } },
    ],
    [
      "a completed request waits for its result",
      input(held({ status: "completed", task_id: "t-9" })),
      { statusIndicator: { label: "正在加载任务结果", text: "正在等待本次任务的进度…" } },
    ],
    [
      "no submitting indicator once the task's run is in the conversation",
      input(held({ status: "dispatched", task_id: "task-1" }), {
        conversation: conversationDetail(10, { tasks: [taskRecord()], runs: [runRecord()] }),
      }),
      { statusIndicator: null, replyMessageId: 102 },
    ],
    [
      "no submitting indicator after the watched run has ended, while the send still settles",
      input(
        {
          ...held({ status: "ready" }),
          busyConversationId: 10,
          executionWatch: { requestId: "key-1", conversationId: 10, priorMessageIds: [], accepted: false },
        },
        { conversation: conversationDetail(10, { tasks: [taskRecord()], runs: [runRecord({ status: "completed" })] }) },
      ),
      { statusIndicator: null, replyMessageId: 102 },
    ],
    [
      "a task panel for the request's task stands instead of the submitting indicator",
      input(held({ status: "completed", task_id: "t-9" }), {
        taskPanelOf: (subject) => (subject.request?.task_id === "t-9" ? { id: "request:key-1", running: false } : null),
      }),
      { statusIndicator: null, progressKey: null },
    ],
    [
      "a running task panel without a followed run names the progress",
      input(held({ status: "completed", task_id: "t-9" }), {
        taskPanelOf: () => ({ id: "request:key-1", running: true }),
      }),
      { statusIndicator: null, progressKey: "request:key-1" },
    ],
    [
      "a followed run names the progress before its task panel does",
      input(held({ status: "dispatched", task_id: "t-9" }), {
        activity: { runId: "run-7" },
        taskPanelOf: () => ({ id: "request:key-1", running: true }),
      }),
      { statusIndicator: null, progressKey: "run-7" },
    ],
    [
      "a followed run whose task record is not read yet stands instead of the submitting indicator",
      input(held({ status: "dispatched", task_id: "t-9" }), {
        activity: { runId: "run-7" },
      }),
      { statusIndicator: null, progressKey: "run-7" },
    ],
    [
      "no task panel subject while the question is being understood",
      input({ ...held({ status: "interpreting" }) }, { taskPanelOf: () => ({ id: "request:key-1", running: true }) }),
      { taskPanelSubject: null, statusIndicator: { label: "正在理解需求", text: "正在理解你的需求…" } },
    ],
    [
      "the task panel follows the request and its task",
      input(held({ status: "dispatched", task_id: "task-1" }), {
        conversation: conversationDetail(10, { tasks: [taskRecord()], runs: [runRecord()] }),
      }),
      { taskPanelSubject: { request: expect.objectContaining({ request_id: "key-1" }), taskId: "task-1" } },
    ],
    [
      "an unknown status draws no card",
      input(held({ status: "strange" as never })),
      { decisionCard: null, statusIndicator: null },
    ],
    [
      "a null decision leaves the summary out",
      input(held({ status: "ready", decision: null })),
      { decisionCard: expect.objectContaining({ placement: "dock" }) },
    ],
  ])("%s", (_name, given, expected) => {
    expect(deriveRequestView(given)).toMatchObject(expected);
  });

  it("finds the reply of a watched execution: the one new assistant message", () => {
    const view = deriveRequestView(
      input(
        {
          ...held({ status: "ready" }),
          executionWatch: { requestId: "key-1", conversationId: 10, priorMessageIds: [1, 2], accepted: false },
        },
        {
          conversation: conversationDetail(10, {
            messages: [
              message({ id: 1, role: "user" }),
              message({ id: 2, role: "assistant" }),
              message({ id: 3, role: "user" }),
              message({ id: 4, role: "assistant" }),
            ],
          }),
        },
      ),
    );
    expect(view.replyMessageId).toBe(4);
    expect(view.decisionCard).toBeNull();
    expect(view.echo).toBeNull();
  });

  it("decorates the regenerated task's row and moves the card there", () => {
    const regenerating = input({
      ...held({
        status: "waiting",
        input: { content: "c", attachments: [], skill_codes: [], retry_of_task_id: "t-1" },
      }),
    });
    expect(deriveRequestView(regenerating)).toMatchObject({
      regeneratingTaskId: "t-1",
      echo: null,
      decisionCard: { placement: "row" },
      retryDecoration: {
        taskId: "t-1",
        retryRequest: { request_id: "key-1", status: "waiting", task_id: null, error_message: null },
      },
    });
    const refused = deriveRequestView(input({ regenerationTarget: "t-1", errorText: "不行" }));
    expect(refused.retryDecoration).toEqual({
      taskId: "t-1",
      retryRequest: { request_id: "submitting", status: "failed", task_id: null, error_message: "不行" },
    });
  });
});

const READ_FAILURE = {
  errorText: "ApiError: Service Unavailable",
  message: "服务暂时无法正常响应，请稍后重试（HTTP 503：Service Unavailable）",
};

describe("the operation-issue block", () => {
  const base = {
    errorText: null,
    readFailure: null,
    conversationLoadFailed: false,
    regenerating: false,
    chapterChoicePending: false,
    conversationIssue: null,
    paperIssue: null,
    unconfirmedSend: false,
  };
  it.each([
    ["nothing to show", base, null],
    [
      "the error text with its label and the unconfirmed line",
      { ...base, errorText: "提交结果尚未确认", unconfirmedSend: true },
      { showLabel: true, message: "提交结果尚未确认", unconfirmedLine: true, offerRecharge: false },
    ],
    [
      "a balance issue of the conversation store",
      { ...base, conversationIssue: { action: "send", code: "insufficient_balance", message: "余额不足" } },
      { showLabel: false, message: "余额不足", unconfirmedLine: false, offerRecharge: true },
    ],
    [
      "not an upload issue",
      { ...base, conversationIssue: { action: "upload", code: "request_failed", message: "上传失败" } },
      null,
    ],
    ["the paper store's issue last", { ...base, paperIssue: { message: "论文失败" } }, { message: "论文失败" }],
    ["nothing while a chapter choice is pending", { ...base, errorText: "x", chapterChoicePending: true }, null],
    ["not the error while a regeneration runs", { ...base, errorText: "x", regenerating: true }, null],
    [
      "a failed read of the request state without the label, in the user's words",
      { ...base, errorText: "ApiError: Service Unavailable", readFailure: READ_FAILURE },
      { showLabel: false, message: `${REQUEST_READ_FAILED_TEXT}${READ_FAILURE.message}` },
    ],
    [
      "a later error text with its label, though a read failed before",
      { ...base, errorText: "提交失败", readFailure: READ_FAILURE },
      { showLabel: true, message: "提交失败" },
    ],
    [
      "nothing of a conversation that says in its place that it could not be opened",
      {
        ...base,
        errorText: "ApiError: Service Unavailable",
        readFailure: READ_FAILURE,
        conversationLoadFailed: true,
        conversationIssue: { action: "select", code: "request_failed", message: "会话不存在" },
      },
      null,
    ],
    [
      "the paper's issue beside a conversation that could not be opened",
      { ...base, conversationLoadFailed: true, paperIssue: { message: "论文失败" } },
      { showLabel: false, message: "论文失败" },
    ],
  ])("%s", (_name, given, expected) => {
    const view = deriveOperationIssue(given);
    if (expected === null) expect(view).toBeNull();
    else expect(view).toMatchObject(expected);
  });
});
