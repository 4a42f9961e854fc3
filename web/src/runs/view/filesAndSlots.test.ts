import { describe, expect, it } from "vitest";

import type { ConversationMessage, TaskRecord } from "../protocol/records";
import { caught } from "../testing/caught";
import { detail, message, taskRecord } from "../testing/fixtures";
import { buildConversationFiles, safeFileName } from "./conversationFiles";
import { buildMessageSlots, INVALID_RETRY_CHAIN } from "./messageSlots";

const user = (id: number, content = "问题", extra: Partial<ConversationMessage> = {}) =>
  message({ id, role: "user", content, ...extra });
const assistant = (id: number, extra: Partial<ConversationMessage> = {}) =>
  message({ id, role: "assistant", content: `回复 ${id}`, ...extra });
const task = (id: number, userId: number, assistantId: number, overrides: Partial<TaskRecord> = {}) =>
  taskRecord({
    id,
    task_id: `t${id}`,
    user_message_id: userId,
    assistant_message_id: assistantId,
    status: "failed",
    terminal_reason: null,
    ...overrides,
  });

describe("buildMessageSlots", () => {
  const messages = [user(1), assistant(2), user(3), assistant(4), user(5), assistant(6)];

  it("folds a chain of two retries into the first reply's row, showing the newest", () => {
    const slots = buildMessageSlots(
      detail({
        messages,
        tasks: [
          task(1, 1, 2),
          task(2, 3, 4, { retry_of_task_id: "t1" }),
          task(3, 5, 6, { retry_of_task_id: "t2", status: "succeeded", terminal_reason: "completed" }),
        ],
      }),
    );
    expect(slots.map((slot) => [slot.message.id, slot.representedMessageIds])).toEqual([
      [1, [1]],
      [6, [2, 4, 6]],
    ]);
  });

  it("keeps every message without retries as its own row", () => {
    expect(buildMessageSlots(detail({ messages, tasks: [] })).map((slot) => slot.message.id)).toEqual([
      1, 2, 3, 4, 5, 6,
    ]);
  });

  it.each<[string, TaskRecord[]]>([
    ["a retry of a running task", [task(1, 1, 2, { status: "running" }), task(2, 3, 4, { retry_of_task_id: "t1" })]],
    ["a retry older than its task", [task(5, 1, 2), task(2, 3, 4, { retry_of_task_id: "t5" })]],
    ["a retry of a missing task", [task(2, 3, 4, { retry_of_task_id: "t9" })]],
    [
      "a chain reaching a missing task",
      [task(1, 1, 2, { retry_of_task_id: "t0" }), task(2, 3, 4, { retry_of_task_id: "t1" })],
    ],
  ])("refuses %s", (_name, tasks) => {
    expect(caught(() => buildMessageSlots(detail({ messages, tasks }))).message).toBe(INVALID_RETRY_CHAIN);
  });
});

const attachment = (id: number | null, overrides: Record<string, unknown> = {}) => ({
  id,
  original_filename: `C:\\data\\file-${id}.csv `,
  mime_type: "text/csv",
  size_bytes: 2048,
  file_status: "available",
  is_previewable: false,
  download_url: `/files/${id}`,
  preview_url: null,
  created_at: "2025-03-01T08:00:00.000Z",
  ...overrides,
});
const artifact = (id: number, createdAt: string, overrides: Record<string, unknown> = {}) => ({
  id,
  purpose: "user_deliverable",
  category: "report",
  artifact_type: "markdown",
  display_name: `out/report-${id}.md`,
  file_size: 100,
  mime_type: "text/markdown",
  file_status: "available",
  is_previewable: true,
  preview_url: `/p/${id}`,
  download_url: `/d/${id}`,
  created_at: createdAt,
  ...overrides,
});

describe("buildConversationFiles", () => {
  it("lists sources and numbered groups newest first", () => {
    const long = "很长的问题".repeat(14);
    const files = buildConversationFiles(
      detail({
        source: "clinical",
        messages: [
          user(1, `  第一个\n\n问题  `, {
            attachments: [attachment(11), attachment(null), attachment(12, { created_at: "2025-03-02T08:00:00.000Z" })],
          }),
          assistant(2, {
            artifacts: [
              artifact(21, "2025-03-01T09:00:00.000Z"),
              artifact(22, "2025-03-01T10:00:00.000Z", { purpose: "internal_research_evidence" }),
            ],
          }),
          user(3, long),
          assistant(4, {
            artifacts: [artifact(41, "2025-03-03T09:00:00.000Z"), artifact(42, "2025-03-03T10:00:00.000Z")],
          }),
          assistant(5, { presentation: "paper_status", artifacts: [artifact(51, "2025-03-04T09:00:00.000Z")] }),
        ],
        tasks: [
          task(1, 1, 2, { status: "succeeded", terminal_reason: "completed" }),
          task(2, 3, 4, { status: "succeeded", terminal_reason: "completed" }),
        ],
      }),
    );
    expect(files.retentionDays).toBe(30);
    expect(files.sources.map((file) => [file.key, file.displayName, file.attachmentId])).toEqual([
      ["source:12", "file-12.csv", 12],
      ["source:11", "file-11.csv", 11],
    ]);
    expect(
      files.generatedGroups.map((group) => [
        group.messageId,
        group.sequence,
        group.files.map((f) => f.key),
        group.createdAt,
      ]),
    ).toEqual([
      [4, 2, ["generated:42", "generated:41"], "2025-03-03T10:00:00.000Z"],
      [2, 1, ["generated:21"], "2025-03-01T09:00:00.000Z"],
    ]);
    expect(files.generatedGroups[1]!.requestSummary).toBe("第一个 问题");
    expect(files.generatedGroups[0]!.requestSummary).toBe(`${Array.from(long).slice(0, 64).join("")}…`);
    expect(files.totalCount).toBe(5);
  });

  it("has no retention outside clinical conversations", () => {
    expect(buildConversationFiles(detail({ source: "academic" })).retentionDays).toBeNull();
  });

  it.each<[string, Partial<ConversationMessage>, string, string]>([
    [
      "evidence with a bad time",
      { role: "assistant", artifacts: [artifact(1, "yesterday", { purpose: "internal_research_evidence" })] },
      "messages[0].artifacts[0].created_at",
      "messages[0].artifacts[0].created_at must be a parseable timestamp",
    ],
    [
      "attachment id zero",
      { role: "user", attachments: [attachment(0)] },
      "messages[0].attachments[0].id",
      "messages[0].attachments[0].id must be a positive integer",
    ],
    [
      "attachment size text",
      { role: "user", attachments: [attachment(3, { size_bytes: "2" })] },
      "messages[0].attachments[0].size_bytes",
      "messages[0].attachments[0].size_bytes must be a non-negative integer or null",
    ],
    [
      "preview url blank",
      { role: "user", attachments: [attachment(3, { preview_url: " ", is_previewable: true })] },
      "messages[0].attachments[0].preview_url",
      "messages[0].attachments[0].preview_url must be a non-empty string or null",
    ],
    [
      "previewable without url",
      { role: "user", attachments: [attachment(3, { is_previewable: true })] },
      "messages[0].attachments[0].preview_url",
      "messages[0].attachments[0].preview_url must be present exactly when the file is previewable",
    ],
    [
      "bad status",
      { role: "user", attachments: [attachment(3, { file_status: "lost" })] },
      "messages[0].attachments[0].file_status",
      "Invalid file status",
    ],
  ])("refuses %s", (_name, first, path, text) => {
    const error = caught(() =>
      buildConversationFiles(detail({ messages: [message({ id: 1, role: "user", ...first })] })),
    );
    expect([error.name, error.code, error.path, error.message]).toEqual([
      "AgentProtocolError",
      "INVALID_ARTIFACT",
      path,
      text,
    ]);
  });

  it.each([
    ["a/b/c.txt", "c.txt"],
    ["C:\\x\\ y.pdf ", "y.pdf"],
    ["dir/", "未命名文件"],
    ["   ", "未命名文件"],
  ])("safeFileName(%j) is %j", (input, output) => {
    expect(safeFileName(input)).toBe(output);
  });
});
