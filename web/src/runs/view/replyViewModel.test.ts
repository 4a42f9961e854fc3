import { describe, expect, it } from "vitest";

import type { TaskRecord } from "../protocol/records";
import { caught } from "../testing/caught";
import { message, taskRecord } from "../testing/fixtures";
import { buildReplyViewModel } from "./replyViewModel";
import { buildTaskView, taskStatusText } from "./taskView";
import { parseStructuredResult } from "./structuredResult";

const reply = (overrides: Record<string, unknown> = {}) =>
  message({ id: 102, role: "assistant", content: "答案", ...overrides });
const action = (id: string, overrides: Record<string, unknown> = {}) => ({
  kind: "send_user_message",
  id,
  label: `标签 ${id}`,
  prompt: `提示 ${id}`,
  source: "agent",
  safety_level: "normal",
  ...overrides,
});
const structured = (overrides: Record<string, unknown> = {}) => ({ version: "v1", actions: [], ...overrides });

function protocolError(run: () => unknown) {
  const error = caught(run);
  expect(error.name).toBe("AgentProtocolError");
  return error;
}

describe("taskStatusText", () => {
  it.each<[string, Partial<TaskRecord>, string]>([
    ["queue position", { status: "pending", queued_ahead_count: 3 }, "正在排队，前方约 3 个任务"],
    ["front of the queue", { status: "pending", queued_ahead_count: 0 }, "正在排队，等待 Tesso Worker 领取"],
    [
      "service text without a count",
      { status: "pending", queued_ahead_count: null, latest_status_text: "  检索文献  " },
      "检索文献",
    ],
    ["phase without text", { status: "pending", queued_ahead_count: null, phase: "attachment" }, "正在读取附件"],
    ["tool phase", { status: "running", phase: "tool" }, "正在执行分析步骤"],
    ["preparing phase", { status: "running", phase: "preparing" }, "正在初始化"],
    ["unknown phase falls to status", { status: "finalizing", phase: "mystery" }, "正在整理最终回复"],
    ["a phase named constructor falls to status", { status: "running", phase: "constructor" }, "正在分析"],
    ["a phase named toString falls to status", { status: "pending", phase: "toString" }, "已收到任务，正在准备分析"],
    ["a phase named __proto__ falls to status", { status: "running", phase: "__proto__" }, "正在分析"],
    ["blank service text", { status: "cancel_requested", latest_status_text: "   " }, "正在结束当前生成"],
    ["cancelled", { status: "cancelled", terminal_reason: "user_cancelled" }, "本次生成已手动结束"],
  ])("%s", (_name, overrides, text) => {
    expect(taskStatusText(taskRecord(overrides))).toBe(text);
  });
});

describe("buildTaskView", () => {
  it("gives the hint to active tasks other than a stop in progress", () => {
    expect(buildTaskView(taskRecord({ status: "running", phase: "tool" }))).toMatchObject({
      isActive: true,
      statusHint: "复杂任务可能需要几分钟，可以稍后回来查看",
      terminalState: null,
    });
    expect(buildTaskView(taskRecord({ status: "cancel_requested" }))).toMatchObject({
      isActive: true,
      statusHint: "",
      statusText: "正在结束当前生成",
    });
    expect(buildTaskView(taskRecord({ status: "running", phase: "finalizing" })).isFinalizing).toBe(true);
  });

  it.each<[string, Partial<TaskRecord>, object]>([
    [
      "timeout, default reason",
      { terminal_reason: "agent_timeout", error_message: "  " },
      {
        kind: "timeout",
        title: "任务处理超时",
        reason: "本次任务超过最大等待时间，已按失败收口。",
        suggestion: "可以缩小任务范围后重新生成。",
      },
    ],
    [
      "timeout, service reason",
      { terminal_reason: "agent_timeout", error_message: " 超过 30 分钟 " },
      { kind: "timeout", reason: "超过 30 分钟" },
    ],
    [
      "no reason",
      { terminal_reason: null },
      { kind: "failed", title: "这次分析没有完成", reason: "任务执行过程中发生错误。" },
    ],
    ["worker crashed", { terminal_reason: "worker_crashed" }, { kind: "worker_lost", title: "任务执行中断" }],
    ["precheck", { terminal_reason: "file_precheck_failed" }, { kind: "file_precheck", title: "文件检查未通过" }],
    ["paper step", { terminal_reason: "paper_handoff_failed" }, { kind: "failed", title: "本次任务未完成" }],
    [
      "balance",
      { terminal_reason: "insufficient_balance" },
      { kind: "insufficient_balance", suggestion: "请充值后重新生成。" },
    ],
  ])("failure card: %s", (_name, overrides, card) => {
    expect(buildTaskView(taskRecord({ status: "failed", ...overrides })).terminalState).toMatchObject(card);
  });

  it("gives the stop card to a cancelled task", () => {
    expect(buildTaskView(taskRecord({ status: "cancelled", terminal_reason: "user_cancelled" })).terminalState).toEqual(
      {
        kind: "cancelled",
        title: "生成已停止",
        reason: "本次生成已中断。",
        suggestion: "如需继续，请重新发送或重新生成。",
      },
    );
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["unknown kind", { task_kind: "video" }, "UNSUPPORTED_TASK_KIND"],
    ["unknown status", { status: "sleeping" }, "UNSUPPORTED_TASK_STATUS"],
    ["unknown reason", { status: "failed", terminal_reason: "gremlins" }, "UNSUPPORTED_TERMINAL_REASON"],
    [
      "succeeded with an error reason",
      { status: "succeeded", terminal_reason: "model_error" },
      "INVALID_TASK_TERMINAL_STATE",
    ],
    ["running with a reason", { status: "running", terminal_reason: "completed" }, "INVALID_TASK_TERMINAL_STATE"],
    [
      "cancelled for another reason",
      { status: "cancelled", terminal_reason: "model_error" },
      "INVALID_TASK_TERMINAL_STATE",
    ],
    ["failed as completed", { status: "failed", terminal_reason: "completed" }, "INVALID_TASK_TERMINAL_STATE"],
  ])("refuses %s", (_name, overrides, code) => {
    expect(protocolError(() => buildTaskView(taskRecord(overrides as Partial<TaskRecord>))).code).toBe(code);
  });

  it.each([
    [
      { status: "failed", terminal_reason: "user_cancelled" },
      "terminal_reason=user_cancelled is invalid for a failed task",
    ],
    [
      { status: "succeeded", terminal_reason: "model_error" },
      "terminal_reason=model_error is invalid for task status=succeeded",
    ],
    [
      { status: "running", terminal_reason: "completed" },
      "terminal_reason=completed is invalid for task status=running",
    ],
  ] as const)("names the reason %j may not have", (overrides, text) => {
    expect(protocolError(() => buildTaskView(taskRecord(overrides as Partial<TaskRecord>))).message).toBe(text);
  });
});

describe("parseStructuredResult", () => {
  it("reads nothing as no actions, no notice and no label", () => {
    expect(parseStructuredResult(null)).toEqual({ actions: [], safetyNotice: null, actionGroupLabel: null });
    expect(parseStructuredResult(undefined)).toEqual({ actions: [], safetyNotice: null, actionGroupLabel: null });
  });

  it("trims texts and gives the first action the primary tone", () => {
    const view = parseStructuredResult(
      structured({
        actions: [action(" a "), action("b", { label: " 做敏感性分析 ", prompt: " 请做 " })],
        render_hints: { action_group_label: " 下一步 " },
        safety_notice: { code: " c ", level: "warn", title: " 注意 ", message: " 复核 " },
      }),
    );
    expect(view.actions).toEqual([
      { id: "a", label: "标签  a", prompt: "提示  a", tone: "primary" },
      { id: "b", label: "做敏感性分析", prompt: "请做", tone: "secondary" },
    ]);
    expect(view.actionGroupLabel).toBe("下一步");
    expect(view.safetyNotice).toEqual({ code: "c", level: "warn", title: "注意", message: "复核" });
    expect(
      parseStructuredResult(structured({ render_hints: { action_group_label: "  " } })).actionGroupLabel,
    ).toBeNull();
  });

  it.each<[string, unknown, string, string, string]>([
    ["not an object", "text", "INVALID_STRUCTURED_RESULT", "structured_result", "structured_result must be an object"],
    [
      "another version",
      structured({ version: "v2" }),
      "UNSUPPORTED_STRUCTURED_RESULT_VERSION",
      "structured_result.version",
      "",
    ],
    [
      "actions not a list",
      structured({ actions: {} }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.actions",
      "structured_result.actions must be an array",
    ],
    [
      "action not an object",
      structured({ actions: [1] }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.actions[0]",
      "structured_result.actions[0] must be an object",
    ],
    [
      "another action kind",
      structured({ actions: [action("a", { kind: "open_url" })] }),
      "UNSUPPORTED_STRUCTURED_ACTION",
      "structured_result.actions[0].kind",
      "",
    ],
    [
      "duplicate id",
      structured({ actions: [action("a"), action(" a")] }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.actions[1].id",
      "Duplicate structured action id: a",
    ],
    [
      "blank prompt",
      structured({ actions: [action("a", { prompt: " " })] }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.actions[0].prompt",
      "structured_result.actions[0].prompt must be a non-empty string",
    ],
    [
      "another hint",
      structured({ render_hints: { colour: "red" } }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.render_hints.colour",
      "Unsupported structured result render hint: colour",
    ],
    [
      "hint label a number",
      structured({ render_hints: { action_group_label: 3 } }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.render_hints.action_group_label",
      "structured_result.render_hints.action_group_label must be a string or null",
    ],
    [
      "notice without a title",
      structured({ safety_notice: { code: "c", level: "l", message: "m" } }),
      "INVALID_STRUCTURED_RESULT",
      "structured_result.safety_notice.title",
      "",
    ],
  ])("refuses %s", (_name, value, code, path, text) => {
    const error = protocolError(() => parseStructuredResult(value));
    expect(error.code).toBe(code);
    expect(error.path).toBe(path);
    if (text) expect(error.message).toBe(text);
  });
});

describe("buildReplyViewModel", () => {
  const kinds = (model: { blocks: { kind: string }[] }) => model.blocks.map((block) => block.kind);

  it("orders every block", () => {
    const model = buildReplyViewModel(
      reply({
        thought: { content: "  思考  " },
        structured_result: structured({
          actions: [action("x")],
          safety_notice: { code: "review", level: "warn", title: "结果需复核", message: "m" },
        }),
      }),
      taskRecord({ status: "running" }),
    );
    expect(kinds(model)).toEqual(["task-status", "thought", "answer", "safety-notice", "suggested-actions"]);
    expect(model.blocks[1]).toEqual({ kind: "thought", content: "思考" });
  });

  it("drops the answer that only repeats a failed task's error", () => {
    const failed = taskRecord({ status: "failed", terminal_reason: "agent_timeout", error_message: " 超时了 " });
    expect(kinds(buildReplyViewModel(reply({ content: "超时了" }), failed))).toEqual(["terminal-state"]);
    expect(kinds(buildReplyViewModel(reply({ content: "部分结果" }), failed))).toEqual(["terminal-state", "answer"]);
  });

  it.each<[string, string, string[]]>([
    ["a failure notice", "model_error", ["terminal-state"]],
    ["another notice", "privacy", ["terminal-state", "safety-notice"]],
  ])("on a failed task keeps or drops %s", (_name, code, expected) => {
    const model = buildReplyViewModel(
      reply({
        content: "",
        structured_result: structured({ safety_notice: { code, level: "l", title: "t", message: "m" } }),
      }),
      taskRecord({ status: "failed", terminal_reason: "model_error" }),
    );
    expect(kinds(model)).toEqual(expected);
  });

  it.each<[string, Partial<TaskRecord>, string[]]>([
    ["failed", { status: "failed", terminal_reason: null }, ["other"]],
    ["cancelled", { status: "cancelled", terminal_reason: "user_cancelled" }, ["other"]],
    ["running", { status: "running" }, ["worker-retry", "unknown-error-retry", "other"]],
  ])("retry suggestions on a %s reply", (_name, overrides, ids) => {
    const model = buildReplyViewModel(
      reply({
        structured_result: structured({
          actions: [action("worker-retry"), action("unknown-error-retry"), action("other")],
        }),
      }),
      taskRecord(overrides),
    );
    const group = model.blocks.find((block) => block.kind === "suggested-actions");
    expect(group && group.kind === "suggested-actions" ? group.actions.map((a) => [a.id, a.tone]) : []).toEqual(
      ids.map((id, i) => [id, i === 0 ? "primary" : "secondary"]),
    );
  });

  const artifact = (overrides: Record<string, unknown> = {}) => ({
    id: 5,
    purpose: "user_deliverable",
    category: "report",
    artifact_type: "markdown",
    display_name: "报告.md",
    file_size: 10,
    mime_type: "text/markdown",
    file_status: "available",
    is_previewable: true,
    preview_url: "/p/5",
    download_url: "/d/5",
    created_at: "2025-03-01T08:00:00.000Z",
    ...overrides,
  });

  it.each<[string, unknown, string, string]>([
    ["artifacts not a list", {}, "artifacts", "artifacts must be an array"],
    [
      "another purpose",
      [artifact({ purpose: "log" })],
      "artifacts[0].purpose",
      "artifacts[0].purpose must identify a user deliverable or internal research evidence",
    ],
    ["bad status", [artifact({ file_status: "gone" })], "artifacts[0].file_status", "Invalid file status"],
    ["fractional id", [artifact({ id: 1.5 })], "artifacts[0].id", "artifacts[0].id must be an integer"],
    ["negative size", [artifact(), artifact({ file_size: -1 })], "artifacts[1].file_size", ""],
    [
      "previewable without a preview",
      [artifact({ preview_url: null })],
      "artifacts[0].preview_url",
      "artifacts[0].preview_url must be present exactly when the artifact is previewable",
    ],
    ["label a number", [artifact({ source_label: 3 })], "artifacts[0].source_label", ""],
  ])("refuses a reply whose %s", (_name, artifacts, path, text) => {
    const error = protocolError(() => buildReplyViewModel(reply({ artifacts: artifacts as unknown[] }), null));
    expect([error.code, error.path]).toEqual(["INVALID_ARTIFACT", path]);
    if (text) expect(error.message).toBe(text);
  });

  it("shows no task and no block for an empty reply without a task", () => {
    expect(buildReplyViewModel(reply({ content: "" }), null)).toEqual({ task: null, blocks: [] });
  });
});
