import { createHash } from "node:crypto";
import { isoNow, opaqueId } from "../clock.js";
import { HttpError } from "../http/errors.js";
import type { Json } from "../state/types.js";
import { assembleArtifact, chapterContent, wordDocument, type Section } from "./content.js";

export const WORD_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
const ACTIVE = new Set(["pending", "running", "cancel_requested"]);

/** What a paper job may spend: each saved chapter costs points. */
export interface PaperBilling {
  balance(): number;
  charge(amount: number, note: string): void;
}

export const CHAPTER_PRICE = 1;

export interface PaperScript {
  stepDelayMs: number | null;
  /** The next job fails when it reaches this stage. */
  failAtStage: string | null;
  /** Chapters the next job leaves blank, with the reason it records for each. */
  unwrittenChapters?: Record<string, string>;
  /** The next job reports how far the citation check got while verifying citations. */
  referenceProgress?: boolean;
  /** Versions assembled from now on have an incomplete bibliography and no reference report. */
  incompleteBibliography?: boolean;
  /** The new paper's writing waits for a hand-over from research, which goes on or fails. */
  handoff?: "pending" | "failed";
  /** The new paper's command is accepted and queued for a step before its job appears. */
  commandPhase?: boolean;
  /** A job stopped while organising materials keeps organising for two more steps. */
  organizationTail?: boolean;
  /** The next job, on success, posts a closing reply into the conversation and names it in its checkpoint. */
  completionMessage?: boolean;
}

/** Writes into the paper's conversation: answers the new message's id. */
export interface PaperConversation {
  postReply(content: string): number;
}

export const COMPLETION_TEXT = "论文已生成，可在右侧查看章节与内容，或打开论文阅读与导出。";

export const HANDOFF_FAILED_TEXT = "章节写作交接失败：执行端暂时不可用，研究结果已保存。";
const BLANK_REASONS: Record<string, string> = {
  personal: "未提供本人发表成果，本章保持空白。",
  material: "缺少本人病例资料，文献研究不会代写本章。",
};
const ORGANISING = new Set(["preparing_research", "organizing", "verifying_sources"]);

/** The workspace of a conversation without a paper; a paper's own workspace has the same members. */
export function emptyWorkspace(): Json {
  return {
    project: null,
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
  };
}

type Step = { stage: string; section?: Section };
export type JobKind = "initial_generation" | "draft_sections" | "process_references";

/**
 * One conversation's paper: the project, its jobs, content versions and Word files. Jobs advance
 * one stage per tick, so the page's polling sees them move.
 */
export class PaperSpace {
  readonly jobs: Json[] = [];
  readonly artifacts: Json[] = [];
  readonly wordExports: Json[] = [];
  readonly files = new Map<string, Uint8Array>();
  chapters: Json[] = [];
  continuation: Json | null = null;
  currentDocument: string | null = null;
  readonly idempotent = new Map<string, Json>();
  private timer: NodeJS.Timeout | null = null;
  private steps: Step[] = [];
  private failAt: string | null = null;
  private script: PaperScript | null = null;
  private disposed = false;
  private asideTimer: NodeJS.Timeout | null = null;
  private pendingStart: (() => void) | null = null;
  commandPhase: string | null = null;
  handoffPending = false;
  handoffError: Json | null = null;
  organizing = false;
  incompleteBibliography = false;

  constructor(
    readonly conversationId: number,
    readonly userId: number,
    readonly project: Json,
    private readonly stepDelayMs: () => number,
    private readonly billing: PaperBilling,
    private readonly conversation: PaperConversation | null = null,
  ) {}

  get projectId(): string {
    return this.project.project_id as string;
  }

  get sections(): Section[] {
    return this.project.sections as Section[];
  }

  latestJob(): Json | null {
    return this.jobs[this.jobs.length - 1] ?? null;
  }

  latestArtifact(): Json | null {
    return this.artifacts[this.artifacts.length - 1] ?? null;
  }

  isWorking(): boolean {
    const job = this.latestJob();
    return job !== null && ACTIVE.has(job.status as string);
  }

  workspace(): Json {
    return structuredClone({
      ...emptyWorkspace(),
      project: this.project,
      latest_auto_draft_job: this.latestJob(),
      latest_artifact: this.latestArtifact(),
      word_exports: this.wordExports,
      chapter_contents: this.chapters,
      continuation: this.continuation,
      current_document: this.currentDocument ? { document_id: this.currentDocument } : null,
      active_paper_command_phase: this.commandPhase,
      chapter_handoff_pending: this.handoffPending,
      chapter_handoff_error: this.handoffError,
      organization_job_active: this.organizing,
    });
  }

  /** Research finished in the paper's conversation becomes one of its research packages. */
  addResearch(taskId: string): void {
    const packages = this.project.research_packages as Json[];
    if (packages.some((p) => p.source_task_id === taskId)) return;
    packages.push({ source_task_id: taskId, narrative: { classification: "agent_verified" }, attachments: [] });
    this.project.research_package_count = packages.length;
    this.touchProject();
  }

  checkProjectVersion(expected: unknown): void {
    if (expected !== this.project.state_version) throw new HttpError(409, "论文已更新，请刷新后重试。");
  }

  private touchProject(): void {
    this.project.state_version = (this.project.state_version as number) + 1;
    this.project.updated_at = isoNow();
  }

  /** The chapters each job was asked to write, by job id. */
  readonly jobSections = new Map<string, string[]>();

  /** Starts a writing job: the whole paper, or the chosen chapters. */
  startJob(kind: JobKind, sectionKeys: string[], script: PaperScript | null, resumeFrom?: string): Json {
    if (this.isWorking() || this.organizing) throw new HttpError(409, "当前任务仍在运行或结束中，请稍后再撰写章节。");
    const chosen = this.sections.filter((s) => sectionKeys.includes(s.section_key));
    // The bibliography is compiled, not written.
    const sections = chosen.filter((s) => s.section_key !== "references" && this.roleOf(s) !== "system");
    const unwritten = this.blankReasons(sections, script);
    // A resumed job does not write again what was already saved.
    const toWrite = (
      resumeFrom ? sections.filter((s) => !this.chapters.some((c) => c.section_key === s.section_key)) : sections
    ).filter((s) => unwritten[s.section_key] === undefined);
    const drafting = toWrite.map((section) => ({ stage: "drafting_body", section }));
    const steps: Step[] =
      kind === "draft_sections"
        ? [{ stage: "organizing" }, { stage: "verifying_sources" }, ...drafting]
        : kind === "process_references"
          ? [{ stage: "verifying_citations" }]
          : [
              { stage: "preparing_research" },
              ...drafting,
              { stage: "drafting_summary" },
              { stage: "verifying_citations" },
              { stage: "assembling_preview" },
              { stage: "exporting_word" },
            ];
    const from = resumeFrom ? steps.findIndex((s) => s.stage === resumeFrom) : 0;
    this.steps = steps.slice(Math.max(0, from));
    this.failAt = script?.failAtStage ?? null;
    this.script = script;
    if (script?.incompleteBibliography) this.incompleteBibliography = true;
    const now = isoNow();
    const job: Json = {
      job_id: opaqueId("job"),
      status: "pending",
      stage: this.steps[0]!.stage,
      operation_type: kind,
      state_version: 1,
      completed_sections: resumeFrom
        ? sections.filter((s) => this.chapters.some((c) => c.section_key === s.section_key)).length
        : 0,
      total_sections: sections.length,
      source_package_count: this.project.research_package_count,
      current_section_key: null,
      artifact_id: null,
      draft_word_export_id: null,
      formal_word_export_id: null,
      pending_update: false,
      delivery_status: null,
      last_error_message: null,
      created_at: now,
      started_at: null,
      completed_at: null,
      checkpoint: {
        failed_stage: null,
        materials_prepared: false,
        chapter_sources_prepared: false,
        reference_progress: null,
        unwritten_chapters: Object.fromEntries(Object.entries(unwritten).map(([key, reason]) => [key, { reason }])),
        completion_message_id: null,
      },
    };
    this.commandPhase = null;
    this.handoffPending = false;
    this.jobs.push(job);
    this.jobSections.set(job.job_id as string, sectionKeys);
    this.continuation = null;
    this.project.status = "drafting";
    this.touchProject();
    this.schedule();
    return structuredClone(job);
  }

  /** Starts the failed or stopped job of the continuation again, from the stage where it ended. */
  continueFailedJob(): Json {
    const failed = this.jobs.find((j) => j.job_id === this.continuation?.failed_job_id);
    if (!failed) throw new HttpError(409, "当前论文没有可继续的任务");
    const keys = this.jobSections.get(failed.job_id as string) ?? this.sections.map((s) => s.section_key);
    const failedStage = (failed.checkpoint as Json).failed_stage as string | null;
    return this.startJob(failed.operation_type as JobKind, keys, null, failedStage ?? undefined);
  }

  private roleOf(section: Section): string | undefined {
    return (section as Section & { constraints?: { section_role?: string } }).constraints?.section_role;
  }

  /** Chapters a job leaves blank: the author's own material, and whatever the script names. */
  private blankReasons(sections: Section[], script: PaperScript | null): Record<string, string> {
    const reasons: Record<string, string> = {};
    for (const section of sections) {
      const constraints = (section as Section & { constraints?: Json }).constraints;
      if (constraints?.section_role === "personal") reasons[section.section_key] = BLANK_REASONS.personal!;
      else if (constraints?.requires_user_material === true) reasons[section.section_key] = BLANK_REASONS.material!;
      const scripted = script?.unwrittenChapters?.[section.section_key];
      if (scripted !== undefined) reasons[section.section_key] = scripted;
    }
    return reasons;
  }

  /**
   * A job that starts a step later: after a queued command, or after research hands over to writing.
   * A failed hand-over waits for `resumeHandoff`.
   */
  startLater(kind: JobKind, sectionKeys: string[], script: PaperScript, requestId: string | null): void {
    this.pendingStart = () => this.startJob(kind, sectionKeys, { ...script, handoff: undefined, commandPhase: false });
    if (script.commandPhase) this.commandPhase = "queued";
    if (script.handoff === "failed") {
      this.handoffError = { message: HANDOFF_FAILED_TEXT, request_id: requestId };
      return;
    }
    if (script.handoff === "pending") this.handoffPending = true;
    this.aside(() => this.runPendingStart());
  }

  resumeHandoff(requestId: string): void {
    if (!this.handoffError || this.handoffError.request_id !== requestId) return;
    this.handoffError = null;
    this.handoffPending = true;
    this.touchProject();
    this.aside(() => this.runPendingStart());
  }

  private runPendingStart(): void {
    const start = this.pendingStart;
    this.pendingStart = null;
    try {
      start?.();
    } catch {
      // Another job got there first; this start is dropped, as the service would drop it.
    }
  }

  /** Work beside the job's own steps, one step delay later. */
  private aside(work: () => void): void {
    if (this.disposed) return;
    if (this.asideTimer) clearTimeout(this.asideTimer);
    this.asideTimer = setTimeout(() => {
      this.asideTimer = null;
      work();
    }, this.delay());
  }

  /** A job's own script may set its pace; otherwise the paper's. */
  private delay(): number {
    return this.script?.stepDelayMs ?? this.stepDelayMs();
  }

  private schedule(): void {
    if (this.disposed) return;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.tick();
    }, this.delay());
  }

  private bump(job: Json): void {
    job.state_version = (job.state_version as number) + 1;
  }

  private async tick(): Promise<void> {
    const job = this.latestJob();
    if (!job || !ACTIVE.has(job.status as string) || this.disposed) return;
    const now = isoNow();
    // The job's version moves when its status does, not with each step: a stop the user sends after
    // reading a job between two steps still names the current version.
    if (job.status === "cancel_requested") {
      this.bump(job);
      this.stop(job, "cancelled", null, now);
      return;
    }
    if (job.status === "pending") {
      this.bump(job);
      job.status = "running";
      job.started_at = now;
      this.schedule();
      return;
    }
    const step = this.steps[0];
    if (step?.section && this.billing.balance() < CHAPTER_PRICE) {
      // Writing waits for points; the page offers a recharge and the delivery check resumes it.
      this.bump(job);
      job.delivery_status = "paused_balance";
      return;
    }
    this.steps.shift();
    if (!step) {
      await this.finish(job, now);
      return;
    }
    job.stage = step.stage;
    if (this.failAt === step.stage) {
      this.failAt = null;
      this.bump(job);
      this.stop(job, "failed", "本次更新未完成：模型服务暂时不可用。", now);
      return;
    }
    const checkpoint = job.checkpoint as Json;
    if (step.stage === "preparing_research" || step.stage === "organizing") checkpoint.materials_prepared = true;
    if (step.stage === "verifying_sources") checkpoint.chapter_sources_prepared = true;
    if (step.stage === "verifying_citations" && this.script?.referenceProgress) {
      checkpoint.reference_progress = {
        current_kind: "lookup",
        completed_steps: 3,
        failed_steps: [{ kind: "lookup", reason: "文献数据库暂时无法访问" }],
        placement: null,
      };
    }
    if (step.section) {
      job.current_section_key = step.section.section_key;
      const existing = this.chapters.find((c) => c.section_key === step.section!.section_key);
      const version = existing ? (existing.version_number as number) + 1 : 1;
      this.chapters = [
        ...this.chapters.filter((c) => c.section_key !== step.section!.section_key),
        chapterContent(step.section, this.project.topic as string, version),
      ];
      job.completed_sections = Math.min((job.completed_sections as number) + 1, job.total_sections as number);
      this.billing.charge(CHAPTER_PRICE, `论文章节撰写：${step.section.title}`);
    }
    this.schedule();
  }

  private stop(job: Json, status: "failed" | "cancelled", message: string | null, now: string): void {
    if (status === "cancelled" && this.script?.organizationTail && ORGANISING.has(job.stage as string)) {
      // Organising materials does not stop at once: it finishes its current pass first.
      this.organizing = true;
      this.aside(() => this.aside(() => (this.organizing = false)));
    }
    (job.checkpoint as Json).failed_stage = job.stage;
    job.status = status;
    job.stage = status;
    job.current_section_key = null;
    job.completed_at = now;
    job.last_error_message = message;
    this.continuation = { failed_job_id: job.job_id, expected_job_version: job.state_version };
    this.project.status = "active";
    this.touchProject();
  }

  private async finish(job: Json, now: string): Promise<void> {
    this.bump(job);
    job.current_section_key = null;
    if (job.operation_type === "initial_generation") {
      const artifact = this.assemble(now);
      job.artifact_id = artifact.artifact_id;
      const exportRecord = await this.exportWord(artifact, "formal", now);
      job.formal_word_export_id = exportRecord.export_id;
      this.project.current_phase = "completed";
    } else if (job.operation_type === "process_references") {
      job.artifact_id = this.latestArtifact()?.artifact_id ?? null;
    }
    if (this.script?.completionMessage && this.conversation) {
      (job.checkpoint as Json).completion_message_id = this.conversation.postReply(COMPLETION_TEXT);
    }
    job.status = "succeeded";
    job.stage = "succeeded";
    job.completed_at = isoNow();
    this.project.status = "active";
    this.touchProject();
  }

  /** A new content version from the saved chapters. */
  assemble(now = isoNow()): Json {
    if (this.chapters.length === 0) throw new HttpError(409, "还没有已保存的章节，无法生成论文。");
    const artifact = assembleArtifact({
      artifactId: opaqueId("artifact"),
      version: this.artifacts.length + 1,
      sections: this.sections,
      chapters: this.chapters,
      now,
      incompleteBibliography: this.incompleteBibliography,
    });
    this.artifacts.push(artifact);
    this.touchProject();
    return artifact;
  }

  async exportWord(artifact: Json, mode: "formal" | "draft", now = isoNow()): Promise<Json> {
    const bytes = await wordDocument(this.project.topic as string, artifact, mode);
    const record = {
      export_id: opaqueId("export"),
      artifact_id: artifact.artifact_id,
      artifact_version: artifact.version_number,
      artifact_sha256: artifact.artifact_sha256,
      export_mode: mode,
      created_at: now,
    };
    this.wordExports.push(record);
    this.files.set(record.export_id, bytes);
    // The newest Word file is also the working document.
    const documentId = opaqueId("doc");
    this.files.set(documentId, bytes);
    this.currentDocument = documentId;
    return record;
  }

  /** The delivery check: a job paused for points goes on once the balance can pay. */
  resumeDelivery(jobId: string): void {
    const job = this.jobs.find((j) => j.job_id === jobId);
    if (!job) throw new HttpError(404, "论文任务不存在");
    if (job.delivery_status !== "paused_balance" || !ACTIVE.has(job.status as string)) return;
    if (this.billing.balance() < CHAPTER_PRICE) throw new HttpError(402, "积分不足，请购买积分");
    job.delivery_status = null;
    this.bump(job);
    this.schedule();
  }

  cancel(jobId: string, expectedVersion: unknown): Json {
    const job = this.jobs.find((j) => j.job_id === jobId);
    if (!job) throw new HttpError(404, "论文任务不存在");
    if (job.state_version !== expectedVersion) throw new HttpError(409, "论文任务已更新，请刷新后重试。");
    if (job !== this.latestJob() || !ACTIVE.has(job.status as string)) throw new HttpError(409, "论文任务已结束");
    if (job.status !== "cancel_requested") {
      job.status = "cancel_requested";
      this.bump(job);
      this.schedule();
    }
    return structuredClone(job);
  }

  dispose(): void {
    this.disposed = true;
    if (this.timer) clearTimeout(this.timer);
    if (this.asideTimer) clearTimeout(this.asideTimer);
    this.asideTimer = null;
    this.timer = null;
  }
}

export function templateHash(template: unknown): string {
  return createHash("sha256").update(JSON.stringify(template)).digest("hex");
}
