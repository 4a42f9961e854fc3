// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { ApiError } from "../../api/apiError";
import type { RunEvent } from "../protocol/records";
import { runEvent } from "../testing/fixtures";
import { FakeScheduler, settle } from "../testing/fakeScheduler";
import { createRunReplayFollower } from "./runReplayFollower";

type Answer = RunEvent[] | Error | string;

/** A run client answering one scripted answer per call (the last repeats), recording each cursor. */
function scriptedClient(answers: Answer[]) {
  const cursors: number[] = [];
  let call = 0;
  return {
    cursors,
    listRunEvents: vi.fn(async (_runId: string, after: number) => {
      cursors.push(after);
      const answer = answers[Math.min(call++, answers.length - 1)]!;
      if (answer instanceof Error || typeof answer === "string") throw answer;
      return answer;
    }),
  };
}

const [started, status, delta, completed] = [
  runEvent("run.started", 1, { transport: "background" }),
  runEvent("status.updated", 2),
  runEvent("content.delta", 3),
  runEvent("run.completed", 4),
];

describe("createRunReplayFollower", () => {
  it.each([-1, Number.NaN, Infinity])("refuses the poll interval %s", (ms) => {
    expect(() => createRunReplayFollower(scriptedClient([]), new FakeScheduler(), ms)).toThrow(
      new RangeError("pollIntervalMs must be a finite number greater than or equal to zero."),
    );
  });

  it("polls every interval with the last cursor until the terminal event, handing on each answer's events together", async () => {
    const client = scriptedClient([[started], [], [status, delta], [completed]]);
    const scheduler = new FakeScheduler({ autoRelease: true });
    const seen: number[][] = [];
    const result = await createRunReplayFollower(client, scheduler).follow(
      "run-1",
      (events) => void seen.push(events.map((event) => event.seq)),
    );
    expect(result).toEqual({ runId: "run-1", lastEventSeq: 4, terminalEvent: completed });
    expect(seen).toEqual([[1], [2, 3], [4]]);
    expect(client.cursors).toEqual([0, 1, 1, 3]);
    expect(scheduler.requested).toEqual([1000, 1000, 1000]);
  });

  it("retries transient failures every interval without limit", async () => {
    const transient: Answer[] = [
      new TypeError("network"),
      new ApiError(503, "busy"),
      new ApiError(0, "no status"),
      new ApiError(408, "timeout"),
      new ApiError(429, "slow down"),
      ...Array.from({ length: 20 }, () => new ApiError(500, "down")),
    ];
    const client = scriptedClient([...transient, [started, runEvent("run.completed", 2)]]);
    const scheduler = new FakeScheduler({ autoRelease: true });
    await createRunReplayFollower(client, scheduler, 250).follow("run-1", () => {});
    expect(scheduler.requested).toEqual(Array(transient.length).fill(250));
  });

  it.each([
    ["an HTTP 404", new ApiError(404, "missing")],
    ["an HTTP 400", new ApiError(400, "bad")],
    ["a plugin text", "Request cancelled"],
    ["a plain error", new Error("boom")],
  ])("throws %s at once", async (_name, failure) => {
    const client = scriptedClient([failure]);
    const scheduler = new FakeScheduler({ autoRelease: true });
    await expect(createRunReplayFollower(client, scheduler).follow("run-1", () => {})).rejects.toBe(failure);
    expect(client.listRunEvents).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      "another run's event",
      [[started, runEvent("content.delta", 2, {}, { run_id: "run-2" })]],
      "Replay for run run-1 returned event for run run-2.",
      "content.delta",
      [[1]],
    ],
    [
      "an event after the terminal one",
      [[started, runEvent("run.completed", 2), runEvent("content.delta", 3)]],
      "Replay for run run-1 returned an event after its terminal event.",
      "content.delta",
      [[1, 2]],
    ],
    [
      "a gap",
      [[started, status, runEvent("content.delta", 4), completed]],
      "Replay for run run-1 expected event seq 3, received 4.",
      "content.delta",
      [[1, 2]],
    ],
    [
      "a replayed event",
      [[started], [started]],
      "Replay for run run-1 expected event seq 2, received 1.",
      "run.started",
      [[1]],
    ],
    [
      "a first event other than run.started",
      [[runEvent("status.updated", 1)]],
      "Replay for run run-1 must begin with run.started.",
      "status.updated",
      [],
    ],
    [
      "a second run.started",
      [[started, runEvent("run.started", 2)]],
      "Replay for run run-1 repeated run.started.",
      "run.started",
      [[1]],
    ],
  ])("fails on %s, after handing on the events before it", async (_name, answers, message, eventName, handed) => {
    const follower = createRunReplayFollower(scriptedClient(answers), new FakeScheduler({ autoRelease: true }));
    const seen: number[][] = [];
    await expect(
      follower.follow("run-1", (events) => void seen.push(events.map((event) => event.seq))),
    ).rejects.toMatchObject({
      name: "RunTransportProtocolError",
      message,
      eventName,
    });
    expect(seen).toEqual(handed);
  });

  it("starts after a cursor, where run.started counts as seen", async () => {
    const after5 = runEvent("content.delta", 6);
    const client = scriptedClient([[after5, runEvent("run.completed", 7)]]);
    const seen: number[] = [];
    await createRunReplayFollower(client, new FakeScheduler()).follow(
      "run-1",
      (events) => void seen.push(...events.map((event) => event.seq)),
      {
        after: 5,
      },
    );
    expect(seen).toEqual([6, 7]);
    expect(client.cursors).toEqual([5]);
  });

  it("refuses a run.started after a cursor", async () => {
    const client = scriptedClient([[runEvent("run.started", 6)]]);
    await expect(
      createRunReplayFollower(client, new FakeScheduler()).follow("run-1", () => {}, { after: 5 }),
    ).rejects.toMatchObject({
      message: "Replay for run run-1 repeated run.started.",
    });
  });

  it.each([-1, 1.5, Number.NaN])("refuses the cursor %s before any request", async (after) => {
    const client = scriptedClient([[]]);
    await expect(
      createRunReplayFollower(client, new FakeScheduler()).follow("run-1", () => {}, { after }),
    ).rejects.toEqual(new RangeError("Run replay cursor must be an integer greater than or equal to zero."));
    expect(client.listRunEvents).not.toHaveBeenCalled();
  });

  it("ends a pending wait on abort and rejects with the abort error", async () => {
    const scheduler = new FakeScheduler();
    const controller = new AbortController();
    const following = createRunReplayFollower(scriptedClient([[started]]), scheduler).follow("run-1", () => {}, {
      signal: controller.signal,
    });
    await settle();
    expect(scheduler.waiting).toEqual([1000]);
    controller.abort();
    await expect(following).rejects.toMatchObject({ name: "AbortError", message: "The operation was aborted" });
    expect(scheduler.cancelled).toBe(1);
    expect(scheduler.waiting).toEqual([]);
  });

  it("still delivers the events of a request under way when the abort comes", async () => {
    const controller = new AbortController();
    let answer!: (events: RunEvent[]) => void;
    const client = {
      listRunEvents: () => new Promise<RunEvent[]>((resolve) => (answer = resolve)),
    };
    const seen: number[] = [];
    const following = createRunReplayFollower(client, new FakeScheduler()).follow(
      "run-1",
      (events) => void seen.push(...events.map((event) => event.seq)),
      {
        signal: controller.signal,
      },
    );
    await settle();
    controller.abort();
    answer([started]);
    await expect(following).rejects.toMatchObject({ name: "AbortError" });
    expect(seen).toEqual([1]);
  });

  it("propagates a failing handler", async () => {
    const boom = new Error("handler");
    const follower = createRunReplayFollower(scriptedClient([[started, status]]), new FakeScheduler());
    await expect(
      follower.follow("run-1", (events) => {
        if (events.some((event) => event.seq === 2)) throw boom;
      }),
    ).rejects.toBe(boom);
  });
});
