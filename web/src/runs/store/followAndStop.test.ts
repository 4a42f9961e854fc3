import { afterEach, describe, expect, it } from "vitest";

import { ApiError } from "../../api/apiError";
import { RefusedPathError } from "../../api/clients/operations";
import type { RunEvent } from "../protocol/records";
import { detail, message, runEvent, runRecord, taskRecord } from "../testing/fixtures";
import { createStoreHarness, type StoreHarness } from "../testing/storeHarness";

let h: StoreHarness;

afterEach(() => h?.runtime.dispose());

const started = runEvent("run.started", 1, { transport: "background" });

function runningConversation(overrides: Parameters<typeof runRecord>[0] = {}) {
  return detail({
    messages: [
      message({ id: 101, role: "user", content: "问题" }),
      message({ id: 102, role: "assistant", content: "旧的半截" }),
    ],
    tasks: [taskRecord()],
    runs: [runRecord({ last_event_seq: 1, ...overrides })],
  });
}

function finishedConversation(status: "completed" | "cancelled" = "completed") {
  return detail({
    tasks: [taskRecord({ status: status === "completed" ? "succeeded" : "cancelled" })],
    runs: [runRecord({ status })],
  });
}

/** Opens a conversation whose background run is active, which starts following it. */
async function following(): Promise<StoreHarness> {
  h = createStoreHarness();
  h.service.put(runningConversation());
  await h.runtime.activate();
  await h.runtime.selectConversation(10);
  return h;
}

/** Scripts the run client's event list answers, one per call; the last repeats. */
function eventAnswers(...answers: (RunEvent[] | unknown)[]) {
  let call = 0;
  h.ports.run.listRunEvents.mockImplementation(async () => {
    const answer = answers[Math.min(call++, answers.length - 1)];
    if (Array.isArray(answer)) return answer as RunEvent[];
    throw answer;
  });
}

const statusText = () => h.snapshot().activityByConversationId.get(10)?.statusText;

describe("following a background run", () => {
  it("empties the reply, replays it from the first event and ends with the service's record", async () => {
    await following();
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("");
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "following",
      runId: "run-1",
      statusText: "正在继续研究",
    });
    h.service.emit(
      "run-1",
      started,
      runEvent("status.updated", 2, { stage: "finalizing", message: "整理结果" }),
      runEvent("content.delta", 3, { delta: "新的" }),
    );
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "finalizing",
      statusText: "整理结果",
    });
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("新的");
    h.service.put(finishedConversation());
    h.service.emit("run-1", runEvent("run.completed", 4));
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.snapshot().activeConversation!.runs[0]!.status).toBe("completed");
  });

  it("recovers after 1, 2 and 4 s and fails on the fourth failure without a new event", async () => {
    await following();
    eventAnswers("连接已重置");
    const texts: (string | null | undefined)[] = [];
    h.runtime.subscribe(() => {
      const text = statusText();
      if (text !== texts.at(-1)) texts.push(text);
    });
    for (let attempt = 0; attempt < 3; attempt += 1) {
      await h.settle(10);
      expect(h.storeScheduler.releaseNext()).toBe(true);
    }
    await h.settle(10);
    expect(h.storeScheduler.requested).toEqual([1000, 2000, 4000]);
    expect(texts.slice(0, 3)).toEqual([
      "进度连接中断，正在重新同步（1/3）",
      "进度连接中断，正在重新同步（2/3）",
      "进度连接中断，正在重新同步（3/3）",
    ]);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().issue).toEqual({
      action: "follow",
      code: "runtime_failed",
      message: "连接已重置",
      status: null,
      conversationId: 10,
    });
    expect(h.ports.conversation.getConversation).toHaveBeenCalledTimes(4); // the opening and three re-reads
  });

  it("ends at once, saying so in Chinese, when the run's id is one the page refuses to ask about", async () => {
    await following();
    eventAnswers(new RefusedPathError('path segment ".." is not an identifier'));
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().issue).toEqual({
      action: "follow",
      code: "runtime_failed",
      message: "后台运行状态同步失败：服务给出的编号无效，未能发出请求。",
      status: null,
      conversationId: 10,
    });
    // Neither a recovery wait nor a re-read: nothing the service says can change the id.
    expect(h.storeScheduler.requested).toEqual([]);
    expect(h.ports.conversation.getConversation).toHaveBeenCalledTimes(1);
  });

  it("starts counting again after a new event", async () => {
    await following();
    eventAnswers("断开", [started], "断开", [], "断开", "断开");
    await h.settle(10);
    h.storeScheduler.releaseNext();
    await h.settle(10);
    h.storeScheduler.releaseNext();
    await h.settle(10);
    expect(h.storeScheduler.requested).toEqual([1000, 1000, 2000]);
    expect(statusText()).toBe("进度连接中断，正在重新同步（2/3）");
  });

  it.each([
    [
      "a protocol violation",
      [started, runEvent("content.delta", 2, { assistant_message_id: 999 })],
      "Run run-1 targets assistant 102",
      null,
    ],
    ["an HTTP 404", new ApiError(404, "任务不存在"), "任务不存在", 404],
    ["an HTTP 403", new ApiError(403, "无权访问"), "无权访问", 403],
    [
      "a run id no address can hold (half a character)",
      new URIError("String contained an illegal UTF-16 sequence."),
      "后台运行状态同步失败：内容含有无法传送的字符，未能发出请求。",
      null,
    ],
  ])("stops at once on %s and shows it with the conversation", async (_name, answer, text, status) => {
    await following();
    eventAnswers(answer);
    await h.settle(10);
    expect(h.storeScheduler.requested).toEqual([]);
    expect(h.snapshot().activityByConversationId.has(10)).toBe(false);
    expect(h.snapshot().issue).toEqual({
      action: "follow",
      code: "runtime_failed",
      message: text,
      status,
      conversationId: 10,
    });
  });

  it("keeps the last streamed content when a follow fails", async () => {
    await following();
    eventAnswers([started, runEvent("content.delta", 2, { delta: "已写部分" })], new ApiError(404, "gone"));
    await h.settle(10);
    expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("已写部分");
  });

  it("ends the execution when the re-read shows the run has finished", async () => {
    await following();
    eventAnswers("断开");
    await h.settle(10);
    h.service.put(finishedConversation());
    h.storeScheduler.releaseNext();
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.snapshot().issue).toBeNull();
    expect(h.ports.onAccountChanged).toHaveBeenCalledTimes(1);
  });

  it("fails with the resync text when the re-read no longer holds the run", async () => {
    await following();
    eventAnswers("断开");
    await h.settle(10);
    h.service.put(detail({ messages: runningConversation().messages, runs: [] }));
    for (let i = 0; i < 3; i += 1) {
      h.storeScheduler.releaseNext();
      await h.settle(10);
    }
    expect(h.snapshot().issue).toMatchObject({
      action: "follow",
      message: "重新同步失败：会话中找不到原任务",
      conversationId: 10,
    });
  });

  describe("a re-read older than the held copy (a handed-over result read as held back)", () => {
    const earlier = (delivery: string) =>
      taskRecord({
        id: 6,
        task_id: "task-0",
        run_id: "run-0",
        status: "succeeded",
        terminal_reason: "completed",
        delivery_status: delivery as never,
      });
    const withEarlier = (delivery: string, assistant = "") =>
      detail({
        messages: [
          message({ id: 101, role: "user", content: "问题" }),
          message({ id: 102, role: "assistant", content: assistant }),
        ],
        tasks: [earlier(delivery), taskRecord()],
        runs: [runRecord({ last_event_seq: 1 })],
      });

    it("starts the followed reply again after a break instead of adding the replay to it", async () => {
      h = createStoreHarness();
      h.service.put(withEarlier("released"));
      await h.runtime.activate();
      await h.runtime.selectConversation(10);
      const delta = (seq: number, text: string) => runEvent("content.delta", seq, { delta: text });
      eventAnswers(
        [started, delta(2, "甲"), delta(3, "乙")],
        "连接已断开",
        [started, delta(2, "甲"), delta(3, "乙"), delta(4, "丙")],
        [],
      );
      await h.settle(10);
      expect(h.snapshot().activeConversation!.messages[1]!.content).toBe("甲乙");
      h.service.put(withEarlier("generating", "甲"));
      expect(h.storeScheduler.releaseNext()).toBe(true);
      await h.settle(10);
      const shown = h.snapshot().activeConversation!;
      expect(shown.messages[1]!.content).toBe("甲乙丙");
      expect(shown.tasks[0]!.delivery_status).toBe("released");
      expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({ phase: "following", runId: "run-1" });
    });
  });

  it("drops everything when deactivated during a recovery wait", async () => {
    await following();
    eventAnswers("断开");
    await h.settle(10);
    h.runtime.deactivate();
    await h.settle(10);
    expect(h.storeScheduler.cancelled).toBe(1);
    expect(h.snapshot()).toMatchObject({ active: false, issue: null });
  });
});

describe("stopConversation", () => {
  it("answers the stop under way to a second call", async () => {
    await following();
    const first = h.runtime.stopConversation(10);
    const second = h.runtime.stopConversation(10);
    expect(second).toBe(first);
    first.catch(() => {});
  });

  it("asks the service to cancel and waits until the followed run has ended", async () => {
    await following();
    h.service.emit("run-1", started, runEvent("content.delta", 2, { delta: "部分" }));
    await h.settle(10);
    h.service.runs.set("run-1", runRecord({ status: "running", cancel_requested_at: "2025-03-01T08:01:00.000Z" }));
    let stopped = false;
    const stopping = h.runtime.stopConversation(10).then(() => (stopped = true));
    await h.settle(10);
    expect(h.ports.run.cancelRun).toHaveBeenCalledWith("run-1");
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "cancelling",
      statusText: "正在停止生成",
      progressEntries: [],
    });
    h.service.emit("run-1", runEvent("content.delta", 3, { delta: "再" }));
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.get(10)).toMatchObject({
      phase: "cancelling",
      statusText: "正在停止生成",
    });
    expect(stopped).toBe(false);
    h.service.put(finishedConversation("cancelled"));
    h.service.emit("run-1", runEvent("run.cancelled", 4));
    await stopping;
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it("ends the execution at once when the service answers the run as cancelled", async () => {
    await following();
    h.service.runs.set("run-1", runRecord({ status: "cancelled" }));
    h.service.put(finishedConversation("cancelled"));
    await h.runtime.stopConversation(10);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.snapshot().activeConversation!.runs[0]!.status).toBe("cancelled");
  });

  it("fails without any active run and leaves no activity behind", async () => {
    h = createStoreHarness();
    h.service.put(detail());
    await h.runtime.activate();
    await expect(h.runtime.stopConversation(10)).rejects.toMatchObject({
      issue: { action: "cancel", code: "run_not_found", message: "当前会话没有正在运行的任务" },
    });
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it("puts the previous activity back when the service refuses", async () => {
    await following();
    const before = h.snapshot().activityByConversationId.get(10);
    h.service.failures.push("cancelRun", new ApiError(500, "取消失败"));
    await expect(h.runtime.stopConversation(10)).rejects.toMatchObject({
      issue: { action: "cancel", code: "request_failed", message: "取消失败", status: 500 },
    });
    expect(h.snapshot().activityByConversationId.get(10)).toEqual(before);
  });

  it("stops a run found on the service when no execution follows it", async () => {
    h = createStoreHarness();
    h.service.put(detail());
    await h.runtime.activate();
    await h.runtime.selectConversation(10);
    h.service.put(runningConversation());
    h.service.runs.set("run-1", runRecord({ status: "cancelled" }));
    await h.runtime.stopConversation(10);
    expect(h.ports.run.cancelRun).toHaveBeenCalledWith("run-1");
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it("decides on the held copy when its read is older: a run the held copy has ended is not stopped", async () => {
    h = createStoreHarness();
    const handedOver = taskRecord({
      status: "succeeded",
      terminal_reason: "completed",
      delivery_status: "released",
    });
    h.service.put(detail({ tasks: [handedOver], runs: [runRecord({ status: "completed" })] }));
    await h.runtime.activate();
    await h.runtime.selectConversation(10);
    const held = h.snapshot().activeConversation;
    // Read again, the result shows as held back and its run as still running.
    h.service.put(detail({ tasks: [{ ...handedOver, delivery_status: "generating" }], runs: [runRecord()] }));
    await expect(h.runtime.stopConversation(10)).rejects.toMatchObject({
      issue: { action: "cancel", code: "run_not_found" },
    });
    expect(h.snapshot().activeConversation).toBe(held);
    expect(h.ports.run.cancelRun).not.toHaveBeenCalled();
    expect(h.ports.run.listRunEvents).not.toHaveBeenCalled();
    expect(h.snapshot().activityByConversationId.size).toBe(0);
  });

  it.each([
    ["inactive", async () => {}, "运行时尚未激活"],
    ["disposed", async () => h.runtime.dispose(), "运行时已释放"],
  ])("throws at once, without a promise, when the store is %s", async (_name, prepare, text) => {
    h = createStoreHarness();
    await prepare();
    expect(() => h.runtime.stopConversation(10)).toThrow(text);
  });

  it("answers a rejected promise for an invalid id", async () => {
    h = createStoreHarness();
    await h.runtime.activate();
    await expect(h.runtime.stopConversation(-3)).rejects.toMatchObject({
      issue: { code: "invalid_input", message: "会话编号无效" },
    });
  });
});

describe("the task's start time while a run is live", () => {
  async function followingWithoutStart(): Promise<void> {
    h = createStoreHarness();
    h.service.put(
      detail({
        ...runningConversation(),
        tasks: [taskRecord({ started_at: null, status: "pending" })],
        runs: [runRecord({ status: "queued" })],
      }),
    );
    await h.runtime.activate();
    await h.runtime.selectConversation(10);
  }

  it("reads the start time once the run is running and writes it into the held task and run", async () => {
    await followingWithoutStart();
    const startedAt = "2025-03-01T08:00:05.000Z";
    h.service.put(
      detail({
        ...runningConversation(),
        tasks: [taskRecord({ started_at: startedAt })],
        runs: [runRecord({ started_at: startedAt })],
      }),
    );
    h.service.emit(
      "run-1",
      runEvent("run.started", 1, { transport: "background", status: "queued" }),
      runEvent("status.updated", 2, { status: "running" }),
    );
    await h.settle(10);
    const held = h.snapshot().activeConversation!;
    expect(held.tasks[0]!.started_at).toBe(startedAt);
    expect(held.runs[0]!.started_at).toBe(startedAt);
    expect(held.runs[0]!.status).toBe("running");
  });

  it("shows a refresh issue when the service has no start time yet, and keeps following", async () => {
    await followingWithoutStart();
    h.service.emit("run-1", runEvent("run.started", 1, { transport: "background", status: "running" }));
    await h.settle(10);
    expect(h.snapshot().issue).toEqual({
      action: "refresh",
      code: "request_failed",
      message: "任务运行中，但服务器未返回运行开始时间",
      status: null,
    });
    expect(h.snapshot().activityByConversationId.get(10)?.phase).toBe("following");
  });
});

describe("the end of a run", () => {
  it("fails the follow when the finished conversation cannot be read", async () => {
    await following();
    h.service.emit("run-1", started);
    await h.settle(10);
    h.service.failures.push("getConversation", new ApiError(500, ""));
    h.service.emit("run-1", runEvent("run.completed", 2));
    await h.settle(10);
    expect(h.snapshot().activityByConversationId.size).toBe(0);
    expect(h.snapshot().issue).toEqual({
      action: "follow",
      code: "runtime_failed",
      message: "任务完成后的会话同步失败",
      status: 500,
    });
  });

  it("says so when the list or the account could not be refreshed afterwards", async () => {
    await following();
    h.service.put(finishedConversation());
    h.ports.onAccountChanged.mockRejectedValueOnce(new Error(""));
    h.service.emit("run-1", started, runEvent("run.completed", 2));
    await h.settle(10);
    expect(h.snapshot().activeConversation!.runs[0]!.status).toBe("completed");
    expect(h.snapshot().issue).toEqual({
      action: "refresh",
      code: "request_failed",
      message: "任务完成，但刷新账户或会话信息失败",
      status: null,
    });
  });
});
