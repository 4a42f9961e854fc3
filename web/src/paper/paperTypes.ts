// The service's paper records as the store keeps them. They arrive unchecked; the progress rules check
// what they rely on and the reader checks a content version before showing it.

export type PaperJobStatus = "pending" | "running" | "cancel_requested" | "succeeded" | "failed" | "cancelled";

export type SectionRole = "research" | "personal" | "template_text" | "system" | null;

export interface PaperSection {
  section_key: string;
  title: string;
  order_index: number;
  constraints?: { section_role?: SectionRole | string | null; requires_user_material?: boolean } | null;
}

export interface ResearchPackage {
  source_task_id?: string | null;
  narrative?: { classification?: string | null } | null;
  attachments?: unknown[] | null;
}

export interface PaperProject {
  project_id: string;
  state_version: number;
  status: string;
  current_phase: string;
  autopilot_pending: boolean;
  topic: string;
  template_name: string;
  template_snapshot_hash: string;
  created_at: string;
  sections: PaperSection[];
  research_package_count: number;
  research_packages: ResearchPackage[];
}

export interface ReferencePlacement {
  completed_blocks: number;
  total_blocks: number;
  matched_citations: number;
  failed_blocks: number;
  stop_reason?: string | null;
}

export interface ReferenceProgress {
  current_kind?: string | null;
  completed_steps: number;
  failed_steps?: unknown[] | null;
  placement?: ReferencePlacement | null;
}

export interface PaperJobCheckpoint {
  failed_stage?: string | null;
  materials_prepared?: boolean;
  chapter_sources_prepared?: boolean;
  reference_progress?: ReferenceProgress | null;
  unwritten_chapters?: Record<string, { reason?: unknown } | unknown> | null;
  completion_message_id?: number | null;
}

export interface PaperJob {
  job_id: string;
  status: PaperJobStatus | string;
  stage: string;
  operation_type: string;
  state_version: number;
  completed_sections: number;
  total_sections: number;
  source_package_count: number;
  current_section_key?: string | null;
  artifact_id?: string | null;
  draft_word_export_id?: string | null;
  formal_word_export_id?: string | null;
  pending_update?: boolean;
  delivery_status?: string | null;
  last_error_message?: string | null;
  created_at?: string | null;
  started_at?: string | null;
  completed_at?: string | null;
  checkpoint?: PaperJobCheckpoint | null;
}

export interface PaperArtifact {
  artifact_id: string;
  version_number: number;
  artifact_sha256: string;
  created_at: string;
  bibliography_status?: string;
  /** Content fields the reader checks itself. */
  artifact?: unknown;
  reference_presentations?: unknown;
  reference_report_status?: string | null;
}

export interface PaperWordExport {
  export_id: string;
  artifact_id: string;
  artifact_version: number;
  artifact_sha256: string;
  export_mode: "formal" | "draft" | string;
  created_at: string;
}

export interface ChapterCitation {
  citation_id: string;
  bibliographic?: { title?: string | null } | null;
  identifier_type?: string | null;
  identifier_value?: string | null;
  metadata_verified?: boolean;
}

export interface ChapterContent {
  section_key: string;
  content_markdown: string;
  version_number: number;
  citations?: ChapterCitation[] | null;
}

export interface PaperWorkspace {
  project: PaperProject | null;
  latest_auto_draft_job: PaperJob | null;
  latest_artifact: PaperArtifact | null;
  word_exports: PaperWordExport[];
  active_paper_command_phase: string | null;
  chapter_contents?: ChapterContent[] | null;
  chapter_handoff_pending?: boolean;
  chapter_handoff_error?: { message: string; request_id: string | number } | null;
  organization_job_active?: boolean;
  continuation?: { failed_job_id: string; expected_job_version: number } | null;
  current_document?: { document_id: string } | null;
}

export interface PaperTemplate {
  template_id: number;
  name: string;
  paper_type: string;
  degree: string;
  sections: { id: string; title: string; required: boolean }[];
}

export interface PaperOptions {
  templates: PaperTemplate[];
}

export interface ResearchInput {
  task_id: string | number;
  [key: string]: unknown;
}

export type PaperStageStatus = "pending" | "active" | "completed" | "failed";

export interface PaperStage {
  id: string;
  label: string;
  status: PaperStageStatus;
  text: string;
}

export interface PaperProgress {
  stages: PaperStage[];
}

/** What the chat workspace attaches to a clarification request in a conversation with a paper. */
export interface PaperRequestContext {
  project_id: string;
  expected_project_version: number;
  expected_artifact_id: string | null;
  expected_artifact_version: number | null;
  expected_artifact_sha256: string | null;
}
