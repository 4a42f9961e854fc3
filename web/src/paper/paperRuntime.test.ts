import { describe, expect, it } from "vitest";
import { ApiError } from "../api/apiError";
import { AgentProtocolError } from "../runs/protocol/errors";
import { FakeScheduler, settle } from "../runs/testing/fakeScheduler";
import { PaperAssemblyReviewRequired, PaperInputError, toPaperIssue } from "./paperErrors";
import { createPaperRuntime, selectPreferredWordExport } from "./paperRuntime";
import type { PaperWorkspace } from "./paperTypes";
import { fakePaperPorts } from "./testing/fakePaperPorts";
import { SHA_A, SHA_B, makeArtifact, makeExport, makeJob, makeWorkspace } from "./testing/fixtures";

const running = () => makeWorkspace({ latest_auto_draft_job: makeJob() });
const finished = () =>
  makeWorkspace({
    latest_auto_draft_job: makeJob({
      status: "succeeded",
      stage: "succeeded",
      completed_sections: 5,
      artifact_id: "a1",
    }),
    latest_artifact: makeArtifact(),
  });

async function setUp(initial: unknown = makeWorkspace()) {
  const fake = fakePaperPorts(initial);
  const scheduler = new FakeScheduler();
  const runtime = createPaperRuntime(fake.ports, { scheduler });
  const issues: (string | null)[] = [];
  runtime.subscribe(() => {
    const message = runtime.getSnapshot().issue?.message ?? null;
    if (issues.at(-1) !== message) issues.push(message);
  });
  return { ...fake, scheduler, runtime, issues };
}

async function rejection(promise: Promise<unknown>): Promise<Error> {
  try {
    await promise;
  } catch (error) {
    return error as Error;
  }
  throw new Error("expected a rejection");
}

describe("workspace reads", () => {
  it("retries a 503 three times after 1, 2 and 4 s, then records the failure", async () => {
    const { runtime, scheduler, answer, issues, ports } = await setUp();
    const down = new ApiError(503, "服务暂不可用");
    answer(down, down, down, down);
    const selected = runtime.selectConversation(7);
    for (let i = 0; i < 3; i += 1) {
      await settle();
      scheduler.releaseNext();
    }
    await selected;
    expect(scheduler.requested).toEqual([1_000, 2_000, 4_000]);
    expect(ports.getPaperWorkspace).toHaveBeenCalledTimes(4);
    expect(issues.filter(Boolean)).toEqual([
      "论文进度连接中断，正在重新同步（1/3）：服务暂不可用",
      "论文进度连接中断，正在重新同步（2/3）：服务暂不可用",
      "论文进度连接中断，正在重新同步（3/3）：服务暂不可用",
      "服务暂不可用",
    ]);
    expect(runtime.getSnapshot().issue).toEqual({
      action: "select",
      code: "request_failed",
      status: 503,
      message: "服务暂不可用",
    });
    expect(runtime.getSnapshot().loading).toBe(false);
  });

  it("fails at once on a 404 and on the plugin's text only after retrying it", async () => {
    const { runtime, scheduler, answer } = await setUp();
    answer(new ApiError(404, "没有会话"));
    await expect(runtime.refresh()).resolves.toBeNull(); // no conversation yet
    await runtime.selectConversation(7);
    expect(scheduler.requested).toEqual([]);
    expect(runtime.getSnapshot().issue).toMatchObject({ code: "request_failed", status: 404 });

    answer("error sending request", makeWorkspace());
    const read = runtime.refresh();
    await settle();
    expect(runtime.getSnapshot().issue?.message).toBe("论文进度连接中断，正在重新同步（1/3）：error sending request");
    scheduler.releaseNext();
    await expect(read).resolves.toMatchObject({ project: { project_id: "p1" } });
    expect(runtime.getSnapshot().issue).toBeNull();
  });

  it("polls every interval while work is active and stops when it ends", async () => {
    const { runtime, scheduler, answer, ports } = await setUp(running());
    await runtime.selectConversation(7);
    expect(scheduler.waiting).toEqual([2_000]);
    expect(runtime.getSnapshot().progress?.stages[2]?.text).toBe("正在撰写 3/5 章");
    answer(finished());
    scheduler.releaseNext();
    await settle();
    expect(ports.getPaperWorkspace).toHaveBeenCalledTimes(2);
    expect(runtime.getSnapshot().workspace?.latest_artifact?.artifact_id).toBe("a1");
    expect(scheduler.waiting).toEqual([]);
  });

  it("keeps polling after a failed read while the held workspace shows work, until the job's end shows", async () => {
    const { runtime, scheduler, answer } = await setUp(running());
    await runtime.selectConversation(7);
    const down = new ApiError(503, "down");
    answer(down, down, down, down, finished());
    scheduler.releaseNext(); // the poll
    for (let i = 0; i < 3; i += 1) {
      await settle();
      scheduler.releaseNext();
    }
    await settle();
    expect(runtime.getSnapshot().issue).toMatchObject({ action: "refresh", code: "request_failed", status: 503 });
    expect(runtime.getSnapshot().workspace?.latest_auto_draft_job?.status).toBe("running");
    expect(scheduler.waiting).toEqual([2_000]);

    scheduler.releaseNext();
    await settle();
    expect(runtime.getSnapshot().workspace?.latest_artifact?.artifact_id).toBe("a1");
    expect(runtime.getSnapshot().issue).toBeNull();
    expect(scheduler.waiting).toEqual([]);
  });

  it("does not poll after a failed read when nothing was running", async () => {
    const { runtime, scheduler, answer } = await setUp();
    await runtime.selectConversation(7);
    answer(new ApiError(404, "gone"));
    await expect(runtime.refresh()).rejects.toBeInstanceOf(ApiError);
    expect(scheduler.waiting).toEqual([]);
  });

  it("drops a read that waits for its retry when the conversation changes", async () => {
    const { runtime, scheduler, answer } = await setUp();
    answer(new ApiError(502, "bad gateway"));
    const first = runtime.selectConversation(7);
    await settle();
    expect(scheduler.waiting).toEqual([1_000]);
    const second = runtime.selectConversation(8);
    await first;
    await second;
    expect(scheduler.cancelled).toBe(1);
    expect(runtime.getSnapshot()).toMatchObject({ conversationId: 8, issue: null, loading: false });
  });

  it.each<[string, unknown, string]>([
    ["a workspace that is not an object", [], "workspace"],
    ["word exports missing", { ...makeWorkspace(), word_exports: undefined }, "wordExports"],
    [
      "a progress check failing",
      { ...makeWorkspace(), project: { ...makeWorkspace().project, state_version: 0 } },
      "project.state_version",
    ],
  ])("keeps the previous workspace on %s", async (_name, bad, path) => {
    const { runtime, answer } = await setUp(running());
    await runtime.selectConversation(7);
    const held = runtime.getSnapshot().workspace;
    answer(bad);
    const error = await rejection(runtime.refresh());
    expect(error).toBeInstanceOf(AgentProtocolError);
    expect((error as AgentProtocolError).path).toBe(path);
    expect(runtime.getSnapshot().workspace).toBe(held);
    expect(runtime.getSnapshot().issue?.code).toBe("protocol_error");
  });
});

describe("chapter writing", () => {
  it("sends one key per project version and chosen chapters, and a new one after success", async () => {
    const { runtime, ports } = await setUp();
    await runtime.selectConversation(7);
    const project = runtime.getSnapshot().workspace!.project!;
    ports.startPaperChapterWriting.mockRejectedValueOnce(new TypeError("network"));
    await expect(runtime.writeChapters(project, ["intro", "methods"])).rejects.toBeInstanceOf(TypeError);
    ports.startPaperChapterWriting.mockResolvedValueOnce(
      makeJob({
        operation_type: "draft_sections",
        status: "pending",
        stage: "organizing",
        completed_sections: 0,
        total_sections: 2,
      }),
    );
    await runtime.writeChapters(project, ["methods", "intro"]);
    await runtime.writeChapters(project, ["methods", "intro"]).catch(() => undefined);
    const keys = ports.startPaperChapterWriting.mock.calls.map(
      (call) => (call[1] as { idempotency_key: string }).idempotency_key,
    );
    expect(keys[0]).toBe(keys[1]);
    expect(ports.startPaperChapterWriting.mock.calls[1]?.[1]).toMatchObject({
      expected_project_version: 3,
      section_keys: ["methods", "intro"],
    });
  });

  it.each<[string, string[], PaperWorkspace | null, string]>([
    ["no chapter", [], null, "请选择要撰写的章节。"],
    ["a chapter twice", ["intro", "intro"], null, "请选择要撰写的章节。"],
    ["work still running", ["intro"], running(), "当前任务仍在运行或结束中，请稍后再撰写章节。"],
  ])("refuses %s", async (_name, keys, fresh, message) => {
    const { runtime, answer, ports } = await setUp();
    await runtime.selectConversation(7);
    if (fresh) answer(fresh);
    const error = await rejection(runtime.writeChapters(runtime.getSnapshot().workspace!.project!, keys));
    expect(error).toBeInstanceOf(PaperInputError);
    expect(error.message).toBe(message);
    expect(ports.startPaperChapterWriting).not.toHaveBeenCalled();
  });
});

describe("assembling", () => {
  const withChapters = () =>
    makeWorkspace({ chapter_contents: [{ section_key: "intro", content_markdown: "x", version_number: 1 }] });

  it("turns a 409 into a review request and forgets the pending payload", async () => {
    const { runtime, ports } = await setUp(withChapters());
    await runtime.selectConversation(7);
    const project = runtime.getSnapshot().workspace!.project!;
    ports.assemblePaper.mockRejectedValueOnce(new ApiError(409, "版本冲突"));
    const error = await rejection(runtime.assemble(project));
    expect(error).toBeInstanceOf(PaperAssemblyReviewRequired);
    expect(error.message).toBe("论文状态已更新，请查看右侧最新章节后再次点击“生成论文”。");
    ports.assemblePaper.mockResolvedValueOnce(makeArtifact());
    await runtime.assemble(project);
    const keys = ports.assemblePaper.mock.calls.map((call) => (call[1] as { idempotency_key: string }).idempotency_key);
    expect(keys[0]).not.toBe(keys[1]);
  });

  it("repeats a 503 with the same key, then checks the fresh workspace", async () => {
    const { runtime, ports, answer } = await setUp(withChapters());
    await runtime.selectConversation(7);
    const project = runtime.getSnapshot().workspace!.project!;
    ports.assemblePaper.mockRejectedValueOnce(new ApiError(503, "busy"));
    await expect(runtime.assemble(project)).rejects.toBeInstanceOf(ApiError);
    ports.assemblePaper.mockResolvedValueOnce(makeArtifact({ artifact_id: "a9" }));
    answer({ ...withChapters(), latest_artifact: makeArtifact({ artifact_id: "a9" }) });
    await expect(runtime.assemble(project)).resolves.toMatchObject({ artifact_id: "a9" });
    const [first, second] = ports.assemblePaper.mock.calls.map((call) => call[1]);
    expect(second).toEqual(first);
    expect(runtime.getSnapshot().workspace?.latest_artifact?.artifact_id).toBe("a9");
  });

  it("asks for a review when the chapters changed during the read", async () => {
    const { runtime, answer, ports } = await setUp(withChapters());
    await runtime.selectConversation(7);
    answer(makeWorkspace({ chapter_contents: [{ section_key: "intro", content_markdown: "y", version_number: 2 }] }));
    const error = await rejection(runtime.assemble(runtime.getSnapshot().workspace!.project!));
    expect(error.message).toBe("章节内容已更新，请查看右侧最新内容后再次点击“生成论文”。");
    expect(ports.assemblePaper).not.toHaveBeenCalled();
  });
});

describe("stopping and continuing", () => {
  it("sends nothing for a job already stopping", async () => {
    const { runtime, ports } = await setUp(
      makeWorkspace({ latest_auto_draft_job: makeJob({ status: "cancel_requested" }) }),
    );
    await runtime.selectConversation(7);
    await runtime.cancelGeneration("j1");
    expect(ports.cancelPaperAutoDraftJob).not.toHaveBeenCalled();
  });

  it("treats a failed stop request as done when a re-read shows the job cancelled", async () => {
    const { runtime, ports, answer } = await setUp(running());
    await runtime.selectConversation(7);
    ports.cancelPaperAutoDraftJob.mockRejectedValueOnce(new TypeError("network"));
    answer(makeWorkspace({ latest_auto_draft_job: makeJob({ status: "cancelled", stage: "cancelled" }) }));
    await runtime.cancelGeneration("j1");
    expect(runtime.getSnapshot()).toMatchObject({ issue: null, cancelling: false });
  });

  // The job moves on by itself, so a stop can meet a version conflict although the user's wish is plain.
  it.each([
    {
      name: "asks once more with the version just read when a conflict meets a running job",
      failures: [new ApiError(409, "论文任务已更新，请刷新后重试。")],
      reread: [makeJob({ state_version: 3 })],
      versions: [1, 3],
      issue: null,
    },
    {
      name: "asks only once more: a second conflict is the user's to see",
      failures: [
        new ApiError(409, "论文任务已更新，请刷新后重试。"),
        new ApiError(409, "论文任务已更新，请刷新后重试。"),
      ],
      reread: [makeJob({ state_version: 3 }), makeJob({ state_version: 4 })],
      versions: [1, 3],
      issue: "未能确认停止，请查看当前论文状态。论文任务已更新，请刷新后重试。",
    },
    {
      name: "does not ask again after another failure",
      failures: [new ApiError(500, "服务异常")],
      reread: [makeJob({ state_version: 3 })],
      versions: [1],
      issue: "未能确认停止，请查看当前论文状态。服务异常",
    },
    {
      name: "does not ask again when the version read is the one sent",
      failures: [new ApiError(409, "论文任务已更新，请刷新后重试。")],
      reread: [makeJob({ state_version: 1 })],
      versions: [1],
      issue: "未能确认停止，请查看当前论文状态。论文任务已更新，请刷新后重试。",
    },
    {
      name: "does not ask again when the job ended meanwhile",
      failures: [new ApiError(409, "论文任务已更新，请刷新后重试。")],
      reread: [makeJob({ status: "succeeded", stage: "succeeded", state_version: 3 })],
      versions: [1],
      issue: "未能确认停止，请查看当前论文状态。论文任务已更新，请刷新后重试。",
    },
  ])("$name", async ({ failures, reread, versions, issue }) => {
    const { runtime, ports, answer } = await setUp(running());
    await runtime.selectConversation(7);
    for (const failure of failures) ports.cancelPaperAutoDraftJob.mockRejectedValueOnce(failure);
    const stopping = makeJob({ status: "cancel_requested", state_version: 4 });
    ports.cancelPaperAutoDraftJob.mockResolvedValueOnce(stopping);
    answer(
      ...reread.map((job) => makeWorkspace({ latest_auto_draft_job: job })),
      makeWorkspace({ latest_auto_draft_job: stopping }),
    );
    const stopped = runtime.cancelGeneration("j1");
    if (issue === null) await stopped;
    else await expect(stopped).rejects.toBeInstanceOf(ApiError);
    expect(ports.cancelPaperAutoDraftJob.mock.calls).toEqual(versions.map((version) => ["p1", "j1", version]));
    expect(runtime.getSnapshot().issue?.message ?? null).toBe(issue);
    expect(runtime.getSnapshot().cancelling).toBe(false);
  });

  it("records a refused stop of another job as an issue", async () => {
    const { runtime } = await setUp(running());
    await runtime.selectConversation(7);
    await expect(runtime.cancelGeneration("other")).rejects.toBeInstanceOf(PaperInputError);
    expect(runtime.getSnapshot().issue).toMatchObject({ action: "cancel", code: "invalid_input" });
  });

  it("publishes the stopping job and keeps the issue-free snapshot", async () => {
    const { runtime, ports, answer } = await setUp(running());
    await runtime.selectConversation(7);
    const stopping = makeJob({ status: "cancel_requested", state_version: 2 });
    ports.cancelPaperAutoDraftJob.mockResolvedValueOnce(stopping);
    answer(makeWorkspace({ latest_auto_draft_job: stopping }));
    await runtime.cancelGeneration("j1");
    expect(ports.cancelPaperAutoDraftJob).toHaveBeenCalledWith("p1", "j1", 1);
    expect(runtime.getSnapshot().progress?.stages[2]?.text).toBe("正在停止本次更新");
  });

  it("ends the continuing flag when the same conversation is selected again meanwhile", async () => {
    const continuation = { failed_job_id: "j1", expected_job_version: 2 };
    const stopped = makeWorkspace({
      latest_auto_draft_job: makeJob({ status: "cancelled", stage: "cancelled" }),
      continuation,
    });
    const { runtime, ports } = await setUp(stopped);
    await runtime.selectConversation(7);
    let answerContinue!: (job: unknown) => void;
    ports.continuePaperGeneration.mockImplementationOnce(() => new Promise((resolve) => (answerContinue = resolve)));
    const continued = runtime.continueGeneration();
    expect(runtime.getSnapshot().continuing).toBe(true);
    await runtime.selectConversation(7);
    answerContinue(makeJob({ job_id: "j2" }));
    await continued;
    expect(runtime.getSnapshot().continuing).toBe(false);
    expect(ports.continuePaperGeneration.mock.calls[0]?.[1]).toMatchObject({
      failed_job_id: "j1",
      expected_job_version: 2,
      expected_project_version: 3,
    });
  });

  it("ends the creating flag when the same conversation is selected again meanwhile", async () => {
    const { runtime, ports } = await setUp(makeWorkspace({ project: null }));
    ports.getPaperOptions.mockResolvedValue({
      templates: [
        {
          template_id: 4,
          name: "临床研究论著",
          paper_type: "article",
          degree: "none",
          sections: [{ id: "s1", title: "引言", required: true }],
        },
      ],
    });
    await runtime.selectConversation(7);
    await runtime.loadSetup();
    let answerCreate!: (project: unknown) => void;
    ports.createPaperProject.mockImplementationOnce(() => new Promise((resolve) => (answerCreate = resolve)));
    const created = runtime.createPaper("  主题 ", 4, [], "材料");
    await runtime.selectConversation(7);
    answerCreate({});
    await created;
    expect(runtime.getSnapshot().creating).toBe(false);
    expect(ports.createPaperProject.mock.calls[0]?.[0]).toMatchObject({
      topic: "主题",
      selected_section_ids: ["s1"],
      reference_material: "材料",
    });
  });
});

describe("Word export", () => {
  it("refuses with the blocked reasons and downloads nothing", async () => {
    const { runtime, ports } = await setUp(finished());
    await runtime.selectConversation(7);
    ports.getPaperWordExportReadiness.mockResolvedValueOnce({
      draft_allowed: false,
      formal_allowed: false,
      blocked_reasons: ["A", "B"],
    });
    const { project, latest_artifact } = runtime.getSnapshot().workspace!;
    await expect(runtime.exportContent(project!, latest_artifact!, "k")).rejects.toThrow("A；B");
    ports.getPaperWordExportReadiness.mockResolvedValueOnce({ blocked_reasons: "not a list" });
    await expect(runtime.exportContent(project!, latest_artifact!, "k")).rejects.toThrow("当前内容暂时无法导出");
    expect(ports.downloadPaperArtifactWord).not.toHaveBeenCalled();
  });

  it("downloads a draft when the formal export is not allowed", async () => {
    const { runtime, ports } = await setUp(finished());
    await runtime.selectConversation(7);
    ports.getPaperWordExportReadiness.mockResolvedValueOnce({
      draft_allowed: true,
      formal_allowed: false,
      blocked_reasons: [],
    });
    const { project, latest_artifact } = runtime.getSnapshot().workspace!;
    await runtime.exportContent(project!, latest_artifact!, "key-1");
    expect(ports.downloadPaperArtifactWord).toHaveBeenCalledWith("p1", "a1", {
      idempotency_key: "key-1",
      artifact_id: "a1",
      expected_project_version: 3,
      expected_artifact_version: 1,
      expected_artifact_sha256: SHA_A,
      expected_template_snapshot_hash: "tpl-hash",
      export_mode: "draft",
      placements: [],
    });
  });

  it.each<[string, Parameters<typeof makeExport>[0][], string | null]>([
    [
      "the newer of two formal exports",
      [{ export_id: "e1" }, { export_id: "e2", created_at: "2026-01-01T00:12:00.000Z" }],
      "e2",
    ],
    [
      "a time with fractions is later",
      [
        { export_id: "e1", created_at: "2026-01-01T00:00:08Z" },
        { export_id: "e0", created_at: "2026-01-01T00:00:08.500Z" },
      ],
      "e0",
    ],
    ["ties by export id, descending", [{ export_id: "e1" }, { export_id: "e2" }], "e2"],
    [
      "the newest draft without a formal one",
      [
        { export_id: "d1", export_mode: "draft" },
        { export_id: "d2", export_mode: "draft", created_at: "2026-01-01T00:20:00.000Z" },
      ],
      "d2",
    ],
    ["never an older version", [{ export_id: "old", artifact_version: 2, artifact_sha256: SHA_B }], null],
  ])("prefers %s", (_name, exports, expected) => {
    const workspace = makeWorkspace({
      latest_artifact: makeArtifact(),
      word_exports: exports.map((item) => makeExport(item)),
    });
    expect(selectPreferredWordExport(workspace)?.export_id ?? null).toBe(expected);
  });
});

describe("toPaperIssue", () => {
  it.each<[unknown, object]>([
    [new ApiError(409, "冲突"), { code: "conflict", status: 409, message: "冲突" }],
    [new AgentProtocolError("INVALID_PAPER_PROGRESS", "bad", "p", 1), { code: "protocol_error", status: null }],
    [new PaperInputError("不行"), { code: "invalid_input", message: "不行" }],
    [new TypeError("Invalid URL"), { code: "invalid_input", status: null, message: "Invalid URL" }],
    ["  ", { code: "request_failed", message: "论文工作区请求失败。" }],
    [" plugin text ", { code: "request_failed", message: " plugin text " }],
    [new Error(""), { message: "论文工作区请求失败。" }],
  ])("%s", (error, expected) => {
    expect(toPaperIssue("refresh", error)).toMatchObject({ action: "refresh", ...expected });
  });
});
