// @vitest-environment node
// The conversation store against the stand-in service over real HTTP: the real service clients with
// Node's fetch as the transport, real streams, real replay, faults injected through the control API.
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { createApiClient } from "../../api/apiClient";
import { createConversationClient } from "../../api/clients/conversationClients";
import { signedInStandInPerFile } from "../../test/standInClients";
import { untilStore } from "../../test/untilStore";
import { workerDecoder } from "../protocol/conversationDecoder";
import type { ConversationDetail } from "../protocol/records";
import { InThreadDecodeWorker } from "../testing/inThreadDecodeWorker";
import { createRunReplayFollower } from "../transport/runReplayFollower";
import { createRunStreamClient } from "../transport/runStreamClient";
import { timerScheduler, type Scheduler } from "../transport/timerScheduler";
import { createConversationRuntime, type ConversationRuntime } from "./conversationRuntime";
import type { ConversationRuntimePorts } from "./runtimeTypes";

const standIn = signedInStandInPerFile(["--event-delay-ms", "5"]);
let runtime: ConversationRuntime;

/** Real timers, twenty times faster, so recovery waits stay short. */
const quickTimers: Scheduler = { wait: (ms) => timerScheduler.wait(ms / 20) };

/** The store over the stand-in, reading conversations through `conversation`. */
function storeOver(conversation: ConversationRuntimePorts["conversation"]): ConversationRuntime {
  return createConversationRuntime({
    source: "academic",
    ports: {
      conversation,
      artifact: standIn.clients.artifact,
      run: standIn.clients.run,
      stream: createRunStreamClient(standIn.clients.signedRequests),
      background: createRunReplayFollower(standIn.clients.run, timerScheduler, 50),
      onAccountChanged: async () => {},
    },
    scheduler: quickTimers,
  });
}

beforeEach(async () => {
  runtime = storeOver(standIn.clients.conversation);
  await runtime.activate();
});

afterEach(() => runtime.dispose());

/** Resolves once the snapshot meets the condition. */
const until = (condition: () => boolean, timeoutMs?: number) => untilStore(runtime, condition, timeoutMs);

async function reply(conversationId: number): Promise<{ mine: string; service: string }> {
  const fromService = await standIn.clients.conversation.getConversation(conversationId);
  const held = runtime.getSnapshot().conversationDetails.get(conversationId)!;
  return { mine: held.messages.at(-1)!.content, service: fromService.messages.at(-1)!.content };
}

const idle = (id: number) => () => !runtime.getSnapshot().activityByConversationId.has(id);

describe("the conversation store against the stand-in service", () => {
  it("streams an inline research run into the conversation", async () => {
    const id = await runtime.createConversation({ title: "流式" });
    // Pieces that reach the client in one read join the reply as one change, so they are spaced past a
    // read's length for the growth to be seen piece by piece on a busy machine too.
    await standIn.service.control("POST", "run-script", { kind: "research", eventDelayMs: 40 });
    const contents = new Set<string>();
    const phases = new Set<string>();
    runtime.subscribe(() => {
      const snapshot = runtime.getSnapshot();
      const last = snapshot.conversationDetails.get(id)?.messages.at(-1);
      if (last?.role === "assistant") contents.add(last.content);
      const activity = snapshot.activityByConversationId.get(id);
      if (activity) phases.add(activity.phase);
    });
    await expect(
      runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "请做一项文献研究" }),
    ).resolves.toBe(id);
    const snapshot = runtime.getSnapshot();
    expect(snapshot.issue).toBeNull();
    expect(snapshot.activityByConversationId.has(id)).toBe(false);
    expect(snapshot.activeConversation!.messages.every((message) => message.id > 0)).toBe(true);
    expect(contents.size).toBeGreaterThan(3); // the reply grew piece by piece
    expect(phases).toContain("sending");
    const { mine, service: theirs } = await reply(id);
    expect(mine).not.toBe("");
    expect(mine).toBe(theirs);
    expect(snapshot.activeConversation!.runs.at(-1)!.status).toBe("completed");
  });

  it("follows a background run by replay to its end", async () => {
    const id = await runtime.createConversation({ title: "后台" });
    await standIn.service.control("POST", "run-script", { mode: "background", kind: "research" });
    let acceptedAt: string | null = null;
    await runtime.sendMessage({
      target: { type: "existing", conversationId: id },
      content: "分析这组数据",
      onAccepted: () => (acceptedAt = runtime.getSnapshot().activityByConversationId.get(id)?.phase ?? null),
    });
    expect(acceptedAt).toBe("sending");
    expect(runtime.getSnapshot().activityByConversationId.get(id)?.phase).toBe("following");
    await until(idle(id));
    expect(runtime.getSnapshot().issue).toBeNull();
    const { mine, service: theirs } = await reply(id);
    expect(mine).not.toBe("");
    expect(mine).toBe(theirs);
  });

  it("recovers a stream that breaks mid-reply by following the run by replay", async () => {
    const id = await runtime.createConversation({ title: "断流" });
    await standIn.service.control("POST", "run-script", { breakAfterEvents: 4, kind: "research", eventDelayMs: 30 });
    const phases = new Set<string>();
    runtime.subscribe(() => {
      const phase = runtime.getSnapshot().activityByConversationId.get(id)?.phase;
      if (phase) phases.add(phase);
    });
    await runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "研究一下" });
    await until(idle(id));
    expect([...phases]).toEqual(expect.arrayContaining(["sending", "following"]));
    expect(runtime.getSnapshot().issue).toBeNull();
    const { mine, service: theirs } = await reply(id);
    expect(mine).not.toBe("");
    expect(mine).toBe(theirs);
    // Nothing is left locked: the next message is taken.
    await expect(
      runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "谢谢" }),
    ).resolves.toBe(id);
  });

  it("rides out a burst of 503 answers on the replay", async () => {
    const id = await runtime.createConversation({ title: "重试" });
    await standIn.service.control("POST", "run-script", { mode: "background" });
    await standIn.service.control("POST", "faults", { path: "re:^/api/runs/[^/]+/events", status: 503, count: 3 });
    await runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "你好" });
    await until(idle(id));
    expect(runtime.getSnapshot().issue).toBeNull();
    const { mine, service: theirs } = await reply(id);
    expect(mine).toBe(theirs);
  });

  it("stops a run whose events break their sequence and says why, for that conversation", async () => {
    const id = await runtime.createConversation({ title: "乱序" });
    await standIn.service.control("POST", "run-script", { mode: "background", badSequence: 3 });
    await runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "你好" });
    await until(idle(id));
    expect(runtime.getSnapshot().issue).toMatchObject({
      action: "follow",
      code: "runtime_failed",
      conversationId: id,
      message: expect.stringMatching(/^Replay for run .+ expected event seq 3, received 4\.$/),
    });
  });

  it("shows the balance issue when the wallet is empty", async () => {
    const id = await runtime.createConversation({ title: "余额" });
    await standIn.service.control("POST", "wallet", { balance: 0 });
    await expect(
      runtime.sendMessage({ target: { type: "existing", conversationId: id }, content: "你好" }),
    ).rejects.toMatchObject({
      issue: { code: "insufficient_balance", status: 402 },
    });
    expect(runtime.getSnapshot().activeConversation!.messages).toEqual([]);
  });

  it("takes a 5,000-message conversation in one change, and keeps it on switching back unchanged", async () => {
    const seeded = async (title: string, exchanges: number) =>
      (
        (await standIn.service.control("POST", "seed-conversation", { title, exchanges, reply: "结果 **0.42**" })) as {
          conversationId: number;
        }
      ).conversationId;
    const long = await seeded("长对话", 2_500);
    const short = await seeded("短对话", 50);
    const worker = new InThreadDecodeWorker();
    runtime.dispose();
    runtime = storeOver(
      createConversationClient(
        createApiClient(standIn.clients.signedRequests),
        workerDecoder(() => worker),
      ),
    );
    await runtime.activate();
    await until(() => worker.posted.length === 0 && runtime.getSnapshot().conversations.length === 2);
    const held: ConversationDetail[] = [];
    runtime.subscribe(() => {
      const detail = runtime.getSnapshot().conversationDetails.get(long);
      if (detail && detail !== held.at(-1)) held.push(detail);
    });

    await runtime.selectConversation(long);
    expect(held).toHaveLength(1);
    // What the store holds is what the reads decoded in place give.
    expect(held[0]).toEqual(await standIn.clients.conversation.getConversation(long));
    expect(held[0]!.messages).toHaveLength(5_000);
    await runtime.selectConversation(short);
    await runtime.selectConversation(long);
    expect(worker.posted.map(({ request }) => ("key" in request ? request.key : null))).toEqual([long, short, long]);
    expect(held).toHaveLength(1);
    expect(runtime.getSnapshot().activeConversation).toBe(held[0]);
  });
});
