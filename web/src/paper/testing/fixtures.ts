import type { PaperArtifact, PaperJob, PaperProject, PaperWordExport, PaperWorkspace } from "../paperTypes";

export const SHA_A = "a".repeat(64);
export const SHA_B = "b".repeat(64);

export function makeProject(overrides: Partial<PaperProject> = {}): PaperProject {
  return {
    project_id: "p1",
    state_version: 3,
    status: "active",
    current_phase: "drafting",
    autopilot_pending: false,
    topic: "肠道菌群与抑郁",
    template_name: "临床研究论著",
    template_snapshot_hash: "tpl-hash",
    created_at: "2026-01-01T00:00:00.000Z",
    sections: ["intro", "methods", "results", "discussion", "conclusion"].map((key, index) => ({
      section_key: key,
      title: `第${index + 1}章`,
      order_index: index,
      constraints: { section_role: "research", requires_user_material: false },
    })),
    research_package_count: 1,
    research_packages: [{ source_task_id: "t1", narrative: { classification: "research" }, attachments: [] }],
    ...overrides,
  };
}

export function makeJob(overrides: Partial<PaperJob> = {}): PaperJob {
  return {
    job_id: "j1",
    status: "running",
    stage: "drafting_body",
    operation_type: "initial_generation",
    state_version: 1,
    completed_sections: 2,
    total_sections: 5,
    source_package_count: 1,
    current_section_key: "results",
    artifact_id: null,
    draft_word_export_id: null,
    formal_word_export_id: null,
    pending_update: false,
    delivery_status: null,
    last_error_message: null,
    created_at: "2026-01-01T00:01:00.000Z",
    started_at: "2026-01-01T00:01:01.000Z",
    completed_at: null,
    checkpoint: { failed_stage: null, materials_prepared: true, chapter_sources_prepared: false, reference_progress: null },
    ...overrides,
  };
}

export function makeArtifact(overrides: Partial<PaperArtifact> = {}): PaperArtifact {
  return {
    artifact_id: "a1",
    version_number: 1,
    artifact_sha256: SHA_A,
    created_at: "2026-01-01T00:10:00.000Z",
    bibliography_status: "complete",
    ...overrides,
  };
}

export function makeExport(overrides: Partial<PaperWordExport> = {}): PaperWordExport {
  return {
    export_id: "e1",
    artifact_id: "a1",
    artifact_version: 1,
    artifact_sha256: SHA_A,
    export_mode: "formal",
    created_at: "2026-01-01T00:11:00.000Z",
    ...overrides,
  };
}

export function makeWorkspace(overrides: Partial<PaperWorkspace> = {}): PaperWorkspace {
  return {
    project: makeProject(),
    latest_auto_draft_job: null,
    latest_artifact: null,
    word_exports: [],
    active_paper_command_phase: null,
    chapter_contents: [],
    chapter_handoff_pending: false,
    chapter_handoff_error: null,
    organization_job_active: false,
    continuation: null,
    current_document: null,
    ...overrides,
  };
}
