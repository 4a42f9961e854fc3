import { ApiError } from "../api/apiError";
import type { PaperClient } from "../api/clients/paperClient";
import { compareInstants } from "../lib/instants";
import { shownByStore } from "../lib/shownByStore";
import { StaleGuard, StoreBase } from "../lib/storeBase";
import { isFinalClientError, isTransientLoadFailure } from "../runs/store/failureKinds";
import { timerScheduler, type ScheduledWait, type Scheduler } from "../runs/transport/timerScheduler";
import {
  PaperAssemblyReviewRequired,
  PaperInputError,
  toPaperIssue,
  type PaperIssue,
  type PaperIssueAction,
} from "./paperErrors";
import type {
  PaperArtifact,
  PaperJob,
  PaperOptions,
  PaperProgress,
  PaperProject,
  PaperRequestContext,
  PaperTemplate,
  PaperWordExport,
  PaperWorkspace,
  ResearchInput,
} from "./paperTypes";
import {
  buildPaperProgress,
  canContinuePaper,
  chapterFingerprint,
  isActiveJobStatus,
  isPaperWorkActive,
  paperRequestContext,
} from "./progressRules";
import {
  parseContentVersions,
  parsePaperOptions,
  parsePaperWorkspace,
  parseResearchInputs,
  readExportReadiness,
} from "./workspaceShape";

export type PaperPorts = PaperClient;

export interface PaperSnapshot {
  conversationId: number | null;
  workspace: PaperWorkspace | null;
  progress: PaperProgress | null;
  options: PaperOptions | null;
  researchInputs: ResearchInput[] | null;
  loading: boolean;
  creating: boolean;
  continuing: boolean;
  cancelling: boolean;
  issue: PaperIssue | null;
}

export interface PaperRuntimeOptions {
  intervalMs?: number;
  scheduler?: Scheduler;
}

/** What the store shows before it follows a conversation. */
export const INITIAL_PAPER_SNAPSHOT: PaperSnapshot = {
  conversationId: null,
  workspace: null,
  progress: null,
  options: null,
  researchInputs: null,
  loading: false,
  creating: false,
  continuing: false,
  cancelling: false,
  issue: null,
};

const SWITCHED = "论文已切换，请查看当前章节后重新生成。";

interface AssemblyRequest {
  payload: { idempotency_key: string; expected_project_version: number; expected_template_snapshot_hash: string };
  chapterFingerprint: string;
  artifact?: PaperArtifact;
}

interface PollTimer {
  wait: ScheduledWait;
  cleared: boolean;
}

function deriveProgress(workspace: PaperWorkspace): PaperProgress | null {
  if (!workspace.project) return null;
  return buildPaperProgress(
    workspace.project,
    workspace.latest_auto_draft_job,
    workspace.latest_artifact,
    workspace.word_exports,
    workspace.active_paper_command_phase,
  );
}

/** The service refused the version sent: the job changed since it was read. */
function isVersionConflict(error: unknown): boolean {
  return error instanceof ApiError && error.status === 409;
}

/** A job still at work (not stopping) whose version moved past the one sent. */
function isRunningJob(job: PaperJob, sentVersion: number): boolean {
  return (job.status === "pending" || job.status === "running") && job.state_version !== sentVersion;
}

function abortError(message: string): Error {
  const error = new Error(message);
  error.name = "AbortError";
  return error;
}

/** The newest formal Word export of the latest content version, else its newest draft, else null. */
export function selectPreferredWordExport(workspace: PaperWorkspace | null): PaperWordExport | null {
  const artifact = workspace?.latest_artifact;
  if (!workspace || !artifact) return null;
  const exports = workspace.word_exports
    .filter(
      (item) =>
        item.artifact_id === artifact.artifact_id &&
        item.artifact_version === artifact.version_number &&
        item.artifact_sha256 === artifact.artifact_sha256,
    )
    .sort(
      (a, b) =>
        compareInstants(b.created_at, a.created_at) ||
        (b.export_id < a.export_id ? -1 : b.export_id > a.export_id ? 1 : 0),
    );
  return (
    exports.find((item) => item.export_mode === "formal") ??
    exports.find((item) => item.export_mode === "draft") ??
    null
  );
}

/** The paper workspace of the shown conversation, its live progress and the paper mutations. */
export class PaperRuntime extends StoreBase<PaperSnapshot> {
  /** Moves on whenever pending work is dropped (another conversation, deactivation). */
  private readonly pending = new StaleGuard();
  /** Moves on with every read of the workspace, so only the latest read's answer lands. */
  private readonly reads = new StaleGuard();
  private controller: AbortController | null = null;
  private timer: PollTimer | null = null;
  private chapterWriteRequest: { projectId: string; version: number; sections: string; key: string } | null = null;
  private readonly assemblyRequests = new Map<string, AssemblyRequest>();
  private readonly assemblingProjects = new Set<string>();
  private checkingDelivery = false;
  private readonly ports: PaperPorts;
  private readonly intervalMs: number;
  private readonly scheduler: Scheduler;

  constructor(ports: PaperPorts, options: PaperRuntimeOptions = {}) {
    super(INITIAL_PAPER_SNAPSHOT);
    this.ports = ports;
    this.intervalMs = options.intervalMs ?? 2_000;
    this.scheduler = options.scheduler ?? timerScheduler;
  }

  private clearTimer(): void {
    if (!this.timer) return;
    this.timer.cleared = true;
    this.timer.wait.cancel();
    this.timer = null;
  }

  private cancelPending(): void {
    this.pending.begin();
    this.reads.begin();
    this.controller?.abort();
    this.controller = null;
    this.clearTimer();
  }

  private armPoll(): void {
    this.clearTimer();
    const timer: PollTimer = { wait: this.scheduler.wait(this.intervalMs), cleared: false };
    this.timer = timer;
    void timer.wait.completed.then(() => {
      if (timer.cleared || this.timer !== timer) return;
      this.timer = null;
      void shownByStore(() => this.read("refresh", true));
    });
  }

  /** Counters and conversation as they are now; `current` says whether nothing moved on since. */
  private mark(): { conversationId: number | null; current: () => boolean } {
    const generation = this.pending.token;
    const conversationId = this.snapshot.conversationId;
    return {
      conversationId,
      current: () => this.pending.isCurrent(generation) && conversationId === this.snapshot.conversationId,
    };
  }

  /** Publishes the workspace with a mutation's answer patched in; an answer the rules refuse waits for the re-read. */
  private publishPatched(workspace: PaperWorkspace, fields: Partial<PaperSnapshot> = {}): void {
    let progress: PaperProgress | null;
    try {
      progress = deriveProgress(workspace);
    } catch {
      this.publish(fields);
      return;
    }
    this.publish({ ...fields, workspace, progress });
  }

  private refreshInBackground(action: PaperIssueAction = "refresh"): void {
    void shownByStore(() => this.refresh(action));
  }

  private async refreshOrNull(action: PaperIssueAction = "refresh"): Promise<PaperWorkspace | null> {
    try {
      return await this.refresh(action);
    } catch {
      return null;
    }
  }

  readonly refresh = (action: PaperIssueAction = "refresh"): Promise<PaperWorkspace | null> => {
    return this.read(action, false);
  };

  private async read(action: PaperIssueAction, fromPoll: boolean): Promise<PaperWorkspace | null> {
    const conversationId = this.snapshot.conversationId;
    if (conversationId === null) return null;
    const generation = this.pending.token;
    const request = this.reads.begin();
    this.controller?.abort();
    const controller = new AbortController();
    this.controller = controller;
    this.clearTimer();
    // A poll keeps the issue on show until a read succeeds; a stop's issue outlives any read.
    const keepIssue = fromPoll || this.snapshot.issue?.action === "cancel";
    this.publish(keepIssue ? { loading: true } : { loading: true, issue: null });
    const { signal } = controller;
    try {
      let answer: unknown;
      for (let attempt = 0; ; attempt += 1) {
        try {
          answer = await this.ports.getPaperWorkspace(conversationId, { signal });
          break;
        } catch (error) {
          if (signal.aborted) return null;
          // The check before a send waits out a broken read only for a paper the store knows: in a
          // conversation without one it must not hold the send for seconds nor speak of a paper.
          const knownPaper =
            this.snapshot.conversationId === conversationId && Boolean(this.snapshot.workspace?.project);
          if (!isTransientLoadFailure(error) || attempt === 3 || (action === "context" && !knownPaper)) throw error;
          const issue = toPaperIssue(action, error);
          this.publish({
            issue: { ...issue, message: `论文进度连接中断，正在重新同步（${attempt + 1}/3）：${issue.message}` },
          });
          const wait = this.scheduler.wait(1_000 * 2 ** attempt);
          const stop = () => wait.cancel();
          signal.addEventListener("abort", stop, { once: true });
          await wait.completed;
          signal.removeEventListener("abort", stop);
          if (signal.aborted) return null;
        }
      }
      if (
        !this.pending.isCurrent(generation) ||
        !this.reads.isCurrent(request) ||
        conversationId !== this.snapshot.conversationId
      ) {
        return null;
      }
      const workspace = parsePaperWorkspace(answer);
      const progress = deriveProgress(workspace);
      const issue = this.snapshot.issue;
      const job = workspace.latest_auto_draft_job;
      const keepCancelIssue =
        issue?.action === "cancel" &&
        job !== null &&
        job.job_id === this.snapshot.workspace?.latest_auto_draft_job?.job_id &&
        (job.status === "pending" || job.status === "running");
      this.publish({ workspace, progress, loading: false, issue: keepCancelIssue ? issue : null });
      if (isPaperWorkActive(workspace)) this.armPoll();
      return workspace;
    } catch (error) {
      if (signal.aborted || !this.pending.isCurrent(generation) || !this.reads.isCurrent(request)) return null;
      this.publish({ loading: false, issue: toPaperIssue(action, error) });
      // While the held workspace shows work in progress, keep polling so its end still shows.
      if (isPaperWorkActive(this.snapshot.workspace)) this.armPoll();
      throw error;
    }
  }

  readonly selectConversation = async (conversationId: number | null, _source?: unknown): Promise<void> => {
    this.cancelPending();
    if (conversationId === null) {
      this.replace(INITIAL_PAPER_SNAPSHOT);
      return;
    }
    this.replace(
      conversationId === this.snapshot.conversationId
        ? { ...this.snapshot, loading: true, cancelling: false, issue: null }
        : { ...INITIAL_PAPER_SNAPSHOT, conversationId, loading: true },
    );
    await this.refreshOrNull("select");
  };

  readonly clearIssue = (): void => {
    this.publish({ issue: null });
  };

  readonly deactivate = (): void => {
    this.cancelPending();
    this.assemblyRequests.clear();
    this.replace(INITIAL_PAPER_SNAPSHOT);
  };

  readonly checkDelivery = async (): Promise<void> => {
    if (this.checkingDelivery) return;
    const workspace = this.snapshot.workspace;
    const project = workspace?.project;
    const job = workspace?.latest_auto_draft_job;
    if (!project || !job) return;
    const conversationId = this.snapshot.conversationId;
    this.checkingDelivery = true;
    try {
      await this.ports.resumePaperDelivery(project.project_id, job.job_id);
      if (this.snapshot.conversationId === conversationId) await this.refresh();
    } finally {
      this.checkingDelivery = false;
    }
  };

  readonly listTemplates = async (): Promise<PaperTemplate[]> => {
    return parsePaperOptions(await this.ports.getPaperOptions()).templates;
  };

  readonly loadSetup = async (): Promise<void> => {
    const { conversationId, current } = this.mark();
    if (conversationId === null) throw new PaperInputError("请先选择学术会话。");
    try {
      const [options, inputs] = await Promise.all([
        this.ports.getPaperOptions().then(parsePaperOptions),
        this.ports.getPaperResearchInputs(conversationId).then(parseResearchInputs),
      ]);
      if (!current()) return;
      const issue = this.snapshot.issue?.action === "setup" ? null : this.snapshot.issue;
      this.publish({ options, researchInputs: inputs, issue });
    } catch (error) {
      if (current()) this.publish({ issue: toPaperIssue("setup", error) });
      throw error;
    }
  };

  readonly createPaper = async (
    topic: string,
    templateId: number,
    sourceTaskIds: readonly (string | number)[],
    referenceMaterial = "",
    skillCodes: readonly string[] = [],
  ): Promise<void> => {
    if (this.snapshot.creating) throw new PaperInputError("论文创建正在提交，请勿重复操作。");
    const { conversationId, current } = this.mark();
    this.publish({ creating: true, issue: null });
    try {
      const workspace = this.snapshot.workspace;
      const template = this.snapshot.options?.templates.find((item) => item.template_id === templateId);
      if (conversationId === null || !workspace || !template || topic.trim() === "")
        throw new PaperInputError("论文主题和模板不能为空。");
      if (workspace.project) throw new PaperInputError("当前会话已创建论文，请查看论文进度。");
      const material = referenceMaterial.trim();
      const known = new Set((this.snapshot.researchInputs ?? []).map((input) => input.task_id));
      if (
        (sourceTaskIds.length === 0 && material === "") ||
        new Set(sourceTaskIds).size !== sourceTaskIds.length ||
        sourceTaskIds.some((id) => !known.has(id))
      ) {
        throw new PaperInputError("请提供参考材料，或从当前会话中明确选择研究成果；所选成果必须有效且不能重复。");
      }
      if (material.length > 100_000) throw new PaperInputError("参考材料不能超过 100000 字符。");
      const project = (await this.ports.createPaperProject({
        source_task_ids: [...sourceTaskIds],
        conversation_id: conversationId,
        template_id: templateId,
        reference_material: material,
        skill_codes: [...skillCodes],
        paper_type: template.paper_type,
        degree: template.degree,
        topic: topic.trim(),
        selected_section_ids: template.sections.filter((section) => section.required).map((section) => section.id),
      })) as PaperProject;
      if (current()) {
        const held = this.snapshot.workspace ?? workspace;
        this.publish({ workspace: { ...held, project }, progress: null, creating: false });
        this.refreshInBackground();
      }
    } catch (error) {
      if (current()) this.publish({ creating: false, issue: toPaperIssue("create", error) });
      throw error;
    } finally {
      // A same-conversation reselect moves the counters on; the flag must still end with the call.
      if (this.snapshot.creating && this.snapshot.conversationId === conversationId) this.publish({ creating: false });
    }
  };

  readonly writeChapters = async (project: PaperProject, sectionKeys: readonly string[]): Promise<void> => {
    if (sectionKeys.length === 0 || new Set(sectionKeys).size !== sectionKeys.length)
      throw new PaperInputError("请选择要撰写的章节。");
    const { current } = this.mark();
    const fresh = await this.refresh("write");
    if (!fresh || !current() || fresh.project?.project_id !== project.project_id)
      throw new PaperInputError("论文章节已切换，请查看当前章节。");
    if (isPaperWorkActive(fresh)) throw new PaperInputError("当前任务仍在运行或结束中，请稍后再撰写章节。");
    const version = fresh.project.state_version;
    const sections = [...sectionKeys].sort().join("\u0000");
    const previous = this.chapterWriteRequest;
    if (
      !previous ||
      previous.projectId !== project.project_id ||
      previous.version !== version ||
      previous.sections !== sections
    ) {
      this.chapterWriteRequest = { projectId: project.project_id, version, sections, key: crypto.randomUUID() };
    }
    const key = this.chapterWriteRequest!.key;
    try {
      const job = (await this.ports.startPaperChapterWriting(project.project_id, {
        idempotency_key: key,
        expected_project_version: version,
        section_keys: [...sectionKeys],
      })) as PaperJob;
      this.chapterWriteRequest = null;
      if (current()) {
        this.publishPatched({ ...fresh, latest_auto_draft_job: job }, { issue: null });
        this.refreshInBackground();
      }
    } catch (error) {
      if (current()) this.refreshInBackground();
      throw error;
    }
  };

  readonly assemble = async (project: PaperProject): Promise<PaperArtifact> => {
    const projectId = project.project_id;
    if (this.assemblingProjects.has(projectId)) throw new PaperInputError("论文正在生成，请勿重复操作。");
    if (this.snapshot.workspace?.project?.project_id !== projectId) throw new PaperAssemblyReviewRequired(SWITCHED);
    this.assemblingProjects.add(projectId);
    try {
      return await this.assembleOnce(projectId);
    } finally {
      this.assemblingProjects.delete(projectId);
    }
  };

  private async assembleOnce(projectId: string): Promise<PaperArtifact> {
    const { current } = this.mark();
    let entry = this.assemblyRequests.get(projectId);
    const repeat = entry !== undefined;
    if (!entry) {
      const before = this.snapshot.workspace;
      const fresh = await this.refresh();
      if (!fresh || !current() || fresh.project?.project_id !== projectId)
        throw new PaperAssemblyReviewRequired(SWITCHED);
      const fingerprint = chapterFingerprint(fresh);
      if (!before || chapterFingerprint(before) !== fingerprint) {
        throw new PaperAssemblyReviewRequired("章节内容已更新，请查看右侧最新内容后再次点击“生成论文”。");
      }
      entry = {
        payload: {
          idempotency_key: crypto.randomUUID(),
          expected_project_version: fresh.project.state_version,
          expected_template_snapshot_hash: fresh.project.template_snapshot_hash,
        },
        chapterFingerprint: fingerprint,
      };
      this.assemblyRequests.set(projectId, entry);
    }
    if (!entry.artifact) {
      try {
        entry.artifact = (await this.ports.assemblePaper(projectId, entry.payload)) as PaperArtifact;
      } catch (error) {
        if (error instanceof ApiError && error.status === 409) {
          this.assemblyRequests.delete(projectId);
          if (current()) await this.refreshOrNull();
          throw new PaperAssemblyReviewRequired("论文状态已更新，请查看右侧最新章节后再次点击“生成论文”。");
        }
        if (isFinalClientError(error)) this.assemblyRequests.delete(projectId);
        throw error;
      }
    }
    const artifact = entry.artifact;
    const held = this.snapshot.workspace;
    if (!current() || held?.project?.project_id !== projectId) {
      throw new PaperAssemblyReviewRequired("论文已在原会话生成，请返回原会话查看。");
    }
    this.publishPatched({ ...held, latest_artifact: artifact }, { issue: null });
    if (repeat) {
      const fresh = await this.refreshOrNull();
      if (!fresh || !current() || fresh.project?.project_id !== projectId) {
        throw new PaperAssemblyReviewRequired("上次论文已生成，但暂时无法确认最新章节；请稍后再点击“生成论文”。");
      }
      if (chapterFingerprint(fresh) !== entry.chapterFingerprint) {
        this.assemblyRequests.delete(projectId);
        throw new PaperAssemblyReviewRequired("上次论文已生成，但章节随后更新；请查看右侧章节后再次点击“生成论文”。");
      }
      if (!fresh.latest_artifact) {
        throw new PaperAssemblyReviewRequired("上次论文已生成，但工作区暂未显示该版本；请稍后再点击“生成论文”。");
      }
      if (fresh.latest_artifact.artifact_id !== artifact.artifact_id) {
        this.assemblyRequests.delete(projectId);
        throw new PaperAssemblyReviewRequired("论文已出现更新版本，请查看当前版本后再决定是否重新生成。");
      }
    }
    this.assemblyRequests.delete(projectId);
    if (!repeat) this.refreshInBackground();
    return artifact;
  }

  readonly confirmOutline = async (project: PaperProject, sections: unknown): Promise<void> => {
    const generation = this.pending.token;
    const answer = (await this.ports.confirmPaperOutline(project.project_id, {
      expected_project_version: project.state_version,
      sections,
    })) as PaperProject;
    const held = this.snapshot.workspace;
    if (this.pending.isCurrent(generation) && held?.project?.project_id === project.project_id) {
      this.publishPatched({ ...held, project: answer });
      this.refreshInBackground();
    }
  };

  readonly continueGeneration = async (): Promise<void> => {
    if (this.snapshot.continuing) throw new PaperInputError("论文继续生成正在提交，请勿重复操作。");
    const workspace = this.snapshot.workspace;
    if (!workspace?.project || !workspace.continuation || !canContinuePaper(workspace)) {
      throw new PaperInputError("当前论文不能继续生成，请先同步论文进度。");
    }
    const { conversationId, current } = this.mark();
    const { project, continuation } = workspace;
    this.publish({ continuing: true, issue: null });
    try {
      const job = (await this.ports.continuePaperGeneration(project.project_id, {
        idempotency_key: crypto.randomUUID(),
        expected_project_version: project.state_version,
        failed_job_id: continuation.failed_job_id,
        expected_job_version: continuation.expected_job_version,
      })) as PaperJob;
      if (current()) {
        const held = this.snapshot.workspace ?? workspace;
        this.publishPatched({ ...held, latest_auto_draft_job: job, continuation: null }, { continuing: false });
        this.refreshInBackground();
      }
    } catch (error) {
      if (current()) {
        const fresh = await this.refreshOrNull();
        if (current()) {
          const freshJob = fresh?.latest_auto_draft_job;
          const wentThrough =
            freshJob !== null && freshJob !== undefined && freshJob.job_id !== continuation.failed_job_id;
          this.publish({
            continuing: false,
            issue: wentThrough ? this.snapshot.issue : toPaperIssue("continue", error),
          });
        }
      }
      throw error;
    } finally {
      if (this.snapshot.continuing && this.snapshot.conversationId === conversationId)
        this.publish({ continuing: false });
    }
  };

  readonly cancelGeneration = async (jobId: string): Promise<void> => {
    if (this.snapshot.cancelling) throw new PaperInputError("停止请求正在提交，请勿重复操作。");
    const workspace = this.snapshot.workspace;
    const project = workspace?.project;
    const job = workspace?.latest_auto_draft_job;
    if (!project || !job || job.job_id !== jobId || !isActiveJobStatus(job.status)) {
      const refusal = new PaperInputError("论文任务已变化或结束，请同步当前状态后再操作。");
      this.publish({ issue: toPaperIssue("cancel", refusal) });
      throw refusal;
    }
    if (job.status === "cancel_requested") return;
    this.cancelPending();
    const { current } = this.mark();
    this.publish({ cancelling: true, issue: null });
    let version = job.state_version;
    let retried = false;
    try {
      for (;;) {
        try {
          const answer = (await this.ports.cancelPaperAutoDraftJob(project.project_id, jobId, version)) as PaperJob;
          if (!current()) return;
          const held = this.snapshot.workspace;
          const heldJob = held?.latest_auto_draft_job;
          if (held && heldJob?.job_id === jobId && !(heldJob.state_version > answer.state_version)) {
            this.publishPatched({ ...held, latest_auto_draft_job: answer });
          }
          await this.refreshOrNull("cancel");
          return;
        } catch (error) {
          if (!current()) return;
          const fresh = await this.refreshOrNull("cancel");
          if (!current()) return;
          const freshJob = fresh?.latest_auto_draft_job;
          if (freshJob?.job_id === jobId && (freshJob.status === "cancel_requested" || freshJob.status === "cancelled"))
            return;
          // The job moves on by itself, so the version read a moment ago may be old already: a conflict while
          // it still runs is asked once more with the version just read.
          if (!retried && isVersionConflict(error) && freshJob?.job_id === jobId && isRunningJob(freshJob, version)) {
            retried = true;
            version = freshJob.state_version;
            continue;
          }
          const issue = toPaperIssue("cancel", error);
          this.publish({ issue: { ...issue, message: `未能确认停止，请查看当前论文状态。${issue.message}` } });
          throw error;
        }
      }
    } finally {
      if (current()) this.publish({ cancelling: false });
    }
  };

  readonly freshContext = async (): Promise<PaperRequestContext | undefined> => {
    try {
      const fresh = await this.refresh("context");
      if (!fresh?.project) return undefined;
      return paperRequestContext(fresh.project, fresh.latest_artifact);
    } catch (error) {
      this.publish({ issue: toPaperIssue("context", error) });
      throw error;
    }
  };

  readonly processReferences = async (artifactId: string, actions: unknown, idempotencyKey: string): Promise<void> => {
    const workspace = this.snapshot.workspace;
    const project = workspace?.project;
    if (
      !workspace ||
      !project ||
      workspace.latest_artifact?.artifact_id !== artifactId ||
      isPaperWorkActive(workspace)
    ) {
      throw new PaperInputError("请等待当前任务完成，并刷新到最新论文版本后处理文献。");
    }
    const { current } = this.mark();
    const generation = this.pending.token;
    try {
      const job = (await this.ports.processPaperReferences(project.project_id, {
        expected_project_version: project.state_version,
        expected_artifact_id: artifactId,
        idempotency_key: idempotencyKey,
        actions,
      })) as PaperJob;
      if (current()) {
        const held = this.snapshot.workspace ?? workspace;
        this.publishPatched({ ...held, latest_auto_draft_job: job }, { issue: null });
        this.refreshInBackground();
      }
    } catch (error) {
      if (this.pending.isCurrent(generation)) {
        await this.refreshOrNull();
        if (this.pending.isCurrent(generation)) this.publish({ issue: toPaperIssue("references", error) });
      }
      throw error;
    }
  };

  readonly listContentVersions = async (projectId: string): Promise<PaperArtifact[]> => {
    return parseContentVersions(await this.ports.listPaperArtifacts(projectId));
  };

  readonly exportContent = async (
    project: PaperProject,
    version: PaperArtifact,
    idempotencyKey: string,
  ): Promise<Blob> => {
    const readiness = readExportReadiness(
      await this.ports.getPaperWordExportReadiness(project.project_id, version.artifact_id),
    );
    const file = await this.ports.downloadPaperArtifactWord(project.project_id, version.artifact_id, {
      idempotency_key: idempotencyKey,
      artifact_id: version.artifact_id,
      expected_project_version: project.state_version,
      expected_artifact_version: version.version_number,
      expected_artifact_sha256: version.artifact_sha256,
      expected_template_snapshot_hash: project.template_snapshot_hash,
      export_mode: readiness.formalAllowed ? "formal" : "draft",
      placements: [],
    });
    if (this.snapshot.workspace?.project?.project_id === project.project_id) this.refreshInBackground();
    return file;
  };

  readonly loadWordExportBlob = async (wordExport: PaperWordExport, signal?: AbortSignal): Promise<Blob> => {
    const workspace = this.snapshot.workspace;
    const preferred = selectPreferredWordExport(workspace);
    if (!preferred || !workspace?.project || preferred.export_id !== wordExport.export_id) {
      throw new PaperInputError("论文 Word 版本已变更，请重新打开。");
    }
    const blob = await this.ports.getPaperWordExportBlob(workspace.project.project_id, preferred.export_id, { signal });
    if (signal?.aborted) throw abortError("论文 Word 加载已取消。");
    return blob;
  };

  readonly loadCurrentDocumentBlob = async (document: { document_id: string }, signal?: AbortSignal): Promise<Blob> => {
    const workspace = this.snapshot.workspace;
    if (!workspace?.project || workspace.current_document?.document_id !== document.document_id) {
      throw new PaperInputError("论文 Word 工作版本已变化，请重新打开。");
    }
    return this.ports.getPaperDocumentBlob(workspace.project.project_id, document.document_id, { signal });
  };
}

export function createPaperRuntime(ports: PaperPorts, options: PaperRuntimeOptions = {}): PaperRuntime {
  return new PaperRuntime(ports, options);
}
