import { compareInstants } from "../lib/instants";
import { AgentProtocolError } from "../runs/protocol/errors";
import type {
  PaperArtifact,
  PaperJob,
  PaperProgress,
  PaperProject,
  PaperRequestContext,
  PaperStage,
  PaperWordExport,
  PaperWorkspace,
} from "./paperTypes";

const ACTIVE_JOB_STATUSES = new Set(["pending", "running", "cancel_requested"]);
const TERMINAL_JOB_STATUSES = new Set(["succeeded", "failed", "cancelled"]);
export const ACTIVE_COMMAND_PHASES = new Set(["queued", "research_pending", "mutation_pending", "mutation_running"]);

export function isActiveJobStatus(status: unknown): boolean {
  return typeof status === "string" && ACTIVE_JOB_STATUSES.has(status);
}

function fail(path: string, value: unknown, message: string): never {
  throw new AgentProtocolError("INVALID_PAPER_PROGRESS", message, path, value);
}

const isPositiveInteger = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 1;
const isCount = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0;
const isSha256 = (value: unknown): boolean => typeof value === "string" && /^[0-9a-f]{64}$/.test(value);
const isBlank = (value: unknown): boolean => typeof value !== "string" || value.trim() === "";

function checkProjectIdentity(project: PaperProject): void {
  if (isBlank(project.project_id)) fail("project.project_id", project.project_id, "Paper project id is missing");
  if (!isPositiveInteger(project.state_version)) {
    fail("project.state_version", project.state_version, "project.state_version must be a positive integer");
  }
}

function checkArtifactNumbers(artifact: PaperArtifact): void {
  if (!isPositiveInteger(artifact.version_number)) {
    fail(
      "latestArtifact.version_number",
      artifact.version_number,
      "latestArtifact.version_number must be a positive integer",
    );
  }
  if (!isSha256(artifact.artifact_sha256)) {
    fail(
      "latestArtifact.artifact_sha256",
      artifact.artifact_sha256,
      "latestArtifact.artifact_sha256 must be a lowercase SHA-256 hex digest",
    );
  }
}

/** Checks the workspace's records against each other; answers the Word exports of the latest content version. */
export function validatePaperWorkspace(
  project: PaperProject,
  latestJob: PaperJob | null,
  latestArtifact: PaperArtifact | null,
  wordExports: readonly PaperWordExport[],
): PaperWordExport[] {
  checkProjectIdentity(project);
  const sections = Array.isArray(project.sections) ? project.sections : [];
  if (sections.length === 0) fail("project.sections", project.sections, "Paper project has no outline sections");
  const keys = new Set(sections.map((section) => section.section_key));
  if (keys.size !== sections.length)
    fail("project.sections", project.sections, "Paper project contains duplicate section keys");
  const packages = Array.isArray(project.research_packages) ? project.research_packages.length : NaN;
  if (project.research_package_count !== packages) {
    fail(
      "project.research_package_count",
      project.research_package_count,
      "Paper project research package count does not match its detail snapshot",
    );
  }
  if (latestArtifact) {
    if (isBlank(latestArtifact.artifact_id))
      fail("latestArtifact.artifact_id", latestArtifact.artifact_id, "Latest artifact id is missing");
    checkArtifactNumbers(latestArtifact);
  } else if (wordExports.length > 0) {
    fail("wordExports", wordExports, "Word exports cannot exist without a latest artifact snapshot");
  }
  for (const item of wordExports) {
    if (!isSha256(item.artifact_sha256)) {
      fail(
        "wordExports.artifact_sha256",
        item.artifact_sha256,
        "wordExports.artifact_sha256 must be a lowercase SHA-256 hex digest",
      );
    }
  }
  if (latestJob) checkJob(project, latestJob, latestArtifact, wordExports);
  if (!latestArtifact) return [];
  return wordExports.filter(
    (item) =>
      item.artifact_id === latestArtifact.artifact_id &&
      item.artifact_version === latestArtifact.version_number &&
      item.artifact_sha256 === latestArtifact.artifact_sha256,
  );
}

function checkJob(
  project: PaperProject,
  job: PaperJob,
  artifact: PaperArtifact | null,
  exports: readonly PaperWordExport[],
): void {
  if (!isCount(job.completed_sections))
    fail("latestJob.completed_sections", job.completed_sections, "Completed section count is invalid");
  if (!isCount(job.total_sections))
    fail("latestJob.total_sections", job.total_sections, "Total section count is invalid");
  if (job.completed_sections > job.total_sections) {
    fail("latestJob.completed_sections", job.completed_sections, "Completed sections exceed total sections");
  }
  if (job.source_package_count > project.research_package_count) {
    fail(
      "latestJob.source_package_count",
      job.source_package_count,
      "Job uses more packages than the project snapshot",
    );
  }
  const terminal = TERMINAL_JOB_STATUSES.has(job.status);
  if ((terminal && job.stage !== job.status) || (!terminal && !ACTIVE_JOB_STATUSES.has(job.status))) {
    fail("latestJob.status", job, "Paper job status and stage are inconsistent");
  }
  if (!terminal && TERMINAL_JOB_STATUSES.has(job.stage))
    fail("latestJob.stage", job.stage, "Active paper job has a terminal stage");
  if (job.status === "succeeded" && job.operation_type !== "draft_sections" && isBlank(job.artifact_id)) {
    fail("latestJob.artifact_id", job.artifact_id, "Succeeded paper job has no artifact snapshot");
  }
  if (job.status === "succeeded" && artifact && job.artifact_id === artifact.artifact_id) {
    for (const field of ["draft_word_export_id", "formal_word_export_id"] as const) {
      const id = job[field];
      if (id !== null && id !== undefined && !exports.some((item) => item.export_id === id)) {
        fail(`latestJob.${field}`, id, "Paper job references a Word export missing from the response snapshot");
      }
    }
  }
}

function basePaperStages(
  project: PaperProject,
  artifact: PaperArtifact | null,
  hasLatestExport: boolean,
): PaperStage[] {
  const n = project.sections.length;
  const r = project.research_package_count;
  const awaitingOutline = project.current_phase === "awaiting_outline";
  return [
    {
      id: "outline",
      label: "提纲",
      status: awaitingOutline ? "pending" : "completed",
      text: awaitingOutline ? `${n} 个章节待确认` : `${n} 个章节已确定`,
    },
    r > 0
      ? { id: "materials", label: "材料", status: "completed", text: `${r} 份研究材料已整理` }
      : { id: "materials", label: "材料", status: "pending", text: "等待研究材料" },
    artifact
      ? { id: "drafting", label: "逐章写作", status: "completed", text: "论文初稿已生成" }
      : { id: "drafting", label: "逐章写作", status: "pending", text: "等待撰写" },
    !artifact
      ? { id: "proofreading", label: "校对", status: "pending", text: "等待校对" }
      : artifact.bibliography_status === "complete"
        ? { id: "proofreading", label: "校对", status: "completed", text: "内容与引用已校对" }
        : { id: "proofreading", label: "校对", status: "pending", text: "内容已校对，引用待核验" },
    hasLatestExport
      ? { id: "export", label: "导出", status: "completed", text: "Word 已生成" }
      : {
          id: "export",
          label: "导出",
          status: "pending",
          text: artifact ? "可按需导出 Word" : "正文完成后可导出 Word",
        },
  ];
}

const STAGE_STEPS: Record<string, number> = {
  preparing_research: 1,
  organizing: 1,
  verifying_sources: 1,
  drafting_body: 2,
  drafting_summary: 2,
  verifying_citations: 3,
  assembling_preview: 3,
  exporting_word: 4,
};

/** The step a job stage belongs to; undefined for a stage the rules do not know. */
function stageStepIndex(stage: string): number | undefined {
  if (TERMINAL_JOB_STATUSES.has(stage)) fail("latestJob.stage", stage, "Terminal paper stage cannot be active");
  return Object.hasOwn(STAGE_STEPS, stage) ? STAGE_STEPS[stage] : undefined;
}

const REFERENCE_KIND_LABELS: Record<string, string> = {
  reference_search: "补查具体文献来源",
  reference_decision: "核对文献线索",
  reference_extraction: "提取材料中的文献",
  lookup: "核验文献来源",
};

function activeStepText(k: number, job: PaperJob | null): string {
  if (job?.status === "cancel_requested") return "正在停止本次更新";
  if (job?.stage === "verifying_sources") return "正在核验写作所需的文献来源";
  const progress = job?.checkpoint?.reference_progress;
  if (k === 3 && progress) {
    const placement = progress.placement;
    if (placement) {
      let text = `匹配正文引用 · 已核验 ${placement.completed_blocks}/${placement.total_blocks} 段，${placement.matched_citations} 处支持关系已保存、待合并`;
      if (placement.failed_blocks !== 0) text += `，${placement.failed_blocks} 段核验未完成`;
      if (placement.stop_reason) text += "；已达到本次处理预算，剩余段落尚未核验";
      return text;
    }
    const kind = progress.current_kind ?? "";
    const label = Object.hasOwn(REFERENCE_KIND_LABELS, kind) ? REFERENCE_KIND_LABELS[kind] : "匹配正文引用";
    let text = `${label} · 已完成 ${progress.completed_steps} 步`;
    const failed = progress.failed_steps ?? [];
    if (failed.length > 0) text += `，${failed.length} 步未完成，已保留原因`;
    return text;
  }
  switch (k) {
    case 1:
      return "正在整理研究材料";
    case 2: {
      const total = job?.total_sections ?? 0;
      if (job?.stage === "drafting_body" && total > 0)
        return `正在撰写 ${Math.min(job.completed_sections + 1, total)}/${total} 章`;
      return "正在撰写论文";
    }
    case 3:
      return "正在校对内容与引用";
    default:
      return "正在生成 Word";
  }
}

const WAITING_TEXTS: Record<string, string> = {
  drafting: "等待撰写",
  proofreading: "等待校对",
  export: "等待生成 Word",
};

function markActiveStep(stages: PaperStage[], k: number, job: PaperJob | null): PaperStage[] {
  const materials = stages[1];
  if (k >= 2 && materials?.status !== "completed") {
    fail("project.research_packages", materials, "Paper drafting cannot start before research materials exist");
  }
  return stages.map((stage, index) => {
    if (index < k) return { ...stage, status: "completed" };
    if (index === k) return { ...stage, status: "active", text: activeStepText(k, job) };
    return { ...stage, status: "pending", text: WAITING_TEXTS[stage.id] ?? stage.text };
  });
}

function withText(stages: PaperStage[], index: number, text: string): PaperStage[] {
  return stages.map((stage, i) => (i === index ? { ...stage, text } : stage));
}

function chapterWritingStages(job: PaperJob, artifact: PaperArtifact | null): PaperStage[] {
  const checkpoint = job.checkpoint ?? {};
  const stopped = job.status === "failed" || job.status === "cancelled";
  const s = stopped ? checkpoint.failed_stage : job.stage;
  const writing = s === "drafting_body" || s === "drafting_summary";
  const materialsReady = !writing && checkpoint.materials_prepared === true;
  const succeeded = job.status === "succeeded";
  const anyWritten = job.completed_sections > 0;
  const materialsDone = materialsReady || writing || succeeded || anyWritten;
  const sourcesDone = checkpoint.chapter_sources_prepared === true || writing || succeeded || anyWritten;
  const saved =
    artifact !== null &&
    !isBlank(job.completed_at) &&
    compareInstants(artifact.created_at, job.completed_at as string) >= 0;
  const failedSteps = checkpoint.reference_progress?.failed_steps ?? [];

  const materials: PaperStage = materialsDone
    ? { id: "materials", label: "研究材料", status: "completed", text: "已有研究材料已整理" }
    : stopped
      ? { id: "materials", label: "研究材料", status: "failed", text: "材料整理未完成，已有研究保留" }
      : job.status === "pending"
        ? { id: "materials", label: "研究材料", status: "pending", text: "排队中，尚未开始" }
        : { id: "materials", label: "研究材料", status: "active", text: "正在整理已有研究材料" };
  let sources: PaperStage;
  if (sourcesDone)
    sources = { id: "sources", label: "引用整理", status: "completed", text: "已有来源已登记，不新增核验" };
  else if (materialsReady && stopped)
    sources = { id: "sources", label: "引用整理", status: "failed", text: "已有来源登记失败，研究材料已保留" };
  else if (materialsReady) {
    const text =
      job.status === "cancel_requested"
        ? "正在停止本次更新"
        : `整理完成后自动开始章节写作${failedSteps.length > 0 ? "；部分文献处理未完成，已保留原因" : ""}`;
    sources = { id: "sources", label: "引用整理", status: "active", text };
  } else sources = { id: "sources", label: "引用整理", status: "pending", text: "等待登记已有来源" };
  const allWritten = job.completed_sections >= job.total_sections;
  const draftingStatus =
    succeeded && allWritten ? "completed" : writing && stopped ? "failed" : writing ? "active" : "pending";
  return [
    { id: "outline", label: "章节范围", status: "completed", text: `本轮选择 ${job.total_sections} 章` },
    materials,
    sources,
    {
      id: "drafting",
      label: "章节写作",
      status: draftingStatus,
      text: `已保存 ${job.completed_sections}/${job.total_sections} 章${stopped ? "，其余章节未完成" : ""}`,
    },
    saved
      ? { id: "export", label: "生成论文", status: "completed", text: "论文版本已保存，可按原模板导出" }
      : { id: "export", label: "生成论文", status: "pending", text: "确认章节后点击生成论文，统一编排引用并导出" },
  ];
}

/** The five steps the paper views show for a workspace. */
export function buildPaperProgress(
  project: PaperProject,
  latestJob: PaperJob | null,
  latestArtifact: PaperArtifact | null,
  wordExports: readonly PaperWordExport[],
  activeCommandPhase: string | null,
): PaperProgress {
  const latestExports = validatePaperWorkspace(project, latestJob, latestArtifact, wordExports);
  const job = latestJob;
  if (job?.operation_type === "draft_sections") return { stages: chapterWritingStages(job, latestArtifact) };

  let stages = basePaperStages(project, latestArtifact, latestExports.length > 0);
  const r = project.research_package_count;
  if (activeCommandPhase === "research_pending") {
    stages = withText(markActiveStep(stages, 1, null), 1, "正在补充研究材料");
  } else if (
    (activeCommandPhase === "mutation_pending" || activeCommandPhase === "mutation_running") &&
    (!job || !isActiveJobStatus(job.status))
  ) {
    stages = withText(markActiveStep(stages, 2, null), 2, "正在准备更新论文");
  } else if (job?.status === "pending") {
    const k = stageStepIndex(job.stage);
    if (k !== undefined)
      stages = stages.map((stage, i) => (i === k ? { ...stage, status: "pending", text: "排队中，尚未开始" } : stage));
  } else if (job?.status === "running" || job?.status === "cancel_requested") {
    // A stage the rules do not know marks no step; the steps keep what the records say.
    const k = stageStepIndex(job.stage);
    if (k !== undefined) stages = markActiveStep(stages, k, job);
  } else if (job?.status === "succeeded" && job.pending_update === true) {
    stages = withText(markActiveStep(stages, 2, null), 2, "正在根据新材料更新正文");
  } else if (!job && project.autopilot_pending === true) {
    stages = markActiveStep(stages, r > 0 ? 2 : 1, null);
  } else if (job && (job.status === "failed" || job.status === "cancelled")) {
    if (latestArtifact && job.checkpoint?.failed_stage === "verifying_citations") {
      stages = stages.map((stage) =>
        stage.id === "proofreading"
          ? { ...stage, status: "failed", text: "正文已保存，可在对话中继续处理引用" }
          : stage,
      );
    } else if (!latestArtifact) {
      let index = stages.findIndex((stage) => stage.status !== "completed");
      if (index < 0) index = 2;
      const text = job.status === "cancelled" ? "本次更新已停止" : "本次更新未完成";
      stages = stages.map((stage, i) =>
        i === index ? { ...stage, status: "failed", text } : i > index ? { ...stage, status: "pending" } : stage,
      );
    }
  } else if (!job && (project.status === "failed" || project.status === "cancelled")) {
    const index = stages.findIndex((stage) => stage.status !== "completed");
    const text = project.status === "cancelled" ? "项目已停止" : "项目未完成";
    if (index >= 0) stages = stages.map((stage, i) => (i === index ? { ...stage, status: "failed", text } : stage));
  }
  return { stages };
}

/** The service is working on the paper: polling runs and new work waits. */
export function isPaperWorkActive(workspace: PaperWorkspace | null): boolean {
  if (!workspace) return false;
  return (
    workspace.project?.autopilot_pending === true ||
    (workspace.chapter_handoff_pending === true && !workspace.chapter_handoff_error) ||
    workspace.organization_job_active === true ||
    isActiveJobStatus(workspace.latest_auto_draft_job?.status) ||
    (workspace.active_paper_command_phase !== null &&
      workspace.active_paper_command_phase !== undefined &&
      ACTIVE_COMMAND_PHASES.has(workspace.active_paper_command_phase))
  );
}

export function canContinuePaper(workspace: PaperWorkspace | null): boolean {
  return workspace !== null && workspace.project !== null && !!workspace.continuation && !isPaperWorkActive(workspace);
}

function sortedJson(value: unknown): string {
  return JSON.stringify(value, (_key, item: unknown) => {
    if (item === null || typeof item !== "object" || Array.isArray(item)) return item;
    const record = item as Record<string, unknown>;
    return Object.fromEntries(
      Object.keys(record)
        .sort()
        .map((key) => [key, record[key]]),
    );
  });
}

/** Equal for two workspaces exactly when their saved chapters carry the same values. */
export function chapterFingerprint(workspace: PaperWorkspace): string {
  const contents = [...(workspace.chapter_contents ?? [])].sort((a, b) =>
    a.section_key < b.section_key ? -1 : a.section_key > b.section_key ? 1 : 0,
  );
  return sortedJson(contents);
}

export function paperRequestContext(project: PaperProject, latestArtifact: PaperArtifact | null): PaperRequestContext {
  checkProjectIdentity(project);
  if (latestArtifact) {
    if (isBlank(latestArtifact.artifact_id))
      fail("latestArtifact.artifact_id", latestArtifact.artifact_id, "Content version id is missing");
    checkArtifactNumbers(latestArtifact);
  }
  return {
    project_id: project.project_id,
    expected_project_version: project.state_version,
    expected_artifact_id: latestArtifact?.artifact_id ?? null,
    expected_artifact_version: latestArtifact?.version_number ?? null,
    expected_artifact_sha256: latestArtifact?.artifact_sha256 ?? null,
  };
}
