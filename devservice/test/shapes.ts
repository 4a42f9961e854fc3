import assert from "node:assert/strict";
import { TERMINAL, type Json } from "./support.js";

// The record rules the page enforces, restated independently of the service's code.
const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;
const TASK_STATUS = ["pending", "running", "finalizing", "cancel_requested", "succeeded", "failed", "cancelled"];
const RUN_STATUS = ["queued", "running", "completed", "failed", "cancelled"];

const int = (v: unknown, min: number) => typeof v === "number" && Number.isInteger(v) && v >= min;
const textOrNull = (v: unknown) => v === null || typeof v === "string";
const nonBlank = (v: unknown) => typeof v === "string" && v.trim() !== "";

export function assertTimestamp(value: unknown, where: string): void {
  assert.match(String(value), ISO, `${where} must be ISO 8601 UTC with milliseconds`);
}

export function assertTask(t: Json): void {
  assert.ok(int(t.id, 1) && nonBlank(t.task_id) && nonBlank(t.run_id), "task identity");
  for (const k of ["user_id", "conversation_id", "user_message_id", "assistant_message_id"])
    assert.ok(int(t[k], 1), `task.${k}`);
  assert.ok(["assistant", "research", "paper_conversation", "image_generation"].includes(t.task_kind), "task_kind");
  assert.ok(TASK_STATUS.includes(t.status), "task status");
  for (const k of [
    "phase",
    "latest_status_text",
    "error_message",
    "cancel_requested_at",
    "started_at",
    "first_token_at",
    "finished_at",
  ]) {
    assert.ok(k in t && textOrNull(t[k]), `task.${k}`);
  }
  assert.ok("terminal_reason" in t && "paper_command_phase" in t && "queued_ahead_count" in t);
  if (["pending", "running", "finalizing", "cancel_requested"].includes(t.status))
    assert.equal(t.terminal_reason, null);
  if (t.status === "succeeded") assert.equal(t.terminal_reason, "completed");
  if (t.status === "cancelled") assert.equal(t.terminal_reason, "user_cancelled");
  for (const step of t.plan_steps ?? []) assert.ok(int(step.number, 1) && nonBlank(step.summary));
  assertTimestamp(t.created_at, "task.created_at");
  assertTimestamp(t.updated_at, "task.updated_at");
}

export function assertRun(r: Json): void {
  assert.ok(nonBlank(r.run_id) && textOrNull(r.task_id));
  for (const k of ["conversation_id", "user_message_id", "assistant_message_id"]) assert.ok(int(r[k], 1), `run.${k}`);
  assert.ok(["stream", "background"].includes(r.transport));
  assert.ok(RUN_STATUS.includes(r.status));
  assert.ok(int(r.last_event_seq, 0));
  for (const k of ["model_name", "llm_source", "cancel_requested_at", "started_at", "finished_at"])
    assert.ok(k in r && textOrNull(r[k]), `run.${k}`);
  assertTimestamp(r.created_at, "run.created_at");
}

export function assertMessage(m: Json): void {
  assert.ok(["user", "assistant"].includes(m.role));
  assert.ok(Array.isArray(m.attachments) && Array.isArray(m.artifacts) && Array.isArray(m.selected_skills));
  assert.ok("thought" in m && (m.thought === null || nonBlank(m.thought.content)));
  assert.ok(int(m.id, 1) && typeof m.content === "string");
  assertTimestamp(m.created_at, "message.created_at");
}

export function assertPlan(plan: Json): void {
  assert.ok(int(plan.revision, 1) && nonBlank(plan.summary));
  assert.ok(plan.steps.length >= 1 && plan.steps.length <= 20);
  let active = 0;
  plan.steps.forEach((s: Json, i: number) => {
    assert.equal(s.step_id, `P${i + 1}`);
    assert.ok(nonBlank(s.title) && typeof s.result_summary === "string");
    if (["completed", "incomplete", "skipped"].includes(s.status)) assert.ok(nonBlank(s.result_summary));
    if (s.status === "completed") assert.ok(s.tool_call_ids.length > 0);
    if (s.status === "active") active++;
  });
  assert.ok(active <= 1);
}

/** Sequence, identity and tool/plan rules across one run's events. */
export function assertEventSequence(events: Json[]): void {
  assert.ok(events.length > 0);
  const runId = events[0]!.run_id;
  const tools = new Map<string, Json>();
  let lastRevision = 0;
  events.forEach((e, i) => {
    assert.equal(e.seq, i + 1, "seq rises by one from 1");
    assert.equal(e.run_id, runId);
    assertTimestamp(e.created_at, "event.created_at");
    assert.equal(e.type === "run.started", i === 0, "run.started first and once");
    if (i < events.length - 1) assert.ok(!TERMINAL.includes(e.type), "terminal last");
    const p = e.payload;
    if (e.type === "tool.started") tools.set(p.tool_call_id, { ...p, done: false });
    if (e.type === "tool.completed") {
      assert.equal(tools.get(p.tool_call_id)?.tool_name, p.tool_name);
      tools.get(p.tool_call_id)!.done = true;
    }
    if (e.type === "content.delta") assert.ok(typeof p.delta === "string" && p.delta.length > 0);
    if (e.type === "progress.appended") {
      assert.ok(nonBlank(p.content));
      if (p.research_plan) {
        assertPlan(p.research_plan);
        assert.equal(p.research_plan.revision, lastRevision + 1);
        lastRevision = p.research_plan.revision;
        for (const s of p.research_plan.steps) {
          for (const id of s.tool_call_ids) {
            const t = tools.get(id);
            assert.ok(
              t?.done && ["execute_research_code", "read_conversation_history"].includes(t.tool_name),
              `plan cites ${id}`,
            );
          }
        }
      }
    }
  });
  assert.ok(TERMINAL.includes(events[events.length - 1]!.type), "ends with a terminal event");
}
