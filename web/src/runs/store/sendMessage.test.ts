import { afterEach, describe, expect, it, vi } from "vitest";

import { ApiError } from "../../api/apiError";
import type { RunEvent } from "../protocol/records";
import { AgentProtocolError } from "../protocol/errors";
import { detail, message, rawTask, runEvent, runRecord, taskRecord } from "../testing/fixtures";
import { NOW, createStoreHarness, type StoreHarness } from "../testing/storeHarness";
import { RunStreamSilenceError } from "../transport/errors";
import { RuntimeActionError } from "./runtimeActionError";

let h: StoreHarness;

afterEach(() => h?.runtime.dispose());

/** An active store that already holds conversation 10 (empty unless given). */
async function ready(conversation = detail({ messages: [] })): Promise<StoreHarness> {
  h = createStoreHarness();
  h.service.put(conversation);
  await h.runtime.activate();
  await h.runtime.selectConversation(conversation.id);
  return h;
}

const inline = (): RunEvent[] => [
  runEvent("run.started", 1),
  runEvent("status.updated", 2, { message: "正在检索" }),
  runEvent("content.delta", 3, { delta: "Hello " }, { created_at: NOW }),
  runEvent("content.delta", 4, { delta: "世界" }),
  runEvent("run.completed", 5),
];

/** What the service holds once the inline run has finished. */
function finishedConversation() {
  return detail({
    messages: [
      message({ id: 101, role: "user", content: "问题" }),
      message({ id: 102, role: "assistant", content: "Hello 世界" }),
    ],
    tasks: [taskRecord({ status: "succeeded", terminal_reason: "completed" })],
    runs: [runRecord({ transport: "stream", status: "completed", last_event_seq: 5 })],
  });
}

/** The service's answer to a post it runs in the background. */
const acceptedAnswer = () => ({
  mode: "background" as const,
  accepted: {
    conversation_id: 10,
    run: runRecord(),
    task: taskRecord({ started_at: "2025-03-01T08:00:01.000Z" }),
    user_message: message({ id: 101, role: "user", content: "问题" }),
    assistant_message: message({ id: 102, role: "assistant" }),
  },
});

const STREAM_STARTED_AT = "2025-03-01T08:00:02.000Z";

const send = (extra: Record<string, unknown> = {}) =>
  h.runtime.sendMessage({ target: { type: "existing", conversationId: 10 }, content: "问题", ...extra });

describe("sendMessage with an inline stream", () => {
  it("shows the placeholders -1 and -2 at once, then gives them the service's ids and keeps their content", async () => {
    await ready();
    const seen: number[][] = [];
    h.runtime.subscribe(() => {
      const ids = h.snapshot().activeConversation?.messages.map((m) => m.id);
      if (ids && ids.join() !== seen.at(-1)?.join()) seen.push(ids);
    });
    let release!: () => void;
    h.script({ events: inline(), gate: new Promise((resolve) => (release = resolve)) });
    const sending = send();
    await h.settle();
    const placeholders = h.snapshot().activeConversation!.messages;
    expect(placeholders.map((m) => [m.id, m.role, m.content])).toEqual([
      [-1, "user", "问题"],
      [-2, "assistant", ""],
    ]);
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "sending",
      statusText: "正在发送请求",
      runId: null,
    });

    h.service.put(finishedConversation());
    release();
    await expect(sending).resolves.toBe(10);
    expect(seen).toContainEqual([101, 102]);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("Hello 世界");
  });

  it("streams deltas into the assistant message and the activity while the run is live", async () => {
    await ready();
    const events = inline();
    let gateBeforeEnd!: () => void;
    const midway = new Promise<void>((resolve) => (gateBeforeEnd = resolve));
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      for (const event of events.slice(0, 4)) await onEvents([event]);
      await midway;
      await onEvents([events[4]!]);
      return { mode: "stream", runId: "run-1" };
    });
    const sending = send();
    await h.settle();
    const live = h.snapshot();
    expect(live.activeConversation!.messages[1]).toMatchObject({ id: 102, content: "Hello 世界", created_at: NOW });
    expect(live.activityByConversationId.get(10)).toMatchObject({
      runId: "run-1",
      phase: "sending",
      statusText: "正在检索",
    });
    h.service.put(finishedConversation());
    gateBeforeEnd();
    await sending;
    expect(h.ports.conversation.listConversations).toHaveBeenCalledTimes(2);
    expect(h.ports.onAccountChanged).toHaveBeenCalledTimes(1);
  });

  it("tells listeners of the reply's first text and of every other change at once, of further text once a frame", async () => {
    await ready();
    const shown = () => h.snapshot().activeConversation?.messages.at(-1)?.content ?? null;
    const heard: (string | null)[] = [];
    h.runtime.subscribe(() => heard.push(shown()));
    const steps: { event: RunEvent; frameAfter?: boolean }[] = [
      { event: runEvent("run.started", 1) },
      { event: runEvent("content.delta", 2, { delta: "A" }) },
      { event: runEvent("content.delta", 3, { delta: "B" }) },
      { event: runEvent("content.delta", 4, { delta: "C" }), frameAfter: true },
      { event: runEvent("content.delta", 5, { delta: "D" }) },
      { event: runEvent("tool.started", 6) },
      { event: runEvent("content.delta", 7, { delta: "E" }) },
      { event: runEvent("progress.appended", 8) },
      { event: runEvent("content.delta", 9, { delta: "F" }) },
      { event: runEvent("run.completed", 10) },
    ];
    const seen: { type: string; current: string | null; toldAtOnce: string | null; atFrame?: string | null }[] = [];
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      for (const { event, frameAfter } of steps) {
        const before = heard.length;
        await onEvents([event]);
        const step: (typeof seen)[number] = {
          type: event.type,
          current: shown(),
          toldAtOnce: heard.length > before ? heard.at(-1)! : null,
        };
        if (frameAfter) {
          const beforeFrame = heard.length;
          h.frame();
          step.atFrame = heard.length > beforeFrame ? heard.at(-1)! : null;
        }
        seen.push(step);
      }
      return { mode: "stream", runId: "run-1" };
    });
    h.service.put(finishedConversation());
    await send();
    expect(seen).toEqual([
      { type: "run.started", current: "", toldAtOnce: "" },
      { type: "content.delta", current: "A", toldAtOnce: "A" },
      // The store holds each piece at once; only the telling waits for the frame.
      { type: "content.delta", current: "AB", toldAtOnce: null },
      { type: "content.delta", current: "ABC", toldAtOnce: null, atFrame: "ABC" },
      { type: "content.delta", current: "ABCD", toldAtOnce: null },
      // A change anything acts on is told at once, with the text that waited before it.
      { type: "tool.started", current: "ABCD", toldAtOnce: "ABCD" },
      { type: "content.delta", current: "ABCDE", toldAtOnce: null },
      { type: "progress.appended", current: "ABCDE", toldAtOnce: "ABCDE" },
      { type: "content.delta", current: "ABCDEF", toldAtOnce: null },
      { type: "run.completed", current: "ABCDEF", toldAtOnce: "ABCDEF" },
    ]);
  });

  it("knows the streamed reply as its run's from run.started, and reads the run's task while it streams", async () => {
    await ready();
    let gateBeforeEnd!: () => void;
    const midway = new Promise<void>((resolve) => (gateBeforeEnd = resolve));
    const events = inline();
    // While the run streams the service already holds its task and run, the reply still empty.
    h.service.put(
      detail({
        messages: [message({ id: 101, role: "user", content: "问题" }), message({ id: 102, role: "assistant" })],
        tasks: [taskRecord({ status: "running", started_at: STREAM_STARTED_AT })],
        runs: [runRecord({ transport: "stream", status: "running", last_event_seq: 1, started_at: STREAM_STARTED_AT })],
      }),
    );
    const seenAtStart: unknown[] = [];
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      await onEvents([events[0]!]);
      seenAtStart.push(h.snapshot().activeConversation!.runs.map((run) => [run.run_id, run.assistant_message_id]));
      for (const event of events.slice(1, 4)) await onEvents([event]);
      await midway;
      await onEvents([events[4]!]);
      return { mode: "stream", runId: "run-1" };
    });
    const sending = send();
    await h.settle(10);
    expect(seenAtStart).toEqual([[["run-1", 102]]]);
    const live = h.snapshot().activeConversation!;
    expect(live.tasks.map((task) => [task.task_id, task.task_kind, task.started_at])).toEqual([
      ["task-1", "research", STREAM_STARTED_AT],
    ]);
    // The streamed text and event count are newer than the service's copy and stay.
    expect(live.runs.map((run) => [run.run_id, run.status, run.last_event_seq, run.started_at])).toEqual([
      ["run-1", "running", 4, STREAM_STARTED_AT],
    ]);
    expect(live.messages[1]!.content).toBe("Hello 世界");
    expect(h.snapshot().issue).toBeNull();
    h.service.put(finishedConversation());
    gateBeforeEnd();
    await sending;
  });

  it("leaves no run behind when a stream breaks and the conversation cannot be read again", async () => {
    await ready();
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      await onEvents([inline()[0]!]);
      h.ports.conversation.getConversation.mockRejectedValue(new TypeError("network down"));
      throw new TypeError("stream broke");
    });
    await expect(send()).rejects.toBeInstanceOf(RuntimeActionError);
    const held = h.snapshot().activeConversation!;
    expect(held.messages).toEqual([]);
    expect(held.runs).toEqual([]);
    expect(held.tasks).toEqual([]);
  });

  it("calls onAccepted once, at run.started", async () => {
    await ready();
    const calls: number[] = [];
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      for (const event of inline()) {
        await onEvents([event]);
        calls.push(event.seq);
      }
      return { mode: "stream", runId: "run-1" };
    });
    const onAccepted = vi.fn(() => calls.push(-1));
    h.service.put(finishedConversation());
    await send({ onAccepted });
    expect(onAccepted).toHaveBeenCalledTimes(1);
    expect(calls.slice(0, 2)).toEqual([-1, 1]);
  });

  it("posts the content, upload records, skill codes and only the optional members given", async () => {
    await ready();
    h.service.put(finishedConversation());
    h.script({ events: inline() });
    const upload = {
      stored_path: "uploads/7/报告.pdf",
      original_filename: "报告.pdf",
      mime_type: "application/pdf",
      size_bytes: 12,
    };
    const skills = [
      { code: "lit", name: "文献", version: "1" },
      { code: "stat", name: "统计", version: "2" },
    ];
    await send({ attachments: [upload], selectedSkills: skills });
    expect(h.ports.stream.sendConversationMessage.mock.calls[0]![1]).toEqual({
      content: "问题",
      attachments: [upload],
      skill_codes: ["lit", "stat"],
    });
    h.runtime.dispose();
    await ready();
    h.service.put(finishedConversation());
    h.script({ events: inline() });
    await send({ paperContext: { project_id: 3 }, requestId: "req-1" });
    expect(h.ports.stream.sendConversationMessage.mock.calls[0]![1]).toEqual({
      content: "问题",
      attachments: [],
      skill_codes: [],
      paper_context: { project_id: 3 },
      request_id: "req-1",
    });
  });

  it("builds the user placeholder from the uploads, skills and template", async () => {
    await ready();
    h.script({ gate: new Promise(() => {}) });
    const pending = send({
      attachments: [
        {
          stored_path: "uploads/7/报告.pdf",
          original_filename: "报告.pdf",
          mime_type: "application/pdf",
          size_bytes: 12,
        },
      ],
      selectedSkills: [{ code: "lit", name: "文献", version: "1" }],
      selectedTemplate: { status: "unrecorded" },
    });
    pending.catch(() => {}); // aborted when the test disposes the store
    await h.settle();
    const [user, assistant] = h.snapshot().activeConversation!.messages;
    expect(user).toEqual({
      id: -1,
      role: "user",
      content: "问题",
      attachments: [
        {
          id: null,
          original_filename: "报告.pdf",
          stored_filename: "报告.pdf",
          relative_path: "uploads/7/报告.pdf",
          mime_type: "application/pdf",
          size_bytes: 12,
          file_status: "available",
          is_previewable: false,
          download_url: null,
          preview_url: null,
          created_at: null,
        },
      ],
      selected_skills: [{ code: "lit", name: "文献", version: "1" }],
      selected_template: { status: "unrecorded" },
      thought: null,
      artifacts: [],
      created_at: NOW,
    });
    expect(assistant).toMatchObject({ id: -2, role: "assistant", content: "", selected_skills: [] });
    expect(h.snapshot().conversations.find((c) => c.id === 10)!.updated_at).toBe(NOW);
  });

  it("keeps counting placeholder ids down for the life of the store", async () => {
    await ready();
    h.service.put(finishedConversation());
    h.script({ breakWith: new ApiError(400, "bad") });
    await send().catch(() => {});
    h.script({ gate: new Promise(() => {}) });
    send().catch(() => {}); // aborted when the test disposes the store
    await h.settle();
    expect(
      h
        .snapshot()
        .activeConversation!.messages.slice(-2)
        .map((m) => m.id),
    ).toEqual([-3, -4]);
  });
});

describe("sendMessage with a background run", () => {
  it("calls onAccepted before the follow, replaces the placeholders and fills the reply by replay", async () => {
    await ready();
    const order: string[] = [];
    h.script({ answer: acceptedAnswer() });
    h.ports.run.listRunEvents.mockImplementation(async (runId: string, after: number) => {
      order.push(`poll ${after}`);
      return h.service.listEvents(runId, after);
    });
    const conversationId = await send({ onAccepted: () => order.push("accepted") });
    expect(conversationId).toBe(10);
    expect(order[0]).toBe("accepted");
    const held = h.snapshot().activeConversation!;
    expect(held.messages.map((m) => m.id)).toEqual([101, 102]);
    expect(held.runs.map((r) => r.run_id)).toEqual(["run-1"]);
    // The sending text stays until the run reports its own status.
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "following",
      runId: "run-1",
      statusText: "正在发送请求",
    });

    h.service.emit(
      "run-1",
      runEvent("run.started", 1, { transport: "background" }),
      runEvent("content.delta", 2, { delta: "部分" }),
    );
    await h.settle(10);
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("部分");
    expect(h.snapshot().activeConversation!.runs[0]).toMatchObject({ last_event_seq: 2 });

    h.service.put(
      detail({
        messages: held.messages,
        tasks: [taskRecord({ status: "succeeded" })],
        runs: [runRecord({ status: "completed" })],
      }),
    );
    h.service.emit("run-1", runEvent("run.completed", 3));
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.ports.onAccountChanged).toHaveBeenCalledTimes(1);
  });
});

describe("events taken together or one at a time", () => {
  const pieces = (from: number, texts: string[]) =>
    texts.map((delta, i) =>
      runEvent("content.delta", from + i, { delta }, { created_at: `2025-03-01T08:00:0${i % 10}.000Z` }),
    );
  const many = Array.from({ length: 300 }, (_, i) => `片${i} `);
  const started = runEvent("run.started", 1);
  const startAlone = (events: RunEvent[]) => [events.slice(0, 1), events.slice(1)];
  // Each case lists the events as the reads of an inline stream, or the answers of a replay, bring them.
  const cases: { burst: string; reads: RunEvent[][] }[] = [
    { burst: "a run's stage, text and end", reads: startAlone(inline()) },
    {
      burst: "the first text and hundreds of pieces",
      reads: startAlone([started, ...pieces(2, many), runEvent("run.completed", 302)]),
    },
    {
      burst: "empty pieces before the first text",
      reads: startAlone([started, ...pieces(2, ["", "", "A", "B", "C"]), runEvent("run.completed", 7)]),
    },
    {
      burst: "pieces around a tool and a stage",
      reads: startAlone([
        started,
        ...pieces(2, ["A", "B"]),
        runEvent("tool.started", 4),
        ...pieces(5, ["C", "D", "E"]),
        runEvent("status.updated", 8, { message: "正在写作", stage: "finalizing" }),
        ...pieces(9, ["F", "G"]),
      ]),
    },
    {
      burst: "the start and the reply so far in one read, the rest in two more",
      reads: [[started, ...pieces(2, ["A", "B", "C"])], pieces(5, ["D", "E", "F"]), pieces(8, ["G", "H"])],
    },
    {
      burst: "pieces, a stage and the run's end after the start",
      reads: [
        [started],
        [
          ...pieces(2, ["A", "B"]),
          runEvent("status.updated", 4, { message: "正在写作", stage: "finalizing" }),
          ...pieces(5, ["C", "D"]),
          runEvent("run.completed", 7),
        ],
      ],
    },
    {
      burst: "a piece out of order",
      reads: startAlone([started, ...pieces(2, ["A", "B", "C"]), ...pieces(6, ["D", "E"])]),
    },
    {
      burst: "a piece out of order in the reply's second read",
      reads: [
        [started, ...pieces(2, ["A", "B"])],
        [...pieces(4, ["C", "D"]), ...pieces(7, ["E"])],
      ],
    },
    {
      burst: "a piece of another reply",
      reads: startAlone([
        started,
        ...pieces(2, ["A", "B"]),
        runEvent("content.delta", 4, { delta: "X", assistant_message_id: 999 }),
        ...pieces(5, ["C"]),
      ]),
    },
  ];

  const held = () => {
    const snapshot = h.snapshot();
    const { messages, runs } = snapshot.activeConversation!;
    return { messages, runs, activity: snapshot.activityByConversationId.get(10) ?? null };
  };
  const failureOf = (error: unknown) => (error instanceof RuntimeActionError ? error.issue : error);

  /** An inline stream: what the store holds once the last read is taken, and how the send ends. */
  const streamed = async (reads: RunEvent[][], together: boolean) => {
    await ready();
    let heldAtEnd: unknown = null;
    h.ports.stream.sendConversationMessage.mockImplementationOnce(async (_id, _body, onEvents) => {
      const split = (read: RunEvent[]) => (together ? [read] : read.map((event) => [event]));
      // The run's start also reads its task: let that land first in both ways alike.
      for (const piece of split(reads[0]!)) await onEvents(piece);
      await h.settle();
      try {
        for (const piece of reads.slice(1).flatMap(split)) await onEvents(piece);
      } finally {
        heldAtEnd = held();
      }
      return { mode: "stream", runId: "run-1" };
    });
    h.service.put(finishedConversation());
    const failure = await send().then(() => null, failureOf);
    h.runtime.dispose();
    return { heldAtEnd, failure };
  };

  /**
   * A background run followed by replay: what the store holds once the last answer is taken (seen at the
   * next poll, or when the run's end reads the conversation), and what it shows after the follow.
   */
  const replayed = async (reads: RunEvent[][], together: boolean) => {
    await ready();
    const answers = together ? reads : reads.flat().map((event) => [event]);
    let call = 0;
    let heldAtEnd: unknown = null;
    const seeEnd = () => {
      if (call >= answers.length && heldAtEnd === null) heldAtEnd = held();
    };
    h.ports.run.listRunEvents.mockImplementation(async () => {
      seeEnd();
      return answers[call++] ?? [];
    });
    h.ports.conversation.getConversation.mockImplementation(async (id: number) => {
      seeEnd();
      return h.service.read(id);
    });
    h.script({ answer: acceptedAnswer() });
    await send();
    h.service.put(finishedConversation());
    for (let round = 0; round < 2000 && heldAtEnd === null && h.snapshot().issue === null; round += 1)
      await h.settle(1);
    await h.settle();
    const snapshot = h.snapshot();
    const after = { ...held(), issue: snapshot.issue, following: snapshot.activityByConversationId.has(10) };
    h.runtime.dispose();
    return { heldAtEnd, after };
  };

  it.each(cases.flatMap((entry) => (["inline stream", "replay"] as const).map((path) => ({ ...entry, path }))))(
    "takes $burst on the $path path together as it takes the events one at a time",
    async ({ reads, path }) => {
      const outcome = path === "replay" ? replayed : streamed;
      const alone = await outcome(reads, false);
      expect(await outcome(reads, true)).toEqual(alone);
      if (path === "replay") expect(alone).not.toMatchObject({ heldAtEnd: null, after: { issue: null } });
    },
  );
});

describe("sendMessage refusals and failures", () => {
  it.each([
    ["blank content without attachments", { content: "  " }, "invalid_input", "消息内容和附件不能同时为空"],
    [
      "an invalid conversation id",
      { target: { type: "existing", conversationId: 0 } },
      "invalid_input",
      "会话编号无效",
    ],
  ])("refuses %s", async (_name, extra, code, text) => {
    await ready();
    await expect(send(extra)).rejects.toMatchObject({
      name: "RuntimeActionError",
      issue: { action: "send", code, message: text },
    });
    expect(h.snapshot().issue).toMatchObject({ action: "send", code, message: text, status: null });
    expect(h.ports.stream.sendConversationMessage).not.toHaveBeenCalled();
  });

  it("refuses a conversation whose run is still running, without posting", async () => {
    h = createStoreHarness();
    h.service.put(detail({ runs: [runRecord({ status: "running" })] }));
    await h.runtime.activate();
    await expect(send()).rejects.toMatchObject({ issue: { code: "run_active", message: "当前会话已有任务正在运行" } });
    expect(h.ports.stream.sendConversationMessage).not.toHaveBeenCalled();
  });

  it("asks the service about a held run whose follow gave up before refusing a send for it", async () => {
    h = createStoreHarness();
    h.service.put(detail({ runs: [runRecord({ status: "running" })] }));
    h.ports.run.listRunEvents.mockRejectedValue(new AgentProtocolError("INVALID_RUN_SEQUENCE", "bad", "seq", 9));
    await h.runtime.activate();
    await h.runtime.selectConversation(10);
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().activeConversation!.runs[0]!.status).toBe("running");

    await expect(send()).rejects.toMatchObject({ issue: { code: "run_active" } });
    h.service.put(detail({ runs: [runRecord({ status: "completed" })] }));
    h.script({ events: inline() });
    await expect(send()).resolves.toBe(10);
    expect(h.ports.stream.sendConversationMessage).toHaveBeenCalledTimes(1);
  });

  it("on HTTP 402 shows the balance issue, refreshes the account and removes the placeholders", async () => {
    await ready(detail());
    h.service.failures.push("sendConversationMessage", new ApiError(402, "余额不足"));
    const error = await send().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(RuntimeActionError);
    expect(h.snapshot().issue).toEqual({
      action: "send",
      code: "insufficient_balance",
      message: "积分不足，请购买积分",
      status: 402,
    });
    expect(h.ports.onAccountChanged).toHaveBeenCalledTimes(1);
    expect(h.snapshot().activeConversation!.messages.map((m) => m.id)).toEqual([101, 102]);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it("reports a failed read of the conversation instead of failing silently", async () => {
    h = createStoreHarness();
    h.service.put(detail());
    await h.runtime.activate();
    h.service.failures.push("getConversation", new ApiError(503, "服务繁忙"));
    await expect(send()).rejects.toMatchObject({
      name: "RuntimeActionError",
      issue: { action: "send", message: "服务繁忙", status: 503 },
    });
    expect(h.snapshot().issue).toMatchObject({ action: "send", code: "request_failed", message: "服务繁忙" });
    expect(h.ports.stream.sendConversationMessage).not.toHaveBeenCalled();
  });

  it("creates the conversation of a new target first, with the store's defaults", async () => {
    h = createStoreHarness({ source: "academic" });
    await h.runtime.activate();
    h.script({ breakWith: new ApiError(400, "bad") });
    await h.runtime.sendMessage({ target: { type: "new" }, content: "你好" }).catch(() => {});
    expect(h.ports.conversation.createConversation).toHaveBeenCalledWith(undefined, "academic", null);
    expect(h.ports.stream.sendConversationMessage.mock.calls[0]![0]).toBe(1);
  });

  it("re-reads the conversation when a run that had started fails, and shows the failure", async () => {
    await ready();
    const failedOnService = detail({
      messages: [
        message({ id: 101, role: "user", content: "问题" }),
        message({ id: 102, role: "assistant", content: "模型出错" }),
      ],
      runs: [runRecord({ transport: "stream", status: "failed" })],
    });
    h.service.put(failedOnService);
    h.script({ events: inline().slice(0, 3), breakWith: new TypeError("network") });
    await expect(send()).rejects.toMatchObject({
      issue: { action: "send", code: "request_failed", message: "network" },
    });
    expect(h.snapshot().activeConversation).toEqual(failedOnService);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it("counts a send whose stream broke after the service finished the run as done, with no issue", async () => {
    await ready();
    h.service.put(finishedConversation());
    h.script({ events: inline().slice(0, 3), breakWith: new Error("SSE response contains invalid UTF-8") });
    await expect(send()).resolves.toBe(10);
    expect(h.snapshot().issue).toBeNull();
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.snapshot().activeConversation).toEqual(finishedConversation());
  });

  it("removes the placeholders when the failed run's conversation cannot be read again", async () => {
    await ready(detail());
    h.script({ events: inline().slice(0, 2), breakWith: new TypeError("network") });
    h.ports.conversation.getConversation.mockRejectedValueOnce(new TypeError("still down"));
    await expect(send()).rejects.toBeInstanceOf(RuntimeActionError);
    expect(h.snapshot().activeConversation!.messages.map((m) => m.id)).toEqual([101, 102]);
  });

  it.each([
    ["its connection breaks", new TypeError("network")],
    ["it goes silent", new RunStreamSilenceError()],
  ])("follows a run by replay when %s while the service still runs it", async (_case, breakWith) => {
    await ready();
    h.service.put(
      detail({
        messages: [
          message({ id: 101, role: "user", content: "问题" }),
          message({ id: 102, role: "assistant", content: "Hel" }),
        ],
        tasks: [rawTask({ status: "running" }) as never],
        runs: [runRecord({ transport: "stream", status: "running", last_event_seq: 3 })],
      }),
    );
    h.service.emit("run-1", ...inline().slice(0, 4));
    h.script({ events: inline().slice(0, 3), breakWith });
    await expect(send()).resolves.toBe(10);
    expect(h.snapshot().issue).toBeNull();
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({ phase: "following", runId: "run-1" });
    await h.settle(10);
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("Hello 世界");

    h.service.put(finishedConversation());
    h.service.emit("run-1", inline()[4]!);
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    // The conversation is free again: the next message is posted.
    h.script({ breakWith: new ApiError(400, "stop here") });
    await send().catch(() => {});
    expect(h.ports.stream.sendConversationMessage).toHaveBeenCalledTimes(2);
  });

  it("leaves the conversation free when a stream breaks and the re-read is older than the held copy", async () => {
    const handedOver = taskRecord({
      task_id: "task-0",
      run_id: "run-0",
      status: "succeeded",
      terminal_reason: "completed",
      delivery_status: "released",
    });
    await ready(detail({ messages: [], tasks: [handedOver] }));
    // Read again after the break, the conversation shows the result as held back and knows no new run.
    h.service.put(detail({ messages: [], tasks: [{ ...handedOver, delivery_status: "generating" }] }));
    h.script({ events: inline().slice(0, 3), breakWith: new TypeError("network") });
    await expect(send()).rejects.toBeInstanceOf(RuntimeActionError);
    const held = h.snapshot().activeConversation!;
    expect(held.tasks[0]!.delivery_status).toBe("released");
    expect(held.runs).toEqual([]);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    h.script({ breakWith: new ApiError(400, "stop here") });
    await expect(send()).rejects.toMatchObject({ issue: { message: "stop here" } });
    expect(h.ports.stream.sendConversationMessage).toHaveBeenCalledTimes(2);
  });

  it("rejects with the underlying error and changes nothing when deactivated while posting", async () => {
    await ready(detail());
    h.script({ gate: new Promise(() => {}) });
    const sending = send();
    await h.settle();
    h.runtime.deactivate();
    const error = await sending.catch((e: unknown) => e);
    expect(error).not.toBeInstanceOf(RuntimeActionError);
    expect((error as Error).name).toBe("AbortError");
    expect(h.snapshot()).toMatchObject({ active: false, issue: null, conversations: [] });
    expect(h.snapshot().conversationDetails.size).toBe(0);
  });

  it("ends a post its caller gives up before the run is known quietly: the post stops, the placeholders and the activity go", async () => {
    await ready(detail({ messages: [] }));
    h.script({ gate: new Promise(() => {}) });
    const caller = new AbortController();
    const sending = send({ signal: caller.signal });
    await h.settle();
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({ statusText: "正在发送请求" });
    caller.abort(new Error("gave up"));
    await expect(sending).rejects.toThrow("gave up");
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().activeConversation!.messages).toEqual([]);
    expect(h.snapshot().issue).toBeNull();
    // The conversation takes the next message.
    h.script({ events: inline() });
    h.service.put(finishedConversation());
    await send();
    expect(h.ports.stream.sendConversationMessage).toHaveBeenCalledTimes(2);
  });

  it("lets a run go on once it is known, whatever its caller gives up", async () => {
    await ready();
    h.script({ events: inline() });
    h.service.put(finishedConversation());
    const caller = new AbortController();
    const sending = send({ signal: caller.signal, onAccepted: () => caller.abort(new Error("gave up")) });
    await expect(sending).resolves.toBe(10);
    expect(h.snapshot().issue).toBeNull();
    expect(h.snapshot().activeConversation!.messages.map((m) => m.content)).toEqual(["问题", "Hello 世界"]);
  });

  it("fails a stream whose events break the run protocol without retrying", async () => {
    await ready();
    const bad = [runEvent("run.started", 1), runEvent("content.delta", 2, { assistant_message_id: 999 })];
    h.service.put(detail({ runs: [runRecord({ transport: "stream", status: "failed" })] }));
    h.script({ events: bad });
    const error = await send().catch((e: unknown) => e);
    expect((error as RuntimeActionError).cause).toBeInstanceOf(AgentProtocolError);
    expect(h.snapshot().issue).toMatchObject({ action: "send", message: "Run run-1 targets assistant 102" });
  });

  it("refuses an event of another run within one execution", async () => {
    await ready();
    h.script({ events: [runEvent("run.started", 1), runEvent("content.delta", 2, {}, { run_id: "run-9" })] });
    h.service.put(detail({ runs: [runRecord({ transport: "stream", status: "failed" })] }));
    await expect(send()).rejects.toMatchObject({
      issue: { action: "follow", code: "runtime_failed", message: "运行事件与当前会话任务不一致" },
    });
  });
});
