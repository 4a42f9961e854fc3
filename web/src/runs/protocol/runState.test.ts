import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { researchPlan, runEvent, snapshotOf } from "../testing/fixtures";
import type { ResearchPlan, RunEvent, RunEventOf, RunState } from "./records";
import { RunStateRegistry, applyRunEvent, applyTextPieces, checkRunEvent, createRunState } from "./runState";

function play(events: RunEvent[], state: RunState = createRunState("run-1")): RunState {
  return events.reduce(applyRunEvent, state);
}

const started = runEvent("run.started", 1);

function tool(seq: number, type: "tool.started" | "tool.completed", id: string, name = "execute_research_code") {
  return runEvent(type, seq, { tool_call_id: id, tool_name: name, label: id });
}

function progress(seq: number, plan?: ResearchPlan) {
  return runEvent(
    "progress.appended",
    seq,
    plan ? { content: `进度${seq}`, research_plan: plan } : { content: `进度${seq}` },
  );
}

function citing(revision: number, ids: string[], steps = researchPlan().steps): ResearchPlan {
  return {
    revision,
    summary: `修订${revision}`,
    steps: steps.map((s, i) => (i === 0 ? { ...s, tool_call_ids: ids } : s)),
  };
}

describe("createRunState", () => {
  it("starts empty", () => {
    expect(createRunState("r")).toMatchObject({
      runId: "r",
      lastEventSeq: 0,
      status: null,
      content: "",
      isTerminal: false,
    });
  });

  it("refuses a blank run id", () => {
    expect(caught(() => createRunState("  "))).toMatchObject({
      name: "AgentProtocolError",
      code: "INVALID_RUN_IDENTITY",
      path: "run_id",
      message: "run_id must be non-empty",
    });
  });
});

describe("applyRunEvent", () => {
  it("builds the state of a whole run without touching earlier states", () => {
    const s1 = play([started]);
    const before = snapshotOf(s1);
    const final = play(
      [
        runEvent("status.updated", 2, { stage: "finalizing", message: "整理中" }),
        tool(3, "tool.started", "c1"),
        tool(4, "tool.completed", "c1"),
        progress(5, citing(1, ["c1"])),
        runEvent("content.delta", 6, { delta: "Hello " }),
        runEvent("content.delta", 7, { delta: "世界" }),
        runEvent("run.completed", 8),
      ],
      s1,
    );
    expect(s1).toEqual(before);
    expect(final).toMatchObject({
      userMessageId: 101,
      assistantMessageId: 102,
      transport: "stream",
      status: "completed",
      lastEventSeq: 8,
      stage: "finalizing",
      statusText: "整理中",
      progressEntries: ["进度5"],
      planChanges: ["修订1"],
      content: "Hello 世界",
      toolActivities: [{ tool_call_id: "c1", tool_name: "execute_research_code", label: "c1", status: "completed" }],
      terminalReason: null,
      errorMessage: null,
      isTerminal: true,
    });
  });

  it.each([
    [
      "run.failed",
      runEvent("run.failed", 2),
      { status: "failed", terminalReason: "model_error", errorMessage: "模型出错" },
    ],
    [
      "run.cancelled",
      runEvent("run.cancelled", 2),
      { status: "cancelled", terminalReason: "user_cancelled", errorMessage: null },
    ],
  ])("ends on %s", (_name, event, expected) => {
    expect(play([started, event])).toMatchObject({ ...expected, isTerminal: true });
  });

  it("keeps the previous plan and issue when a progress entry carries neither", () => {
    const state = play([
      started,
      tool(2, "tool.started", "c"),
      tool(3, "tool.completed", "c"),
      progress(4, citing(1, ["c"])),
    ]);
    const withIssue = applyRunEvent(
      state,
      runEvent("progress.appended", 5, { content: "x", research_plan_issue: "受限" }),
    );
    const after = applyRunEvent(withIssue, progress(6));
    expect(after.researchPlan).toBe(state.researchPlan);
    expect(after.researchPlanIssue).toBe("受限");
    expect(after.planChanges).toEqual(["修订1"]);
  });

  const s = (...events: RunEvent[]) => play([started, ...events]);
  it.each([
    [
      "another run's event",
      s(),
      runEvent("content.delta", 2, {}, { run_id: "run-2" }),
      "INVALID_RUN_IDENTITY",
      "event.run_id",
      "Run run-1 cannot consume event for run-2",
    ],
    [
      "a gap in seq",
      s(),
      runEvent("content.delta", 3),
      "INVALID_RUN_SEQUENCE",
      "event.seq",
      "Run run-1 expected event seq 2, received 3",
    ],
    [
      "a wrong seq after the end (sequence before terminal)",
      s(runEvent("run.completed", 2)),
      runEvent("content.delta", 4),
      "INVALID_RUN_SEQUENCE",
      "event.seq",
      "Run run-1 expected event seq 3, received 4",
    ],
    [
      "an event after the end",
      s(runEvent("run.completed", 2)),
      runEvent("content.delta", 3),
      "INVALID_RUN_TRANSITION",
      "event.type",
      "Run run-1 already reached a terminal state",
    ],
    [
      "a first event other than run.started",
      createRunState("run-1"),
      runEvent("content.delta", 1),
      "INVALID_RUN_TRANSITION",
      "event.type",
      "The first RunEvent must be run.started",
    ],
    [
      "a second run.started",
      s(),
      runEvent("run.started", 2),
      "INVALID_RUN_TRANSITION",
      "event.type",
      "run.started may only occur once",
    ],
    [
      "a delta for another assistant",
      s(),
      runEvent("content.delta", 2, { assistant_message_id: 9 }),
      "INVALID_RUN_IDENTITY",
      "event.payload.assistant_message_id",
      "Run run-1 targets assistant 102",
    ],
    [
      "run.started naming one message twice",
      createRunState("run-1"),
      runEvent("run.started", 1, { user_message_id: 5, assistant_message_id: 5 }),
      "INVALID_RUN_IDENTITY",
      "event.payload",
      "Run user and assistant message identities must be distinct",
    ],
    [
      "tool.started reusing a completed id",
      s(tool(2, "tool.started", "c"), tool(3, "tool.completed", "c")),
      tool(4, "tool.started", "c"),
      "INVALID_RUN_TRANSITION",
      "event.payload.tool_call_id",
      "tool.started reused an existing tool_call_id",
    ],
    [
      "tool.started reusing a running id",
      s(tool(2, "tool.started", "c")),
      tool(3, "tool.started", "c"),
      "INVALID_RUN_TRANSITION",
      "event.payload.tool_call_id",
      "tool.started reused an existing tool_call_id",
    ],
    [
      "tool.completed under another name",
      s(tool(2, "tool.started", "c")),
      tool(3, "tool.completed", "c", "web_search"),
      "INVALID_RUN_TRANSITION",
      "event.payload.tool_call_id",
      "tool.completed must match an active tool.started event",
    ],
    [
      "tool.completed without a start",
      s(),
      tool(2, "tool.completed", "c"),
      "INVALID_RUN_TRANSITION",
      "event.payload.tool_call_id",
      "tool.completed must match an active tool.started event",
    ],
    [
      "tool.completed twice",
      s(tool(2, "tool.started", "c"), tool(3, "tool.completed", "c")),
      tool(4, "tool.completed", "c"),
      "INVALID_RUN_TRANSITION",
      "event.payload.tool_call_id",
      "tool.completed must match an active tool.started event",
    ],
  ])("refuses %s", (_name, state, event, code, path, message) => {
    const before = snapshotOf(state);
    expect(caught(() => applyRunEvent(state, event))).toMatchObject({
      name: "AgentProtocolError",
      code,
      path,
      message,
    });
    expect(state).toEqual(before);
  });

  it("lets checkRunEvent refuse without applying and accept without answering", () => {
    const state = s();
    expect(checkRunEvent(state, runEvent("content.delta", 2))).toBeUndefined();
    expect(() => checkRunEvent(state, runEvent("content.delta", 5))).toThrow("expected event seq 2");
  });

  describe("research plan revisions", () => {
    const observed = s(
      tool(2, "tool.started", "c1"),
      tool(3, "tool.completed", "c1"),
      tool(4, "tool.started", "c2", "read_conversation_history"),
      tool(5, "tool.completed", "c2", "read_conversation_history"),
      tool(6, "tool.started", "c3", "web_search"),
      tool(7, "tool.completed", "c3", "web_search"),
      tool(8, "tool.started", "c4"),
    );
    const first = applyRunEvent(observed, progress(9, citing(1, ["c1"])));
    const steps = researchPlan().steps;
    const p3 = { step_id: "P3", title: "撰写", status: "pending" as const, result_summary: "", tool_call_ids: [] };

    it.each([
      ["a first plan of revision 1 citing both observation tools", observed, citing(1, ["c1", "c2"])],
      ["revision 2 adding P3", first, { revision: 2, summary: "加一步", steps: [...steps, p3] }],
      [
        "revision 2 changing statuses and results",
        first,
        {
          revision: 2,
          summary: "进展",
          steps: [
            { ...steps[0]!, status: "completed" as const, result_summary: "完成", tool_call_ids: ["c1"] },
            { ...steps[1]!, status: "active" as const },
          ],
        },
      ],
    ])("accepts %s", (_name, state, plan) => {
      const next = applyRunEvent(state, progress(state.lastEventSeq + 1, plan));
      expect(next.researchPlan).toEqual(plan);
      expect(next.planChanges.at(-1)).toBe(plan.summary);
    });

    it.each([
      ["a first plan of revision 2", observed, citing(2, [])],
      ["revision 3 right after 1", first, citing(3, [])],
      ["revision 1 again", first, citing(1, [])],
      ["renaming P1", first, { revision: 2, summary: "改名", steps: [{ ...steps[0]!, title: "别的" }, steps[1]!] }],
      ["dropping P2", first, { revision: 2, summary: "删步", steps: [steps[0]!] }],
      ["citing a running tool call", observed, citing(1, ["c4"])],
      ["citing a completed call of another tool", observed, citing(1, ["c3"])],
      ["citing an unknown call", observed, citing(1, ["zz"])],
    ])("refuses %s", (_name, state, plan) => {
      expect(caught(() => applyRunEvent(state, progress(state.lastEventSeq + 1, plan)))).toMatchObject({
        code: "INVALID_RUN_TRANSITION",
        path: "research_plan",
        message: "Research plan must preserve identities, revision order and recorded observations",
        value: plan,
      });
    });
  });
});

describe("applyTextPieces", () => {
  const piece = (seq: number, delta: string, run_id = "run-1", assistant_message_id = 102) =>
    runEvent("content.delta", seq, { delta, assistant_message_id }, { run_id }) as RunEventOf<"content.delta">;
  const begun = play([started, piece(2, "甲")]);

  /** What applying the pieces one at a time does: the state after the last one taken, and the refusal. */
  function oneByOne(state: RunState, pieces: RunEventOf<"content.delta">[]) {
    let taken = 0;
    try {
      for (const each of pieces) {
        state = applyRunEvent(state, each);
        taken += 1;
      }
      return { state, taken, fault: null };
    } catch (error) {
      return { state, taken, fault: error };
    }
  }

  it.each([
    ["every piece", begun, [piece(3, "乙"), piece(4, " "), piece(5, "丙")], 3],
    ["a gap after two", begun, [piece(3, "乙"), piece(4, "丙"), piece(6, "丁")], 2],
    ["another run's piece", begun, [piece(3, "乙"), piece(4, "丙", "run-2")], 1],
    ["a piece for another reply", begun, [piece(3, "乙"), piece(4, "丙", "run-1", 9)], 1],
    ["a refused first piece", begun, [piece(4, "乙"), piece(5, "丙")], 0],
    ["pieces after the end", play([started, runEvent("run.completed", 2)]), [piece(3, "乙")], 0],
    ["pieces before the start", createRunState("run-1"), [piece(1, "乙")], 0],
  ])("takes %s as applying them one at a time does", (_name, state, pieces, taken) => {
    const before = snapshotOf(state);
    const expected = oneByOne(state, pieces);
    const applied = applyTextPieces(state, pieces);
    expect(applied.taken).toBe(taken);
    expect(applied.taken).toBe(expected.taken);
    expect(applied.state).toEqual(expected.state);
    expect(applied.text).toBe(
      pieces
        .slice(0, taken)
        .map((each) => each.payload.delta)
        .join(""),
    );
    expect(applied.fault).toEqual(expected.fault);
    if (taken === 0) expect(applied.state).toBe(state);
    expect(state).toEqual(before);
  });
});

describe("RunStateRegistry", () => {
  it("starts, applies, reads, removes and clears", () => {
    const registry = new RunStateRegistry();
    expect(registry.start("run-1")).toEqual(createRunState("run-1"));
    expect(registry.apply(started).lastEventSeq).toBe(1);
    expect(registry.get("run-1")?.assistantMessageId).toBe(102);
    expect(registry.get("other")).toBeNull();
    expect(registry.remove("run-1")).toBe(true);
    expect(registry.remove("run-1")).toBe(false);
    registry.start("a");
    registry.start("b");
    registry.clear();
    expect(registry.states.size).toBe(0);
  });

  it.each([
    [
      "a second start of a held run",
      (r: RunStateRegistry) => r.start("run-1"),
      "INVALID_RUN_TRANSITION",
      "run_id",
      "Run run-1 is already registered",
    ],
    [
      "an event of a run it does not hold",
      (r: RunStateRegistry) => r.apply(runEvent("run.started", 1, {}, { run_id: "x" })),
      "INVALID_RUN_IDENTITY",
      "event.run_id",
      "Run x is not registered",
    ],
  ])("refuses %s", (_name, act, code, path, message) => {
    const registry = new RunStateRegistry();
    registry.start("run-1");
    expect(caught(() => act(registry))).toMatchObject({ code, path, message });
  });

  it("holds the text pieces taken before one it refuses", () => {
    const registry = new RunStateRegistry();
    registry.start("run-1");
    registry.apply(started);
    const pieces = [runEvent("content.delta", 2, { delta: "甲" }), runEvent("content.delta", 4, { delta: "乙" })];
    const applied = registry.applyTextPieces("run-1", pieces as RunEventOf<"content.delta">[]);
    expect(applied).toMatchObject({ taken: 1, text: "甲", fault: { code: "INVALID_RUN_SEQUENCE" } });
    expect(registry.get("run-1")).toBe(applied.state);
    expect(registry.get("run-1")).toMatchObject({ lastEventSeq: 2, content: "甲" });
    expect(caught(() => registry.applyTextPieces("x", []))).toMatchObject({ message: "Run x is not registered" });
  });

  it("keeps the held state when an apply fails", () => {
    const registry = new RunStateRegistry();
    registry.start("run-1");
    const held = registry.apply(started);
    expect(() => registry.apply(runEvent("content.delta", 9))).toThrow();
    expect(registry.get("run-1")).toBe(held);
  });
});
