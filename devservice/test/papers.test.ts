import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { startHarness, waitFor, type Harness, type Json } from "./support.js";
import { assertTimestamp } from "./shapes.js";

let h: Harness;
let token: string;
before(async () => (h = await startHarness(2)));
after(() => h.close());
beforeEach(async () => {
  await h.control("reset");
  token = await h.login();
});

const ACTIVE = ["pending", "running", "cancel_requested"];
const TERMINAL = ["succeeded", "failed", "cancelled"];
const SHA = /^[0-9a-f]{64}$/;

// The consistency rules the page checks on every workspace it shows.
function assertWorkspace(ws: Json): void {
  const p = ws.project;
  if (!p) return;
  assert.ok(p.project_id.trim() && Number.isInteger(p.state_version) && p.state_version >= 1);
  assert.ok(p.sections.length > 0);
  assert.equal(new Set(p.sections.map((s: Json) => s.section_key)).size, p.sections.length);
  assert.equal(p.research_package_count, p.research_packages.length);
  const art = ws.latest_artifact;
  if (art) {
    assert.ok(art.artifact_id && art.version_number >= 1);
    assert.match(art.artifact_sha256, SHA);
  } else assert.equal(ws.word_exports.length, 0);
  for (const e of ws.word_exports) assert.match(e.artifact_sha256, SHA);
  const job = ws.latest_auto_draft_job;
  if (job) {
    assert.ok(job.completed_sections >= 0 && job.completed_sections <= job.total_sections);
    assert.ok(job.source_package_count <= p.research_package_count);
    if (TERMINAL.includes(job.status)) assert.equal(job.stage, job.status);
    else assert.ok(ACTIVE.includes(job.status) && !TERMINAL.includes(job.stage));
    if (job.status === "succeeded" && job.operation_type !== "draft_sections") assert.ok(job.artifact_id);
    if (job.status === "succeeded" && art && job.artifact_id === art.artifact_id) {
      for (const id of [job.draft_word_export_id, job.formal_word_export_id]) {
        if (id) assert.ok(ws.word_exports.some((e: Json) => e.export_id === id));
      }
    }
    if (
      ACTIVE.includes(job.status) &&
      ["drafting_body", "drafting_summary", "verifying_citations", "assembling_preview", "exporting_word"].includes(
        job.stage,
      )
    ) {
      assert.ok(p.research_package_count > 0, "drafting needs research materials");
    }
  }
}

async function conversation(): Promise<number> {
  return (
    await h.json("POST", "/api/conversations", { token, body: { title: null, source: "academic", school_name: null } })
  ).body.id;
}

async function settle(c: number, until: (ws: Json) => boolean): Promise<Json> {
  return waitFor(async () => {
    const ws = (await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token })).body;
    assertWorkspace(ws);
    return until(ws) ? ws : null;
  }, 10_000);
}

const done = (status: string) => (ws: Json) => ws.latest_auto_draft_job?.status === status;

async function createPaper(c: number, extra: Json = {}) {
  return h.json("POST", "/api/papers", {
    token,
    body: {
      source_task_ids: [],
      conversation_id: c,
      template_id: 2,
      reference_material: "队列研究原始数据说明",
      skill_codes: [],
      paper_type: "journal_article",
      degree: "none",
      topic: "  队列研究中的效应量  ",
      selected_section_ids: ["abstract", "introduction", "methods", "results", "discussion"],
      ...extra,
    },
  });
}

function isDocx(bytes: Uint8Array): boolean {
  return bytes[0] === 0x50 && bytes[1] === 0x4b && Buffer.from(bytes).includes(Buffer.from("word/document.xml"));
}

describe("paper generation", () => {
  it("writes the whole paper stage by stage into a content version with a Word file", async () => {
    const c = await conversation();
    const created = await createPaper(c);
    assert.equal(created.status, 201);
    assert.equal(created.body.topic, "队列研究中的效应量");
    assert.match(created.body.template_snapshot_hash, SHA);
    const stages = new Set<string>();
    const ws = await waitFor(async () => {
      const w = (await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token })).body;
      assertWorkspace(w);
      stages.add(w.latest_auto_draft_job.stage);
      return w.latest_auto_draft_job.status === "succeeded" ? w : null;
    }, 10_000);
    assert.ok(stages.has("drafting_body") && stages.size >= 3, [...stages].join());
    assert.equal(ws.chapter_contents.length, 5);
    const art = ws.latest_artifact;
    assertTimestamp(art.created_at, "artifact.created_at");
    assert.deepEqual(art.artifact.unwritten_sections, []);
    assert.equal(art.reference_presentations.length, art.artifact.citations.numbered_entries.length);
    const word = await h.call(
      "GET",
      `/api/papers/${ws.project.project_id}/word-exports/${ws.latest_auto_draft_job.formal_word_export_id}/download`,
      { token },
    );
    assert.ok(isDocx(new Uint8Array(await word.arrayBuffer())));
    const doc = await h.call(
      "GET",
      `/api/papers/${ws.project.project_id}/document-versions/${ws.current_document.document_id}/blob`,
      { token },
    );
    assert.equal(doc.status, 200);
    assert.equal((await createPaper(c)).status, 409, "one paper per conversation");
  });

  for (const [name, extra] of [
    ["no material and no research", { reference_material: "  " }],
    ["an unknown template", { template_id: 99 }],
    ["a blank topic", { topic: " " }],
    ["a task that is not a finished research", { source_task_ids: ["task_nope"] }],
  ] as const) {
    it(`refuses ${name}`, async () => {
      assert.equal((await createPaper(await conversation(), extra)).status, 422);
    });
  }

  it("a failed job keeps its chapters and continues from where it stopped, once per key", async () => {
    await h.control("paper-script", { failAtStage: "drafting_summary" });
    const c = await conversation();
    await createPaper(c);
    const failed = await settle(c, done("failed"));
    const job = failed.latest_auto_draft_job;
    assert.deepEqual(
      [job.checkpoint.failed_stage, failed.continuation.failed_job_id],
      ["drafting_summary", job.job_id],
    );
    assert.ok(job.last_error_message);
    const body = {
      idempotency_key: "k-continue",
      expected_project_version: failed.project.state_version,
      failed_job_id: job.job_id,
      expected_job_version: failed.continuation.expected_job_version,
    };
    const path = `/api/papers/${failed.project.project_id}/continue-generation`;
    const first = await h.json("POST", path, { token, body });
    const again = await h.json("POST", path, { token, body });
    assert.equal(first.status, 200);
    assert.equal(again.body.job_id, first.body.job_id);
    const ws = await settle(
      c,
      (w) => w.latest_auto_draft_job.job_id === first.body.job_id && w.latest_auto_draft_job.status === "succeeded",
    );
    assert.equal(ws.continuation, null);
    assert.ok(ws.latest_artifact);
  });

  it("writing pauses for points and the delivery check resumes it once the balance suffices", async () => {
    await h.control("wallet", { balance: 0 });
    const c = await conversation();
    await createPaper(c);
    const paused = await settle(c, (w) => w.latest_auto_draft_job?.delivery_status === "paused_balance");
    const job = paused.latest_auto_draft_job;
    assert.deepEqual([job.status, job.stage, job.completed_sections], ["running", "preparing_research", 0]);
    const path = `/api/papers/${paused.project.project_id}/jobs/${job.job_id}/delivery`;
    assert.equal((await h.json("POST", path, { token })).status, 402);
    await h.control("wallet", { balance: 20 });
    assert.equal((await h.call("POST", path, { token })).status, 204);
    const ws = await settle(c, done("succeeded"));
    assert.equal(ws.latest_auto_draft_job.delivery_status, null);
    assert.equal((await h.json("GET", "/api/wallet", { token })).body.platform_balance.balance, 15);
  });

  it("a stopped job goes through cancel_requested to cancelled", async () => {
    await h.control("paper-script", { stepDelayMs: 400 });
    const c = await conversation();
    await createPaper(c);
    const running = await settle(c, done("running"));
    const job = running.latest_auto_draft_job;
    const stale = await h.json(
      "POST",
      `/api/papers/${running.project.project_id}/auto-draft-jobs/${job.job_id}/cancel`,
      { token, body: { expected_job_version: job.state_version - 1 } },
    );
    assert.equal(stale.status, 409);
    const res = await h.json("POST", `/api/papers/${running.project.project_id}/auto-draft-jobs/${job.job_id}/cancel`, {
      token,
      body: { expected_job_version: job.state_version },
    });
    assert.equal(res.body.status, "cancel_requested");
    const ws = await settle(c, done("cancelled"));
    assert.equal(ws.continuation.failed_job_id, job.job_id);
  });
});

describe("chapters, assembly and Word export", () => {
  it("rewrites chosen chapters, assembles a new version and exports it as Word", async () => {
    const c = await conversation();
    await createPaper(c);
    let ws = await settle(c, done("succeeded"));
    const p = ws.project.project_id;
    const write = (version: number, key: string) =>
      h.json("POST", `/api/papers/${p}/chapter-writing`, {
        token,
        body: { idempotency_key: key, expected_project_version: version, section_keys: ["results", "discussion"] },
      });
    assert.equal((await write(ws.project.state_version - 1, "k-old")).status, 409);
    const job = await write(ws.project.state_version, "k-w");
    assert.deepEqual([job.body.operation_type, job.body.total_sections], ["draft_sections", 2]);
    ws = await settle(
      c,
      (w) => w.latest_auto_draft_job.job_id === job.body.job_id && w.latest_auto_draft_job.status === "succeeded",
    );
    assert.equal(ws.chapter_contents.find((ch: Json) => ch.section_key === "results").version_number, 2);

    const assemble = (key: string, hash = ws.project.template_snapshot_hash) =>
      h.json("POST", `/api/papers/${p}/assemble`, {
        token,
        body: {
          idempotency_key: key,
          expected_project_version: ws.project.state_version,
          expected_template_snapshot_hash: hash,
        },
      });
    assert.equal((await assemble("k-a0", "0".repeat(64))).status, 409);
    const art = await assemble("k-a");
    assert.equal(art.body.version_number, 2);
    assert.equal((await assemble("k-a")).body.artifact_id, art.body.artifact_id, "same key, same version");
    const versions = await h.json("GET", `/api/papers/${p}/artifacts`, { token });
    assert.deepEqual(
      versions.body.map((v: Json) => v.version_number),
      [2, 1],
    );

    ws = (await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token })).body;
    const ready = await h.json("GET", `/api/papers/${p}/artifacts/${art.body.artifact_id}/word-export-readiness`, {
      token,
    });
    assert.deepEqual(ready.body, { draft_allowed: true, formal_allowed: true, blocked_reasons: [] });
    const download = (sha: string) =>
      h.call("POST", `/api/papers/${p}/artifacts/${art.body.artifact_id}/word-download`, {
        token,
        body: {
          idempotency_key: `k-${sha.slice(0, 4)}`,
          artifact_id: art.body.artifact_id,
          expected_project_version: ws.project.state_version,
          expected_artifact_version: 2,
          expected_artifact_sha256: sha,
          expected_template_snapshot_hash: ws.project.template_snapshot_hash,
          export_mode: "draft",
          placements: [],
        },
      });
    assert.equal((await download("f".repeat(64))).status, 409);
    const file = await download(art.body.artifact_sha256);
    assert.equal(file.status, 200);
    assert.match(file.headers.get("content-type") ?? "", /wordprocessingml/);
    assert.ok(isDocx(new Uint8Array(await file.arrayBuffer())));
    ws = (await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token })).body;
    assertWorkspace(ws);
    assert.ok(ws.word_exports.some((e: Json) => e.artifact_id === art.body.artifact_id && e.export_mode === "draft"));
  });

  it("research first, then the paper: the request offers it and asks for chapters before writing", async () => {
    const c = await conversation();
    await h.control("request-script", { researchThenPaper: true, chapterSelection: true });
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "研究效应量并撰写论文", attachments: [], skill_codes: [], request_key: "k-rtp" },
    });
    assert.deepEqual([prepared.body.status, prepared.body.decision.action], ["ready", "research_then_paper"]);
    // No template was chosen: none is shown with the request (an "unrecorded" one reads as chosen).
    assert.equal(prepared.body.selected_template, null);
    await (
      await h.call("POST", `/api/conversations/${c}/messages`, {
        token,
        body: { content: "研究效应量并撰写论文", attachments: [], skill_codes: [], request_id: "k-rtp" },
      })
    ).text();
    const path = `/api/conversations/${c}/requests/k-rtp`;
    const offered = (await h.json("GET", path, { token })).body;
    assert.equal(offered.status, "paper_confirmation");
    const asking = await h.json("POST", `${path}/create-paper`, {
      token,
      body: { revision: offered.revision, template_id: 2, topic: "效应量研究" },
    });
    assert.equal(asking.body.status, "waiting");
    assert.equal(asking.body.chapter_selection.selected_section_keys, null);
    assert.equal(asking.body.chapter_selection.sections.length, 5);
    const chosen = await h.json("POST", `${path}/chapters`, {
      token,
      body: { revision: asking.body.revision, section_keys: ["introduction", "results"] },
    });
    assert.deepEqual(
      [chosen.body.status, chosen.body.chapter_selection.selected_section_keys],
      ["completed", ["introduction", "results"]],
    );
    const ws = await settle(c, done("succeeded"));
    assert.deepEqual(
      ws.project.sections.map((s: Json) => s.section_key),
      ["introduction", "results"],
    );
    assert.equal(
      ws.project.research_packages[0].source_task_id,
      (await h.json("GET", `/api/conversations/${c}`, { token })).body.tasks[0].task_id,
    );
  });

  it("a clarification request with a template creates the paper", async () => {
    const c = await conversation();
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: {
        content: "写一篇关于效应量的论文",
        attachments: [],
        skill_codes: [],
        template_id: 1,
        reference_material: "",
        request_key: "k-paper",
      },
    });
    assert.equal(prepared.body.decision.action, "paper_create");
    assert.deepEqual(prepared.body.selected_template, {
      status: "recorded",
      template_id: 1,
      name: "医学硕士学位论文（通用）",
      source: "request",
    });
    const created = await h.json("POST", `/api/conversations/${c}/requests/k-paper/create-paper`, {
      token,
      body: { revision: prepared.body.revision, template_id: 1 },
    });
    assert.equal(created.body.status, "completed");
    const ws = await settle(c, (w) => w.project !== null);
    assert.equal(ws.project.template_id, 1);
  });
});

describe("what the page must be able to show of a paper", () => {
  const workspace = async (c: number) =>
    (await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token })).body;

  it("a template's own, personal, material and compiled chapters: the job succeeds and says why each stayed blank", async () => {
    const c = await conversation();
    await createPaper(c, { template_id: 3, selected_section_ids: [] });
    const ws = await settle(c, done("succeeded"));
    const roles = Object.fromEntries(ws.project.sections.map((s: Json) => [s.section_key, s.constraints]));
    assert.deepEqual(roles.references, { section_role: "system", requires_user_material: false });
    assert.equal(roles.publications.section_role, "personal");
    assert.equal(roles.statement.section_role, "template_text");
    assert.equal(roles.cases.requires_user_material, true);
    const job = ws.latest_auto_draft_job;
    assert.deepEqual(Object.keys(job.checkpoint.unwritten_chapters).sort(), ["cases", "publications"]);
    assert.ok(job.checkpoint.unwritten_chapters.cases.reason.includes("病例资料"));
    assert.deepEqual([job.completed_sections, job.total_sections], [3, 5]);
    assert.deepEqual(ws.chapter_contents.map((ch: Json) => ch.section_key).sort(), [
      "discussion",
      "introduction",
      "statement",
    ]);
  });

  it("scripted blanks, citation progress while verifying, and a version with an incomplete bibliography", async () => {
    await h.control("paper-script", {
      stepDelayMs: 150,
      unwrittenChapters: { results: "缺少本人统计结果" },
      referenceProgress: true,
      incompleteBibliography: true,
    });
    const c = await conversation();
    await createPaper(c);
    const verifying = await settle(c, (w) => w.latest_auto_draft_job.stage === "verifying_citations");
    assert.deepEqual(verifying.latest_auto_draft_job.checkpoint.reference_progress, {
      current_kind: "lookup",
      completed_steps: 3,
      failed_steps: [{ kind: "lookup", reason: "文献数据库暂时无法访问" }],
      placement: null,
    });
    const ws = await settle(c, done("succeeded"));
    assert.deepEqual(ws.latest_auto_draft_job.checkpoint.unwritten_chapters, {
      results: { reason: "缺少本人统计结果" },
    });
    const art = ws.latest_artifact;
    assert.deepEqual([art.bibliography_status, art.reference_report_status], ["incomplete", "unavailable"]);
    assert.equal(art.artifact.reference_report.unresolved_references.length, 1);
    assert.deepEqual(
      art.artifact.unwritten_sections.map((s: Json) => s.section_key),
      ["results"],
    );
  });

  it("a request's paper: the command is queued, the hand-over fails and is resumed into writing", async () => {
    await h.control("paper-script", { stepDelayMs: 150, commandPhase: true, handoff: "failed" });
    const c = await conversation();
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "写论文", attachments: [], skill_codes: [], template_id: 2, request_key: "k-h" },
    });
    await h.json("POST", `/api/conversations/${c}/requests/k-h/create-paper`, {
      token,
      body: { revision: prepared.body.revision },
    });
    let ws = await workspace(c);
    assert.deepEqual(
      [ws.active_paper_command_phase, ws.chapter_handoff_error?.request_id, ws.latest_auto_draft_job],
      ["queued", "k-h", null],
    );
    const resume = `/api/conversations/${c}/requests/k-h/resume-chapter-handoff`;
    assert.equal((await h.call("POST", resume, { token })).status, 204);
    ws = await workspace(c);
    assert.deepEqual([ws.chapter_handoff_error, ws.chapter_handoff_pending], [null, true]);
    ws = await settle(c, (w) => w.latest_auto_draft_job !== null);
    assert.deepEqual([ws.chapter_handoff_pending, ws.active_paper_command_phase], [false, null]);
    await settle(c, done("succeeded"));
  });

  it("a chapter job stopped while organising keeps organising a while and refuses new writing meanwhile", async () => {
    const c = await conversation();
    await createPaper(c);
    let ws = await settle(c, done("succeeded"));
    await h.control("paper-script", { stepDelayMs: 300, organizationTail: true });
    const p = ws.project.project_id;
    const write = (key: string, version: number) =>
      h.json("POST", `/api/papers/${p}/chapter-writing`, {
        token,
        body: { idempotency_key: key, expected_project_version: version, section_keys: ["results"] },
      });
    await write("k-1", ws.project.state_version);
    ws = await settle(c, (w) => w.latest_auto_draft_job.stage === "organizing");
    const job = ws.latest_auto_draft_job;
    await h.json("POST", `/api/papers/${p}/auto-draft-jobs/${job.job_id}/cancel`, {
      token,
      body: { expected_job_version: job.state_version },
    });
    ws = await settle(c, done("cancelled"));
    assert.equal(ws.organization_job_active, true);
    assert.equal((await write("k-2", ws.project.state_version)).status, 409);
    await settle(c, (w) => w.organization_job_active === false);
  });

  it("research finished after the paper joins its research packages", async () => {
    const c = await conversation();
    await createPaper(c);
    const before = await settle(c, done("succeeded"));
    assert.equal(before.project.research_package_count, 1);
    const sent = await h.json("POST", "/__control/send", {
      body: { conversationId: c, content: "分析相关文献", script: { kind: "research", eventDelayMs: 1 } },
    });
    assert.equal(sent.status, 200);
    const taskOf = async () =>
      (await h.json("GET", `/api/conversations/${c}`, { token })).body.tasks.find(
        (t: Json) => t.run_id === sent.body.runId,
      );
    const after = await settle(c, (w) => w.project.research_package_count === 2);
    const task = await taskOf();
    assert.equal(task.status, "succeeded");
    assert.equal(after.project.research_packages[1].source_task_id, task.task_id);
    assert.ok(after.project.state_version > before.project.state_version);
  });

  it("a scripted completion reply is posted into the conversation and named by the finished job", async () => {
    await h.control("paper-script", { stepDelayMs: 20, completionMessage: true });
    const c = await conversation();
    await createPaper(c);
    const ws = await settle(c, done("succeeded"));
    const id = ws.latest_auto_draft_job.checkpoint.completion_message_id;
    assert.equal(typeof id, "number");
    const detail = (await h.json("GET", `/api/conversations/${c}`, { token })).body;
    const message = detail.messages.find((m: Json) => m.id === id);
    assert.equal(message.role, "assistant");
    assert.ok(message.content.startsWith("论文已生成"));
    // Without the script a job names none.
    const other = await conversation();
    await createPaper(other);
    assert.equal((await settle(other, done("succeeded"))).latest_auto_draft_job.checkpoint.completion_message_id, null);
  });

  it("an export refusal is a readiness answer of 200 injected with its body", async () => {
    const c = await conversation();
    await createPaper(c);
    const ws = await settle(c, done("succeeded"));
    const refusal = { draft_allowed: false, formal_allowed: false, blocked_reasons: ["A", "B"] };
    await h.control("faults", { method: "GET", path: "re:/word-export-readiness$", status: 200, body: refusal });
    const path = `/api/papers/${ws.project.project_id}/artifacts/${ws.latest_artifact.artifact_id}/word-export-readiness`;
    assert.deepEqual((await h.json("GET", path, { token })).body, refusal);
    assert.equal((await h.json("GET", path, { token })).body.draft_allowed, true);
  });
});
