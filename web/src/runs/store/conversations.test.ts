import { afterEach, describe, expect, it } from "vitest";

import { ApiError } from "../../api/apiError";
import { AT, detail, message, rawTask, runEvent, runRecord, taskRecord } from "../testing/fixtures";
import { NOW, createStoreHarness, type StoreHarness } from "../testing/storeHarness";
import { TaskContractError } from "../protocol/errors";
import { RuntimeActionError } from "./runtimeActionError";

let h: StoreHarness;

afterEach(() => h?.runtime.dispose());

async function active(): Promise<StoreHarness> {
  h = createStoreHarness();
  h.service.put(detail());
  await h.runtime.activate();
  return h;
}

describe("lifecycle", () => {
  it("starts inactive and empty", () => {
    h = createStoreHarness();
    expect(h.snapshot()).toEqual({
      active: false,
      conversations: [],
      conversationsKnown: false,
      listIssue: null,
      activeConversationId: null,
      activeConversation: null,
      conversationDetails: new Map(),
      loading: false,
      activityByConversationId: new Map(),
      issue: null,
    });
  });

  it("activates once, loading the list newest first (unreadable dates last, then by id)", async () => {
    h = createStoreHarness();
    h.service.summaries = [
      { id: 1, updated_at: "2025-01-01T00:00:00.000Z" },
      { id: 2, updated_at: "不是日期" },
      { id: 3, updated_at: "2025-02-01T00:00:00.000Z" },
      { id: 4, updated_at: "2025-02-01T00:00:00.000Z" },
      { id: 5, updated_at: "" },
    ];
    const loading: boolean[] = [];
    h.runtime.subscribe(() => loading.push(h.snapshot().loading));
    await h.runtime.activate();
    await h.runtime.activate();
    expect(h.snapshot().conversations.map((c) => c.id)).toEqual([4, 3, 1, 5, 2]);
    expect(h.ports.conversation.listConversations).toHaveBeenCalledTimes(1);
    expect(loading).toContain(true);
    expect(h.snapshot().loading).toBe(false);
  });

  it("keeps a list entry whose text members are of another type, reading them as absent", async () => {
    h = createStoreHarness();
    h.service.summaries = [
      { id: 1, title: { text: "x" }, source: 3, updated_at: ["2025"] } as never,
      { id: "2", title: "无效编号" } as never,
      { id: 3, title: "正常", updated_at: "2025-01-01T00:00:00.000Z" },
    ];
    await h.runtime.activate();
    expect(h.snapshot().conversations).toEqual([
      { id: 3, title: "正常", source: null, school_name: null, updated_at: "2025-01-01T00:00:00.000Z" },
      { id: 1, title: null, source: null, school_name: null, updated_at: "" },
    ]);
  });

  it("publishes to listeners in the order they subscribed, and stops after unsubscribe", async () => {
    h = createStoreHarness();
    const calls: string[] = [];
    h.runtime.subscribe(() => calls.push("a"));
    const off = h.runtime.subscribe(() => calls.push("b"));
    await h.runtime.activate();
    expect(calls.slice(0, 2)).toEqual(["a", "b"]);
    off();
    calls.length = 0;
    h.runtime.clearIssue();
    await h.runtime.refreshConversations();
    expect(calls.every((c) => c === "a")).toBe(true);
  });

  it("keeps the same snapshot object until something changes", async () => {
    await active();
    const first = h.snapshot();
    expect(h.snapshot()).toBe(first);
    h.runtime.clearIssue();
    expect(h.snapshot()).toBe(first);
  });

  it.each([
    ["before activation", async () => {}, "inactive", "运行时尚未激活"],
    [
      "after deactivation",
      async () => {
        await h.runtime.activate();
        h.runtime.deactivate();
      },
      "inactive",
      "运行时尚未激活",
    ],
    ["after dispose", async () => h.runtime.dispose(), "disposed", "运行时已释放"],
  ])("refuses actions %s", async (_name, prepare, code, text) => {
    h = createStoreHarness();
    await prepare();
    const actions = [
      () => h.runtime.refreshConversations(),
      () => h.runtime.selectConversation(10),
      () => h.runtime.createConversation(),
      () => h.runtime.renameConversation(10, "x"),
      () => h.runtime.deleteConversation(10),
      () => h.runtime.uploadFile(new Blob(["x"])),
      () => h.runtime.downloadConversationFile("/f"),
      () => h.runtime.previewConversationFile("/f"),
      () => h.runtime.sendMessage({ target: { type: "existing", conversationId: 10 }, content: "x" }),
      () => h.runtime.readRunHistory("run-1"),
      () => h.runtime.unlockResearchResult(10, "task-1"),
    ];
    for (const action of actions) {
      await expect(action()).rejects.toMatchObject({ name: "RuntimeActionError", message: text, issue: { code } });
    }
  });

  it("fails activate on a disposed store", async () => {
    h = createStoreHarness();
    h.runtime.dispose();
    await expect(h.runtime.activate()).rejects.toMatchObject({ issue: { action: "activate", code: "disposed" } });
  });

  it("empties the snapshot on deactivate and drops a list answer that arrives later", async () => {
    await active();
    await h.runtime.selectConversation(10);
    let answer!: (list: unknown) => void;
    h.ports.conversation.listConversations.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const refreshing = h.runtime.refreshConversations();
    h.runtime.deactivate();
    answer([{ id: 99, updated_at: AT }]);
    await refreshing;
    expect(h.snapshot()).toMatchObject({
      active: false,
      conversations: [],
      activeConversationId: null,
      loading: false,
    });
    await h.runtime.activate();
    expect(h.snapshot().loading).toBe(false);
  });

  it("reports a failed list with the service's text, or the fallback", async () => {
    await active();
    h.service.failures.push("listConversations", new ApiError(500, "数据库不可用"), new TypeError(""));
    await expect(h.runtime.refreshConversations()).rejects.toMatchObject({
      issue: { action: "refresh", code: "request_failed", message: "数据库不可用", status: 500 },
    });
    await expect(h.runtime.refreshConversations()).rejects.toMatchObject({
      issue: { message: "加载会话失败", status: null },
    });
    h.ports.conversation.listConversations.mockResolvedValueOnce({ items: [] });
    await expect(h.runtime.refreshConversations()).rejects.toMatchObject({ issue: { message: "加载会话失败" } });
  });

  it("keeps why the list is unknown while opening a conversation replaces the issue, until a read succeeds", async () => {
    h = createStoreHarness();
    h.service.put(detail());
    const unavailable = new ApiError(503, "Service Unavailable");
    h.service.failures.push("listConversations", unavailable);
    await expect(h.runtime.activate()).rejects.toMatchObject({ issue: { action: "refresh" } });
    const listIssue = h.snapshot().listIssue;
    expect(listIssue).toMatchObject({ action: "refresh", status: 503 });
    h.service.failures.push("getConversation", new ApiError(404, "会话不存在"));
    await h.runtime.selectConversation(10).catch(() => {});
    expect(h.snapshot().issue).toMatchObject({ action: "select", message: "会话不存在" });
    expect(h.snapshot().listIssue).toBe(listIssue);
    await h.runtime.refreshConversations();
    expect(h.snapshot()).toMatchObject({ conversationsKnown: true, listIssue: null });
  });

  it("clears a set issue", async () => {
    await active();
    await h.runtime.selectConversation(0).catch(() => {});
    expect(h.snapshot().issue).not.toBeNull();
    h.runtime.clearIssue();
    expect(h.snapshot().issue).toBeNull();
  });
});

describe("selectConversation", () => {
  it("shows the held detail at once and stores the service's", async () => {
    await active();
    await h.runtime.selectConversation(10);
    expect(h.snapshot().activeConversation).toEqual(detail());
    expect(h.snapshot().activeConversationId).toBe(10);
  });

  it("retries 503 after 1, 2 and 4 s with the sync notice, then fails with the error and conversation", async () => {
    await active();
    const busy = new ApiError(503, "服务暂不可用");
    h.service.failures.push("getConversation", busy, busy, busy, busy);
    const issues: unknown[] = [];
    h.runtime.subscribe(() => issues.push(h.snapshot().issue));
    const selecting = h.runtime.selectConversation(10);
    for (let i = 0; i < 3; i += 1) {
      await h.settle();
      h.storeScheduler.releaseNext();
    }
    await expect(selecting).rejects.toMatchObject({ issue: { message: "服务暂不可用", conversationId: 10 } });
    expect(h.storeScheduler.requested).toEqual([1000, 2000, 4000]);
    expect(issues).toContainEqual({
      action: "select",
      code: "request_failed",
      message: "会话连接中断，正在重新同步（1/3）",
      status: 503,
      conversationId: 10,
    });
    expect(issues).toContainEqual(expect.objectContaining({ message: "会话连接中断，正在重新同步（3/3）" }));
    expect(h.snapshot().issue).toEqual({
      action: "select",
      code: "request_failed",
      message: "服务暂不可用",
      status: 503,
      conversationId: 10,
    });
    expect(h.snapshot().loading).toBe(false);
  });

  it.each([
    ["a transport type error", new TypeError("fetch failed")],
    ["a plugin text", "error sending request"],
    ["a 429", new ApiError(429, "slow")],
  ])("retries %s", async (_name, failure) => {
    await active();
    h.service.failures.push("getConversation", failure);
    const selecting = h.runtime.selectConversation(10);
    await h.settle();
    h.storeScheduler.releaseNext();
    await selecting;
    expect(h.snapshot().activeConversation).toEqual(detail());
    expect(h.snapshot().issue).toBeNull();
  });

  it("fails at once on a 404", async () => {
    await active();
    await expect(h.runtime.selectConversation(77)).rejects.toMatchObject({
      issue: { action: "select", status: 404, conversationId: 77 },
    });
    expect(h.storeScheduler.requested).toEqual([]);
  });

  it.each([
    ["a refused record", new TaskContractError("tasks[0].run_id must be a string", "tasks[0]", 5)],
    ["an answer that is no JSON", new SyntaxError("JSON Parse error: Unrecognized token '<'")],
  ])("drops the held copy when a later read is %s, keeping a 503's", async (_name, refusal) => {
    await active();
    await h.runtime.selectConversation(10);
    h.service.failures.push("getConversation", refusal);
    await expect(h.runtime.selectConversation(10)).rejects.toMatchObject({ issue: { conversationId: 10 } });
    expect(h.snapshot().activeConversation).toBeNull();

    await h.runtime.selectConversation(10);
    const busy = new ApiError(503, "服务暂不可用");
    h.service.failures.push("getConversation", busy, busy, busy, busy);
    const selecting = h.runtime.selectConversation(10);
    for (let i = 0; i < 3; i += 1) {
      await h.settle();
      h.storeScheduler.releaseNext();
    }
    await expect(selecting).rejects.toMatchObject({ issue: { status: 503 } });
    expect(h.snapshot().activeConversation).toEqual(detail());
  });

  it("ends an older load silently when another conversation is opened during its wait", async () => {
    await active();
    h.service.put(detail({ id: 11, messages: [] }));
    h.service.failures.push("getConversation", new ApiError(502, "bad gateway"));
    const first = h.runtime.selectConversation(10);
    await h.settle();
    await h.runtime.selectConversation(11);
    await expect(first).resolves.toBeUndefined();
    expect(h.storeScheduler.cancelled).toBe(1);
    expect(h.snapshot()).toMatchObject({ activeConversationId: 11, issue: null, loading: false });
    expect(h.snapshot().conversationDetails.has(10)).toBe(false);
  });

  it("refuses an invalid id", async () => {
    await active();
    await expect(h.runtime.selectConversation(1.5)).rejects.toMatchObject({
      issue: { action: "select", code: "invalid_input", message: "会话编号无效" },
    });
  });

  it.each([
    [
      "shows a released result as held back again",
      [taskRecord({ delivery_status: "released" })],
      [taskRecord({ delivery_status: "awaiting_balance" })],
    ],
    [
      "lacks a retry task",
      [taskRecord(), taskRecord({ task_id: "task-2", run_id: "run-2", retry_of_task_id: "task-1" })],
      [taskRecord()],
    ],
  ])("keeps the held detail when the service's answer %s", async (_name, heldTasks, staleTasks) => {
    await active();
    h.service.put(detail({ tasks: heldTasks }));
    await h.runtime.selectConversation(10);
    h.service.put(detail({ tasks: staleTasks, title: "改过" }));
    await h.runtime.selectConversation(10);
    expect(h.snapshot().activeConversation!.tasks).toEqual(heldTasks);
  });
});

describe("create, rename and delete", () => {
  it("creates with the trimmed title and the store's defaults, and opens the new conversation", async () => {
    h = createStoreHarness({ source: "academic", schoolName: "北大" });
    await h.runtime.activate();
    const id = await h.runtime.createConversation({ title: "  新题目 " });
    expect(h.ports.conversation.createConversation).toHaveBeenCalledWith("新题目", "academic", "北大");
    expect(h.snapshot().activeConversationId).toBe(id);
    expect(h.snapshot().activeConversation).toMatchObject({ id, title: "新题目", messages: [], tasks: [], runs: [] });
    expect(h.snapshot().conversations[0]!.id).toBe(id);
  });

  it("passes a given source and a null school name through", async () => {
    h = createStoreHarness({ schoolName: "北大" });
    await h.runtime.activate();
    await h.runtime.createConversation({ source: "clinical", schoolName: null });
    expect(h.ports.conversation.createConversation).toHaveBeenCalledWith(undefined, "clinical", null);
  });

  it.each([
    ["create", () => h.runtime.createConversation({ title: "   " })],
    ["rename", () => h.runtime.renameConversation(10, " ")],
  ])("refuses a blank title on %s", async (action, act) => {
    await active();
    await expect(act()).rejects.toMatchObject({
      issue: { action, code: "invalid_input", message: "会话标题不能为空" },
    });
  });

  it.each([
    ["createConversation", () => h.runtime.createConversation(), "create", "创建会话失败"],
    ["renameConversation", () => h.runtime.renameConversation(10, "x"), "rename", "重命名会话失败"],
    ["deleteConversation", () => h.runtime.deleteConversation(10), "delete", "删除会话失败"],
    ["uploadFile", () => h.runtime.uploadFile(new Blob([])), "upload", "上传文件失败"],
  ] as const)("reports a failed %s with its fallback text", async (operation, act, action, fallback) => {
    await active();
    h.service.failures.push(operation, { not: "an error" });
    await expect(act()).rejects.toMatchObject({ issue: { action, code: "request_failed", message: fallback } });
  });

  it("renames in the list and in the held detail", async () => {
    await active();
    await h.runtime.selectConversation(10);
    await h.runtime.renameConversation(10, "  新名字 ");
    expect(h.ports.conversation.renameConversation).toHaveBeenCalledWith(10, { title: "新名字" });
    expect(h.snapshot().conversations.find((c) => c.id === 10)).toMatchObject({ title: "新名字", updated_at: NOW });
    expect(h.snapshot().activeConversation).toMatchObject({ title: "新名字", updated_at: NOW });
  });

  it("deletes: aborts the conversation's run, closes it and forgets its detail", async () => {
    await active();
    h.service.put(detail({ runs: [runRecord({ status: "running" })], tasks: [taskRecord()] }));
    await h.runtime.selectConversation(10);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(true);
    await h.runtime.deleteConversation(10);
    expect(h.snapshot()).toMatchObject({ activeConversationId: null, activeConversation: null, issue: null });
    expect(h.snapshot().conversations.some((c) => c.id === 10)).toBe(false);
    expect(h.snapshot().conversationDetails.has(10)).toBe(false);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    h.service.emit("run-1", runEvent("run.started", 1, { transport: "background" }));
    await h.settle(10);
    expect(h.snapshot().conversationDetails.has(10)).toBe(false);
  });

  it("answers the created id even when deactivated meanwhile, storing nothing", async () => {
    await active();
    let answer!: (value: unknown) => void;
    h.ports.conversation.createConversation.mockImplementationOnce(() => new Promise((resolve) => (answer = resolve)));
    const creating = h.runtime.createConversation();
    h.runtime.deactivate();
    answer({ id: 5, updated_at: NOW });
    await expect(creating).resolves.toBe(5);
    expect(h.snapshot().conversationDetails.size).toBe(0);
  });
});

describe("files", () => {
  it.each([
    ["/api/files/7/preview", true, "/api/files/7/preview?active=true"],
    ["  /api/files/7/preview?v=2 ", false, "/api/files/7/preview?v=2&active=false"],
  ])("previews %j with active %s", async (path, activeFlag, requested) => {
    await active();
    await h.runtime.previewConversationFile(path, undefined, activeFlag);
    expect(h.ports.artifact.getFileBlob).toHaveBeenCalledWith(
      requested,
      { signal: undefined, cache: "no-store" },
      { limit: undefined },
    );
  });

  it("downloads the trimmed path and clears the issue", async () => {
    await active();
    await h.runtime.selectConversation(0).catch(() => {});
    const blob = await h.runtime.downloadConversationFile(" /api/files/7 ");
    expect(blob.size).toBe(4);
    expect(h.ports.artifact.getFileBlob).toHaveBeenCalledWith(
      "/api/files/7",
      { signal: undefined, cache: "no-store" },
      { limit: undefined },
    );
    expect(h.snapshot().issue).toBeNull();
  });

  it.each([
    ["preview", () => h.runtime.previewConversationFile("  "), "文件预览地址不能为空"],
    ["download", () => h.runtime.downloadConversationFile(""), "文件下载地址不能为空"],
  ])("refuses a blank %s path", async (action, act, text) => {
    await active();
    await expect(act()).rejects.toMatchObject({ issue: { action, code: "invalid_input", message: text } });
  });

  it("reports a failed preview only when asked to", async () => {
    await active();
    h.service.failures.push("getFileBlob", new ApiError(404, "文件不存在"), new ApiError(404, "文件不存在"));
    const quiet = await h.runtime.previewConversationFile("/f", undefined, false).catch((e: unknown) => e);
    expect(quiet).toBeInstanceOf(ApiError);
    expect(h.snapshot().issue).toBeNull();
    await expect(h.runtime.previewConversationFile("/f")).rejects.toBeInstanceOf(RuntimeActionError);
    expect(h.snapshot().issue).toEqual({
      action: "preview",
      code: "request_failed",
      message: "文件不存在",
      status: 404,
    });
  });

  it("answers a cancelled preview with the cancellation, never an issue", async () => {
    await active();
    const controller = new AbortController();
    h.ports.artifact.getFileBlob.mockImplementationOnce(async () => {
      controller.abort();
      return new Blob([]);
    });
    await expect(h.runtime.previewConversationFile("/f", controller.signal)).rejects.toMatchObject({
      name: "AbortError",
      message: "文件预览已取消",
    });
    expect(h.snapshot().issue).toBeNull();
  });

  it("answers the upload record", async () => {
    await active();
    await expect(h.runtime.uploadFile(new Blob(["abc"], { type: "text/plain" }))).resolves.toMatchObject({
      stored_path: "uploads/7/a.pdf",
      size_bytes: 3,
    });
  });
});

describe("run history and held results", () => {
  const events = [
    runEvent("run.started", 1, { transport: "background" }),
    runEvent("content.delta", 2, { delta: "A" }),
    runEvent("content.delta", 3, { delta: "B" }),
    runEvent("run.completed", 4),
  ];

  it("rebuilds a finished run's state from its events, up to the record's last seq", async () => {
    await active();
    h.service.runs.set("run-1", runRecord({ status: "completed", last_event_seq: 3 }));
    h.service.emit("run-1", ...events);
    const state = await h.runtime.readRunHistory("run-1");
    expect(state).toMatchObject({ lastEventSeq: 3, content: "AB", isTerminal: false });
  });

  it.each([
    [
      "events missing on the service",
      () => h.service.runs.set("run-1", runRecord({ last_event_seq: 6 })),
      "任务过程记录不完整，请稍后重试",
    ],
    [
      "a record of another run",
      () => h.service.runs.set("run-1", runRecord({ run_id: "run-2" })),
      "任务过程身份不匹配",
    ],
  ])("fails on %s with a plain error and no issue", async (_name, prepare, text) => {
    await active();
    h.service.emit("run-1", ...events);
    prepare();
    const error = await h.runtime.readRunHistory("run-1").catch((e: unknown) => e);
    expect(error).toEqual(new Error(text));
    expect(h.snapshot().issue).toBeNull();
  });

  it("fails when the store was deactivated meanwhile", async () => {
    await active();
    h.service.runs.set("run-1", runRecord({ last_event_seq: 4 }));
    h.ports.run.getRun.mockImplementationOnce(async () => {
      h.runtime.deactivate();
      return runRecord({ last_event_seq: 4 });
    });
    await expect(h.runtime.readRunHistory("run-1")).rejects.toEqual(new Error("会话已退出，请重新打开任务过程"));
  });

  it("releases a held result, reads the conversation again and refreshes the account", async () => {
    await active();
    await h.runtime.selectConversation(10);
    h.service.put(
      detail({
        tasks: [rawTask({ status: "succeeded", terminal_reason: "completed", delivery_status: "released" }) as never],
      }),
    );
    await h.runtime.unlockResearchResult(10, "task-1");
    expect(h.ports.conversation.unlockResearchResult).toHaveBeenCalledWith(10, "task-1");
    expect(h.snapshot().activeConversation!.tasks[0]!.delivery_status).toBe("released");
    expect(h.ports.onAccountChanged).toHaveBeenCalledTimes(1);
  });

  it("rejects a failed release with the service's error and no issue", async () => {
    await active();
    const refused = new ApiError(402, "积分不足");
    h.service.failures.push("unlockResearchResult", refused);
    await expect(h.runtime.unlockResearchResult(10, "task-1")).rejects.toBe(refused);
    expect(h.snapshot().issue).toBeNull();
  });
});

describe("a conversation opened while its run is active", () => {
  it("follows the run; a reopen keeps the live messages", async () => {
    await active();
    h.service.put(
      detail({
        messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant" })],
        runs: [runRecord()],
        tasks: [taskRecord()],
      }),
    );
    await h.runtime.selectConversation(10);
    h.service.emit(
      "run-1",
      runEvent("run.started", 1, { transport: "background" }),
      runEvent("content.delta", 2, { delta: "实时" }),
    );
    await h.settle(10);
    await h.runtime.selectConversation(10);
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("实时");
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({ runId: "run-1", phase: "following" });
  });

  it("says why a run it opens cannot be followed, rather than hiding it", async () => {
    await active();
    // The run's reply is not among the messages: the follow cannot start.
    h.service.put(
      detail({ messages: [message({ id: 101, role: "user" })], runs: [runRecord()], tasks: [taskRecord()] }),
    );
    await h.runtime.selectConversation(10);
    expect(h.snapshot().issue).toMatchObject({ action: "follow", code: "runtime_failed", conversationId: 10 });
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
  });

  it("follows only what it stored: a read older than the held copy starts no follow", async () => {
    await active();
    const handedOver = taskRecord({
      task_id: "task-0",
      run_id: "run-0",
      status: "succeeded",
      terminal_reason: "completed",
      delivery_status: "released",
    });
    h.service.put(
      detail({ tasks: [handedOver], runs: [runRecord({ run_id: "run-0", task_id: "task-0", status: "completed" })] }),
    );
    await h.runtime.selectConversation(10);
    const held = h.snapshot().activeConversation;
    // Read again, the result shows as held back, and a run whose reply the held copy lacks is active.
    h.service.put(
      detail({
        messages: [...held!.messages, message({ id: 103, role: "user" }), message({ id: 104, role: "assistant" })],
        tasks: [{ ...handedOver, delivery_status: "generating" }, taskRecord({ task_id: "task-2", run_id: "run-2" })],
        runs: [
          runRecord({ run_id: "run-0", task_id: "task-0", status: "completed" }),
          runRecord({ run_id: "run-2", task_id: "task-2", user_message_id: 103, assistant_message_id: 104 }),
        ],
      }),
    );
    const issues: unknown[] = [];
    const stop = h.runtime.subscribe(() => issues.push(h.snapshot().issue));
    await h.runtime.selectConversation(10);
    stop();
    await h.settle(10);
    expect(h.snapshot().activeConversation).toBe(held);
    expect(issues.filter((issue) => issue !== null)).toEqual([]);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.ports.run.listRunEvents).not.toHaveBeenCalled();
  });
});
