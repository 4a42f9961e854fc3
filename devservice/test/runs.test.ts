import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { eventsOf, parseFrames, startHarness, TERMINAL, waitFor, type Harness, type Json } from "./support.js";
import { assertEventSequence, assertMessage, assertRun, assertTask } from "./shapes.js";

let h: Harness;
let token: string;
before(async () => (h = await startHarness(2)));
after(() => h.close());
beforeEach(async () => {
  await h.control("reset");
  token = await h.login();
});

async function newConversation(): Promise<number> {
  const res = await h.json("POST", "/api/conversations", {
    token,
    body: { title: null, source: "academic", school_name: null },
  });
  assert.equal(res.status, 201);
  return res.body.id;
}

function send(c: number, content: string, extra: Json = {}) {
  return h.call("POST", `/api/conversations/${c}/messages`, {
    token,
    body: { content, attachments: [], skill_codes: [], ...extra },
  });
}

async function detail(c: number): Promise<Json> {
  const res = await h.json("GET", `/api/conversations/${c}`, { token });
  assert.equal(res.status, 200);
  for (const m of res.body.messages) assertMessage(m);
  for (const t of res.body.tasks) assertTask(t);
  for (const r of res.body.runs) assertRun(r);
  return res.body;
}

async function replayAll(runId: string): Promise<Json[]> {
  return waitFor(async () => {
    const res = await h.json("GET", `/api/runs/${encodeURIComponent(runId)}/events?after=0`, { token });
    const events = res.body as Json[];
    return events.length > 0 && TERMINAL.includes(events[events.length - 1]!.type) ? events : null;
  });
}

describe("inline stream", () => {
  for (const [kind, content] of [
    ["research", "请分析这组队列研究数据 (cohort study)"],
    ["assistant", "你好"],
  ] as const) {
    it(`streams a whole ${kind} run and the detail agrees with its events`, async () => {
      const c = await newConversation();
      const res = await send(c, content);
      assert.equal(res.status, 200);
      assert.match(res.headers.get("content-type") ?? "", /^text\/event-stream/);
      const text = await res.text();
      const frames = parseFrames(text);
      const events = eventsOf(text);
      frames.forEach((f, i) => assert.equal(f.event, events[i]!.type, "event name equals data type"));
      assertEventSequence(events);
      assert.equal(events.at(-1)!.type, "run.completed");
      const types = new Set(events.map((e) => e.type));
      for (const t of ["status.updated", "progress.appended", "content.delta"]) assert.ok(types.has(t), t);
      if (kind === "research") {
        assert.ok(types.has("tool.started") && types.has("tool.completed"));
        assert.ok(events.some((e) => e.payload.research_plan));
      }
      const answer = events
        .filter((e) => e.type === "content.delta")
        .map((e) => e.payload.delta)
        .join("");
      assert.match(answer, /[\u4e00-\u9fff]/);
      assert.match(answer, /[A-Za-z]{4,}/);

      const d = await detail(c);
      const [user, assistant] = d.messages;
      assert.equal(user.content, content);
      assert.equal(assistant.content, answer);
      assert.equal(events[0]!.payload.user_message_id, user.id);
      assert.equal(events[0]!.payload.assistant_message_id, assistant.id);
      const run = d.runs[0];
      assert.deepEqual([run.status, run.transport, run.last_event_seq], ["completed", "stream", events.length]);
      assert.deepEqual(
        [d.tasks[0].status, d.tasks[0].terminal_reason, d.tasks[0].task_kind],
        ["succeeded", "completed", kind],
      );
      assert.ok(d.tasks[0].started_at && d.tasks[0].finished_at);
      assert.deepEqual(await replayAll(run.run_id), events, "replay equals the stream");
      if (kind === "research") assert.equal(assistant.artifacts[0].purpose, "user_deliverable");
    });
  }

  it("a failing run ends with run.failed; the task keeps no error text unless the script gives one", async () => {
    await h.control("run-script", { outcome: "failed" });
    const c = await newConversation();
    const events = eventsOf(await (await send(c, "你好")).text());
    assertEventSequence(events);
    assert.equal(events.at(-1)!.type, "run.failed");
    const d = await detail(c);
    assert.equal(d.messages[1].content, "");
    assert.deepEqual(
      [d.tasks[0].status, d.tasks[0].terminal_reason, d.tasks[0].error_message],
      ["failed", "model_error", null],
    );

    await h.control("run-script", { outcome: "failed", terminalReason: "agent_timeout", errorMessage: "超过 30 分钟" });
    const events2 = eventsOf(await (await send(c, "再试")).text());
    assert.deepEqual(events2.at(-1)!.payload, {
      assistant_message_id: (await detail(c)).messages[3].id,
      terminal_reason: "agent_timeout",
      message: "超过 30 分钟",
    });
    const d2 = await detail(c);
    assert.equal(d2.messages[3].content, "超过 30 分钟");
    assert.deepEqual([d2.tasks[1].terminal_reason, d2.tasks[1].error_message], ["agent_timeout", "超过 30 分钟"]);
  });

  it("streams the scripted answer and refuses a failure reason without a failure", async () => {
    await h.control("run-script", { kind: "assistant", answer: "[来源](https://example.org/a) 与 **结论**" });
    const c = await newConversation();
    await (await send(c, "你好")).text();
    assert.equal((await detail(c)).messages[1].content, "[来源](https://example.org/a) 与 **结论**");
    const refused = await h.call("POST", "/__control/run-script", { body: { terminalReason: "agent_timeout" } });
    assert.equal(refused.status, 422);
  });
});

describe("background run", () => {
  it("answers an accepted run and lists its events by cursor as they happen", async () => {
    await h.control("run-script", { mode: "background", kind: "research", eventDelayMs: 5 });
    const c = await newConversation();
    const res = await send(c, "analyse this");
    assert.equal(res.status, 202);
    assert.match(res.headers.get("content-type") ?? "", /^application\/json/);
    const accepted = (await res.json()) as Json;
    assert.deepEqual(Object.keys(accepted).sort(), [
      "assistant_message",
      "conversation_id",
      "run",
      "task",
      "user_message",
    ]);
    assertRun(accepted.run);
    assertTask(accepted.task);
    assert.equal(accepted.run.transport, "background");
    assert.equal(accepted.task.run_id, accepted.run.run_id);
    assert.equal(accepted.run.user_message_id, accepted.user_message.id);
    assert.equal(accepted.run.assistant_message_id, accepted.assistant_message.id);

    const all = await replayAll(accepted.run.run_id);
    assertEventSequence(all);
    const cursor = 4;
    const later = await h.json("GET", `/api/runs/${accepted.run.run_id}/events?after=${cursor}`, { token });
    assert.deepEqual(later.body, all.slice(cursor));
    const run = await h.json("GET", `/api/runs/${accepted.run.run_id}`, { token });
    assertRun(run.body);
    assert.equal(run.body.last_event_seq, all.length);
  });

  for (const after of ["-1", "1.5", "x"]) {
    it(`refuses the cursor ${after}`, async () => {
      await h.control("run-script", { mode: "background" });
      const c = await newConversation();
      const accepted = (await (await send(c, "hi")).json()) as Json;
      assert.equal(
        (await h.json("GET", `/api/runs/${accepted.run.run_id}/events?after=${after}`, { token })).status,
        422,
      );
    });
  }
});

describe("cancel", () => {
  for (const mode of ["stream", "background"] as const) {
    it(`stops a ${mode} run with run.cancelled`, async () => {
      await h.control("run-script", { mode, stallAfterEvents: 3 });
      const c = await newConversation();
      const res = await send(c, "请分析");
      const streamText = mode === "stream" ? res.text() : null;
      const runId: string = await waitFor(
        async () => (await detail(c)).runs[0]?.last_event_seq >= 3 && (await detail(c)).runs[0].run_id,
      );
      const cancelled = await h.json("POST", `/api/runs/${runId}/cancel`, { token });
      assert.equal(cancelled.status, 200);
      assertRun(cancelled.body);
      assert.ok(cancelled.body.cancel_requested_at);
      const events = await replayAll(runId);
      assertEventSequence(events);
      assert.deepEqual(events.at(-1)!.payload.terminal_reason, "user_cancelled");
      if (streamText) assert.deepEqual(eventsOf(await streamText), events);
      const d = await detail(c);
      assert.deepEqual([d.tasks[0].status, d.runs[0].status], ["cancelled", "cancelled"]);
      assert.equal(d.messages[1].content, "本次生成已手动结束。");
    });
  }
});

describe("a stalled run", () => {
  it("goes on to its end once resumed, its events whole and in order", async () => {
    await h.control("run-script", { stallAfterEvents: 3 });
    const c = await newConversation();
    const res = await send(c, "请分析");
    const streamText = res.text();
    const runId: string = await waitFor(
      async () => (await detail(c)).runs[0]?.last_event_seq >= 3 && (await detail(c)).runs[0].run_id,
    );
    assert.equal((await detail(c)).runs[0].status, "running");
    assert.equal((await h.control("resume-runs")).resumed, 1);
    const events = eventsOf(await streamText);
    assertEventSequence(events);
    assert.equal(events.at(-1)!.type, "run.completed");
    assert.deepEqual(await replayAll(runId), events);
  });
});

describe("a run stalled at several points", () => {
  it("waits at each in turn, a resume taking it to the next, then to its end", async () => {
    await h.control("run-script", { stallAfterEvents: [2, 4], eventDelayMs: 0 });
    const c = await newConversation();
    const streamText = (await send(c, "请分析")).text();
    const seqAt = async () => (await detail(c)).runs[0]?.last_event_seq;
    await waitFor(async () => (await seqAt()) === 2);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await seqAt(), 2);
    assert.equal((await h.control("resume-runs")).resumed, 1);
    await waitFor(async () => (await seqAt()) === 4);
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await seqAt(), 4);
    await h.control("resume-runs");
    const events = eventsOf(await streamText);
    assertEventSequence(events);
    assert.equal(events.at(-1)!.type, "run.completed");
  });

  it("refuses stall points that do not rise", async () => {
    for (const stallAfterEvents of [[3, 3], [4, 2], [], [1.5], "2"]) {
      const res = await h.json("POST", "/__control/run-script", { body: { stallAfterEvents } });
      assert.equal(res.status, 422, JSON.stringify(stallAfterEvents));
    }
  });
});

describe("refusals", () => {
  it("answers 402 when the wallet is empty, and takes nothing", async () => {
    await h.control("wallet", { balance: 0 });
    const c = await newConversation();
    const res = await h.json("POST", `/api/conversations/${c}/messages`, {
      token,
      body: { content: "hi", attachments: [], skill_codes: [] },
    });
    assert.deepEqual([res.status, res.body.detail], [402, "积分不足，请购买积分"]);
    assert.equal((await detail(c)).messages.length, 0);
  });

  it("answers 409 while the conversation has an active run", async () => {
    await h.control("run-script", { mode: "background", stallAfterEvents: 1 });
    const c = await newConversation();
    await (await send(c, "first")).json();
    const second = await h.json("POST", `/api/conversations/${c}/messages`, {
      token,
      body: { content: "second", attachments: [], skill_codes: [] },
    });
    assert.equal(second.status, 409);
  });

  it("refuses blank content without attachments and unknown skills", async () => {
    const c = await newConversation();
    assert.equal((await send(c, "   ")).status, 422);
    assert.equal((await send(c, "hi", { skill_codes: ["nope"] })).status, 422);
  });

  it("charges a finished run and records its usage", async () => {
    const c = await newConversation();
    await (await send(c, "你好")).text();
    const wallet = await h.json("GET", "/api/wallet", { token });
    assert.ok(wallet.body.platform_balance.balance < 100);
    const usage = await h.json("GET", "/api/usage?limit=50", { token });
    assert.equal(usage.body.length, 1);
  });
});

describe("scripted stream faults", () => {
  it("a broken stream cuts the body while the run completes for replay", async () => {
    await h.control("run-script", { breakAfterEvents: 3 });
    const c = await newConversation();
    const res = await send(c, "请分析数据");
    await assert.rejects(res.text());
    const runId = (await detail(c)).runs[0].run_id;
    assertEventSequence(await replayAll(runId));
  });

  it("a silent stream keeps its connection open and carries nothing after the chosen event, while the run completes", async () => {
    await h.control("run-script", { silentAfterEvents: 2, eventDelayMs: 0 });
    const c = await newConversation();
    const res = await send(c, "请分析数据");
    const reader = res.body!.getReader();
    let text = "";
    const decoder = new TextDecoder();
    let runId: string | undefined;
    for (let polls = 0; polls < 200 && runId === undefined; polls++) {
      const run = (await detail(c)).runs[0];
      if (run?.status === "completed") runId = run.run_id;
      else await new Promise((resolve) => setTimeout(resolve, 25));
    }
    assert.ok(runId, "the run completes in the service");
    // Whatever the body carried so far is read; nothing more comes, and it has not ended.
    const more = await Promise.race([
      (async () => {
        for (;;) {
          const chunk = await reader.read();
          if (chunk.done) return "ended";
          text += decoder.decode(chunk.value, { stream: true });
        }
      })(),
      new Promise((resolve) => setTimeout(() => resolve("open"), 300)),
    ]);
    assert.equal(more, "open");
    assert.deepEqual(
      eventsOf(text).map((e) => e.seq),
      [1, 2],
    );
    assertEventSequence(await replayAll(runId));
    await reader.cancel();
  });

  it("a trickling stream carries the rest of the run one byte at a time, whole in the end", async () => {
    await h.control("run-script", { kind: "assistant", trickleAfterEvents: 2, trickleMs: 1, eventDelayMs: 0 });
    const c = await newConversation();
    const res = await send(c, "hi");
    const reader = res.body!.getReader();
    const sizes: number[] = [];
    const chunks: Uint8Array[] = [];
    for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
      chunks.push(chunk.value);
      sizes.push(chunk.value.length);
    }
    const events = eventsOf(Buffer.concat(chunks).toString("utf8"));
    assertEventSequence(events);
    assert.equal(events.at(-1)!.type, "run.completed");
    // After the first frames, nothing but single bytes.
    assert.ok(sizes.slice(-50).every((size) => size === 1));
    assert.deepEqual(await replayAll(events[0]!.run_id as string), events);
  });

  it("gives the next run the id a test names, whatever it is", async () => {
    await h.control("run-script", { mode: "background", runId: ".." });
    const c = await newConversation();
    const accepted = (await (await send(c, "hi")).json()) as Json;
    assert.equal(accepted.run.run_id, "..");
    assert.equal((await detail(c)).runs[0].run_id, "..");
  });

  it("a stream held after its first event carries keep-alive comments at the chosen interval", async () => {
    await h.control("run-script", { stallAfterEvents: 1, keepAliveMs: 20, eventDelayMs: 0 });
    const c = await newConversation();
    const res = await send(c, "hi");
    const reader = res.body!.getReader();
    const decoder = new TextDecoder();
    let text = "";
    while ((text.match(/^: keep-alive$/gm) ?? []).length < 3) {
      const chunk = await reader.read();
      assert.equal(chunk.done, false, "the stream stays open");
      text += decoder.decode(chunk.value, { stream: true });
    }
    assert.deepEqual(
      eventsOf(text).map((e) => e.type),
      ["run.started"],
    );
    await reader.cancel();
  });

  it("invalid UTF-8 bytes appear in the body after the chosen event", async () => {
    await h.control("run-script", { invalidUtf8: true });
    const c = await newConversation();
    const bytes = new Uint8Array(await (await send(c, "hi")).arrayBuffer());
    assert.throws(() => new TextDecoder("utf-8", { fatal: true }).decode(bytes));
  });

  it("a bad sequence skips a seq on the wire and in the replay", async () => {
    await h.control("run-script", { badSequence: 3 });
    const c = await newConversation();
    const seqs = eventsOf(await (await send(c, "hi")).text()).map((e) => e.seq);
    assert.deepEqual(seqs.slice(0, 4), [1, 2, 4, 5]);
    const runId = (await detail(c)).runs[0].run_id;
    const replay = await h.json("GET", `/api/runs/${runId}/events?after=0`, { token });
    assert.deepEqual(
      replay.body.map((e: Json) => e.seq),
      seqs,
    );
  });

  it("a long stream of generated deltas arrives whole and in order", async () => {
    await h.control("run-script", { kind: "assistant", deltas: 10_000, eventDelayMs: 0 });
    const c = await newConversation();
    const events = eventsOf(await (await send(c, "bench")).text());
    assertEventSequence(events);
    const deltas = events.filter((e) => e.type === "content.delta");
    assert.equal(deltas.length, 10_000);
    assert.equal((await detail(c)).messages[1].content, deltas.map((e) => e.payload.delta).join(""));
  });

  it("the run script applies to the next post only unless persisted", async () => {
    await h.control("run-script", { mode: "background" });
    const c1 = await newConversation();
    assert.equal((await send(c1, "a")).status, 202);
    const c2 = await newConversation();
    const res = await send(c2, "b");
    assert.equal(res.status, 200);
    await res.text();
  });
});

describe("held research results", () => {
  it("a research result the balance cannot pay for is held until the delivery check finds points", async () => {
    await h.control("wallet", { balance: 1 });
    const c = await newConversation();
    const events = eventsOf(await (await send(c, "请分析数据")).text());
    assertEventSequence(events);
    assert.ok(!events.some((e) => e.type === "content.delta"), "no answer streams while held");
    let d = await detail(c);
    const task = d.tasks[0];
    assert.deepEqual([task.status, task.delivery_status, d.messages[1].content], ["succeeded", "awaiting_balance", ""]);
    const path = `/api/conversations/${c}/tasks/${encodeURIComponent(task.task_id)}/delivery`;
    assert.equal((await h.json("POST", path, { token })).status, 402);
    await h.control("wallet", { balance: 50 });
    assert.equal((await h.call("POST", path, { token })).status, 204);
    d = await detail(c);
    assert.equal(d.tasks[0].delivery_status, "released");
    assert.match(d.messages[1].content, /结论摘要/);
    assert.equal(d.messages[1].artifacts.length, 1);
    assert.equal((await h.json("GET", "/api/wallet", { token })).body.platform_balance.balance, 47.5);
  });
});

describe("regeneration", () => {
  it("a ready request that retries a stopped task links the new task to it", async () => {
    await h.control("run-script", { stallAfterEvents: 2 });
    const c = await newConversation();
    const first = send(c, "你好");
    const runId = await waitFor(async () => (await detail(c)).runs[0]?.run_id);
    await h.json("POST", `/api/runs/${runId}/cancel`, { token });
    await (await first).text();
    const stopped = (await detail(c)).tasks[0];
    assert.equal(stopped.status, "cancelled");
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: {
        content: "你好",
        attachments: [],
        skill_codes: [],
        retry_of_task_id: stopped.task_id,
        request_key: "retry-1",
      },
    });
    assert.equal(prepared.status, 201);
    await (await send(c, "你好", { request_id: "retry-1" })).text();
    const d = await detail(c);
    assert.equal(d.tasks[1].retry_of_task_id, stopped.task_id);
    assert.ok(d.tasks[1].id > stopped.id);
    const again = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "x", retry_of_task_id: d.tasks[1].task_id, request_key: "retry-2" },
    });
    assert.equal(again.status, 409, "only failed or stopped replies are regenerated");
  });
});

describe("lifecycle", () => {
  it("deleting a conversation and resetting the service cut live streams and drop their runs", async () => {
    await h.control("run-script", { stallAfterEvents: 2, persist: true });
    const c1 = await newConversation();
    const cut1 = send(c1, "a").then((r) => r.text());
    const runId = await waitFor(async () => (await detail(c1)).runs[0]?.run_id);
    assert.equal((await h.call("DELETE", `/api/conversations/${c1}`, { token })).status, 204);
    await assert.rejects(cut1);
    assert.equal((await h.json("GET", `/api/runs/${runId}`, { token })).status, 404);
    const c2 = await newConversation();
    const cut2 = send(c2, "b").then((r) => r.text());
    await waitFor(async () => (await detail(c2)).runs[0]);
    await h.control("reset");
    await assert.rejects(cut2);
  });
});
