import { describe, expect, it } from "vitest";
import { AgentProtocolError } from "../runs/protocol/errors";
import type { PaperArtifact, PaperJob, PaperProject, PaperSection, PaperWordExport } from "./paperTypes";
import {
  buildPaperProgress,
  canContinuePaper,
  chapterFingerprint,
  isPaperWorkActive,
  paperRequestContext,
  validatePaperWorkspace,
} from "./progressRules";
import { SHA_A, SHA_B, makeArtifact, makeExport, makeJob, makeProject, makeWorkspace } from "./testing/fixtures";

function caught(run: () => unknown): AgentProtocolError {
  try {
    run();
  } catch (error) {
    if (error instanceof AgentProtocolError) return error;
    throw error;
  }
  throw new Error("expected a protocol error");
}

interface Inputs {
  project?: PaperProject;
  job?: PaperJob | null;
  artifact?: PaperArtifact | null;
  exports?: PaperWordExport[];
  phase?: string | null;
}

function progress({ project = makeProject(), job = null, artifact = null, exports = [], phase = null }: Inputs) {
  return buildPaperProgress(project, job, artifact, exports, phase).stages.map((s) => `${s.id}:${s.status}:${s.text}`);
}

describe("validatePaperWorkspace", () => {
  const [first, second] = makeProject().sections as [PaperSection, PaperSection];
  it.each<[string, Inputs, string, string]>([
    [
      "blank project id",
      { project: makeProject({ project_id: "  " }) },
      "project.project_id",
      "Paper project id is missing",
    ],
    [
      "zero version",
      { project: makeProject({ state_version: 0 }) },
      "project.state_version",
      "project.state_version must be a positive integer",
    ],
    [
      "no sections",
      { project: makeProject({ sections: [] }) },
      "project.sections",
      "Paper project has no outline sections",
    ],
    [
      "duplicate keys",
      { project: makeProject({ sections: [first, { ...second, section_key: first.section_key }] }) },
      "project.sections",
      "Paper project contains duplicate section keys",
    ],
    [
      "package count",
      { project: makeProject({ research_package_count: 2 }) },
      "project.research_package_count",
      "Paper project research package count does not match its detail snapshot",
    ],
    [
      "blank artifact id",
      { artifact: makeArtifact({ artifact_id: "" }) },
      "latestArtifact.artifact_id",
      "Latest artifact id is missing",
    ],
    [
      "artifact version",
      { artifact: makeArtifact({ version_number: 1.5 }) },
      "latestArtifact.version_number",
      "latestArtifact.version_number must be a positive integer",
    ],
    [
      "upper-case digest",
      { artifact: makeArtifact({ artifact_sha256: SHA_A.toUpperCase() }) },
      "latestArtifact.artifact_sha256",
      "latestArtifact.artifact_sha256 must be a lowercase SHA-256 hex digest",
    ],
    [
      "export without version",
      { exports: [makeExport()] },
      "wordExports",
      "Word exports cannot exist without a latest artifact snapshot",
    ],
    [
      "export digest",
      { artifact: makeArtifact(), exports: [makeExport({ artifact_sha256: "abc" })] },
      "wordExports.artifact_sha256",
      "wordExports.artifact_sha256 must be a lowercase SHA-256 hex digest",
    ],
    [
      "negative completed",
      { job: makeJob({ completed_sections: -1 }) },
      "latestJob.completed_sections",
      "Completed section count is invalid",
    ],
    [
      "fractional total",
      { job: makeJob({ total_sections: 2.5 }) },
      "latestJob.total_sections",
      "Total section count is invalid",
    ],
    [
      "too many written",
      { job: makeJob({ completed_sections: 6 }) },
      "latestJob.completed_sections",
      "Completed sections exceed total sections",
    ],
    [
      "too many packages",
      { job: makeJob({ source_package_count: 2 }) },
      "latestJob.source_package_count",
      "Job uses more packages than the project snapshot",
    ],
    [
      "succeeded in another stage",
      { job: makeJob({ status: "succeeded", stage: "exporting_word", artifact_id: "a1" }) },
      "latestJob.status",
      "Paper job status and stage are inconsistent",
    ],
    [
      "unknown status",
      { job: makeJob({ status: "paused" }) },
      "latestJob.status",
      "Paper job status and stage are inconsistent",
    ],
    [
      "running but cancelled stage",
      { job: makeJob({ stage: "cancelled" }) },
      "latestJob.stage",
      "Active paper job has a terminal stage",
    ],
    [
      "succeeded without version",
      { job: makeJob({ status: "succeeded", stage: "succeeded" }) },
      "latestJob.artifact_id",
      "Succeeded paper job has no artifact snapshot",
    ],
    [
      "missing export",
      {
        artifact: makeArtifact(),
        job: makeJob({ status: "succeeded", stage: "succeeded", artifact_id: "a1", formal_word_export_id: "gone" }),
      },
      "latestJob.formal_word_export_id",
      "Paper job references a Word export missing from the response snapshot",
    ],
  ])("%s", (_name, inputs, path, message) => {
    const error = caught(() =>
      validatePaperWorkspace(
        inputs.project ?? makeProject(),
        inputs.job ?? null,
        inputs.artifact ?? null,
        inputs.exports ?? [],
      ),
    );
    expect(error.code).toBe("INVALID_PAPER_PROGRESS");
    expect([error.path, error.message]).toEqual([path, message]);
  });

  it("reports the whole job as the value of an inconsistent status", () => {
    const job = makeJob({ status: "failed", stage: "drafting_body" });
    expect(caught(() => validatePaperWorkspace(makeProject(), job, null, [])).value).toBe(job);
  });

  it("stops at the first failure in order", () => {
    const error = caught(() => validatePaperWorkspace(makeProject({ state_version: 0, sections: [] }), null, null, []));
    expect(error.path).toBe("project.state_version");
  });

  it("answers only the exports of the latest version", () => {
    const artifact = makeArtifact({ version_number: 2, artifact_sha256: SHA_B });
    const current = makeExport({ export_id: "e2", artifact_version: 2, artifact_sha256: SHA_B });
    const older = makeExport();
    expect(validatePaperWorkspace(makeProject(), null, artifact, [older, current])).toEqual([current]);
  });

  it("a chapter-writing job may succeed without a content version", () => {
    const job = makeJob({ status: "succeeded", stage: "succeeded", operation_type: "draft_sections" });
    expect(validatePaperWorkspace(makeProject(), job, null, [])).toEqual([]);
  });
});

describe("buildPaperProgress", () => {
  it.each<[string, Inputs, string[]]>([
    [
      "a fresh project",
      {},
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:正文完成后可导出 Word",
      ],
    ],
    [
      "writing chapter 3 of 5",
      { job: makeJob() },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:active:正在撰写 3/5 章",
        "proofreading:pending:等待校对",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "stopping in any stage",
      { job: makeJob({ status: "cancel_requested", stage: "organizing" }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:active:正在停止本次更新",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "verifying sources",
      { job: makeJob({ stage: "verifying_sources" }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:active:正在核验写作所需的文献来源",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "placing citations",
      {
        job: makeJob({
          stage: "verifying_citations",
          checkpoint: {
            reference_progress: {
              current_kind: "lookup",
              completed_steps: 1,
              failed_steps: [],
              placement: {
                completed_blocks: 3,
                total_blocks: 8,
                matched_citations: 5,
                failed_blocks: 1,
                stop_reason: "budget",
              },
            },
          },
        }),
      },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:completed:等待撰写",
        "proofreading:active:匹配正文引用 · 已核验 3/8 段，5 处支持关系已保存、待合并，1 段核验未完成；已达到本次处理预算，剩余段落尚未核验",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "looking up references",
      {
        job: makeJob({
          stage: "verifying_citations",
          checkpoint: {
            reference_progress: {
              current_kind: "reference_search",
              completed_steps: 4,
              failed_steps: ["x", "y"],
              placement: null,
            },
          },
        }),
      },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:completed:等待撰写",
        "proofreading:active:补查具体文献来源 · 已完成 4 步，2 步未完成，已保留原因",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "a queued job",
      { job: makeJob({ status: "pending", stage: "organizing" }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:pending:排队中，尚未开始",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:正文完成后可导出 Word",
      ],
    ],
    [
      "research being added",
      { phase: "research_pending", project: makeProject({ research_package_count: 0, research_packages: [] }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:active:正在补充研究材料",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:等待生成 Word",
      ],
    ],
    [
      "a failed job without any version",
      { job: makeJob({ status: "failed", stage: "failed" }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:failed:本次更新未完成",
        "proofreading:pending:等待校对",
        "export:pending:正文完成后可导出 Word",
      ],
    ],
    [
      "an export of an older version",
      { artifact: makeArtifact({ version_number: 2, artifact_sha256: SHA_B }), exports: [makeExport()] },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:completed:论文初稿已生成",
        "proofreading:completed:内容与引用已校对",
        "export:pending:可按需导出 Word",
      ],
    ],
    [
      "citations failed after the text was saved",
      {
        artifact: makeArtifact({ bibliography_status: "incomplete" }),
        job: makeJob({ status: "failed", stage: "failed", checkpoint: { failed_stage: "verifying_citations" } }),
      },
      [
        "outline:completed:5 个章节已确定",
        "materials:completed:1 份研究材料已整理",
        "drafting:completed:论文初稿已生成",
        "proofreading:failed:正文已保存，可在对话中继续处理引用",
        "export:pending:可按需导出 Word",
      ],
    ],
    [
      "a cancelled project without a job",
      { project: makeProject({ status: "cancelled", research_package_count: 0, research_packages: [] }) },
      [
        "outline:completed:5 个章节已确定",
        "materials:failed:项目已停止",
        "drafting:pending:等待撰写",
        "proofreading:pending:等待校对",
        "export:pending:正文完成后可导出 Word",
      ],
    ],
  ])("%s", (_name, inputs, expected) => {
    expect(progress(inputs)).toEqual(expected);
  });

  it("refuses drafting before any research material exists", () => {
    const project = makeProject({ research_package_count: 0, research_packages: [] });
    const error = caught(() => buildPaperProgress(project, makeJob({ source_package_count: 0 }), null, [], null));
    expect([error.path, error.message]).toEqual([
      "project.research_packages",
      "Paper drafting cannot start before research materials exist",
    ]);
  });

  it.each<[string, PaperJob, PaperArtifact | null, string[]]>([
    [
      "failed while writing",
      makeJob({
        operation_type: "draft_sections",
        status: "failed",
        stage: "failed",
        completed_sections: 2,
        total_sections: 4,
        checkpoint: { failed_stage: "drafting_body" },
      }),
      null,
      [
        "outline:completed:本轮选择 4 章",
        "materials:completed:已有研究材料已整理",
        "sources:completed:已有来源已登记，不新增核验",
        "drafting:failed:已保存 2/4 章，其余章节未完成",
        "export:pending:确认章节后点击生成论文，统一编排引用并导出",
      ],
    ],
    [
      "queued",
      makeJob({
        operation_type: "draft_sections",
        status: "pending",
        stage: "organizing",
        completed_sections: 0,
        total_sections: 2,
        checkpoint: {},
      }),
      null,
      [
        "outline:completed:本轮选择 2 章",
        "materials:pending:排队中，尚未开始",
        "sources:pending:等待登记已有来源",
        "drafting:pending:已保存 0/2 章",
        "export:pending:确认章节后点击生成论文，统一编排引用并导出",
      ],
    ],
    [
      "registering sources",
      makeJob({
        operation_type: "draft_sections",
        stage: "verifying_sources",
        completed_sections: 0,
        total_sections: 2,
        checkpoint: { materials_prepared: true, reference_progress: { completed_steps: 1, failed_steps: ["x"] } },
      }),
      null,
      [
        "outline:completed:本轮选择 2 章",
        "materials:completed:已有研究材料已整理",
        "sources:active:整理完成后自动开始章节写作；部分文献处理未完成，已保留原因",
        "drafting:pending:已保存 0/2 章",
        "export:pending:确认章节后点击生成论文，统一编排引用并导出",
      ],
    ],
    [
      // "…08Z" is earlier than "…08.500Z" although it sorts after it as text.
      "a version assembled half a second after the job",
      makeJob({
        operation_type: "draft_sections",
        status: "succeeded",
        stage: "succeeded",
        completed_sections: 2,
        total_sections: 2,
        completed_at: "2026-01-01T00:00:08Z",
      }),
      makeArtifact({ created_at: "2026-01-01T00:00:08.500Z" }),
      [
        "outline:completed:本轮选择 2 章",
        "materials:completed:已有研究材料已整理",
        "sources:completed:已有来源已登记，不新增核验",
        "drafting:completed:已保存 2/2 章",
        "export:completed:论文版本已保存，可按原模板导出",
      ],
    ],
    [
      "a version from before the job",
      makeJob({
        operation_type: "draft_sections",
        status: "succeeded",
        stage: "succeeded",
        completed_sections: 2,
        total_sections: 2,
        completed_at: "2026-01-01T08:00:00+08:00",
      }),
      makeArtifact({ created_at: "2026-01-01T00:00:00.000Z" }),
      [
        "outline:completed:本轮选择 2 章",
        "materials:completed:已有研究材料已整理",
        "sources:completed:已有来源已登记，不新增核验",
        "drafting:completed:已保存 2/2 章",
        "export:completed:论文版本已保存，可按原模板导出",
      ],
    ],
  ])("chapter writing: %s", (_name, job, artifact, expected) => {
    expect(progress({ job, artifact })).toEqual(expected);
  });
});

describe("work and continuation", () => {
  it.each<[string, Parameters<typeof makeWorkspace>[0], boolean]>([
    ["nothing running", {}, false],
    ["autopilot", { project: makeProject({ autopilot_pending: true }) }, true],
    ["hand-over pending", { chapter_handoff_pending: true }, true],
    [
      "hand-over failed",
      { chapter_handoff_pending: true, chapter_handoff_error: { message: "x", request_id: 1 } },
      false,
    ],
    ["organising", { organization_job_active: true }, true],
    ["job stopping", { latest_auto_draft_job: makeJob({ status: "cancel_requested" }) }, true],
    ["job done", { latest_auto_draft_job: makeJob({ status: "failed", stage: "failed" }) }, false],
    ["command accepted", { active_paper_command_phase: "queued" }, true],
    ["other phase", { active_paper_command_phase: "idle" }, false],
  ])("%s", (_name, overrides, active) => {
    expect(isPaperWorkActive(makeWorkspace(overrides))).toBe(active);
  });

  it("continues only a stopped paper with a continuation", () => {
    const continuation = { failed_job_id: "j1", expected_job_version: 2 };
    expect(canContinuePaper(null)).toBe(false);
    expect(canContinuePaper(makeWorkspace({ continuation }))).toBe(true);
    expect(canContinuePaper(makeWorkspace({ continuation, organization_job_active: true }))).toBe(false);
    expect(canContinuePaper(makeWorkspace({ continuation, project: null }))).toBe(false);
  });
});

describe("chapterFingerprint", () => {
  const a = { section_key: "a", content_markdown: "x", version_number: 1, citations: [] };
  const b = { section_key: "b", content_markdown: "y", version_number: 2 };
  it("ignores the order of chapters and of members, but no value", () => {
    const reordered = { citations: [], version_number: 1, content_markdown: "x", section_key: "a" };
    const fingerprint = chapterFingerprint(makeWorkspace({ chapter_contents: [a, b] }));
    expect(chapterFingerprint(makeWorkspace({ chapter_contents: [b, reordered] }))).toBe(fingerprint);
    expect(chapterFingerprint(makeWorkspace({ chapter_contents: [a, { ...b, version_number: 3 }] }))).not.toBe(
      fingerprint,
    );
    expect(chapterFingerprint(makeWorkspace({ chapter_contents: undefined }))).toBe(
      chapterFingerprint(makeWorkspace()),
    );
  });
});

describe("paperRequestContext", () => {
  it("carries the versions the request expects", () => {
    expect(paperRequestContext(makeProject(), null)).toEqual({
      project_id: "p1",
      expected_project_version: 3,
      expected_artifact_id: null,
      expected_artifact_version: null,
      expected_artifact_sha256: null,
    });
    expect(paperRequestContext(makeProject(), makeArtifact())).toMatchObject({
      expected_artifact_id: "a1",
      expected_artifact_version: 1,
    });
  });

  it("refuses a content version without id", () => {
    const error = caught(() => paperRequestContext(makeProject(), makeArtifact({ artifact_id: " " })));
    expect([error.path, error.message]).toEqual(["latestArtifact.artifact_id", "Content version id is missing"]);
  });
});
