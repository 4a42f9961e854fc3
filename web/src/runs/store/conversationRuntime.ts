// The conversation store: the signed-in user's conversations, their details and the live activity of
// their runs, with every action the screens call. Read through subscribe/getSnapshot.
import { withPreviewQuery } from "../../api/clients/conversationClients";
import { applyRunEvent, createRunState } from "../protocol/runState";
import { findActiveRun } from "../protocol/conversationMerge";
import type { ConversationDetail, RunState } from "../protocol/records";
import { timerScheduler } from "../transport/timerScheduler";
import { conversationSummaryOf, isConversationId, upsertConversation } from "./conversationList";
import { isRefusedRecord, isTransientLoadFailure } from "./failureKinds";
import { RunExecutions, readConversationList } from "./runExecutions";
import { RuntimeCore } from "./runtimeCore";
import type {
  ConversationRuntimeOptions,
  ConversationRuntimeSnapshot,
  ConversationSummary,
  CreateConversationInput,
  IssueAction,
  SendMessageInput,
  BodyLimit,
  UploadProgress,
  UploadRecord,
} from "./runtimeTypes";

const LOAD_RETRY_DELAYS_MS = [1000, 2000, 4000];

function defaultNow(): string {
  return new Date().toISOString();
}

export class ConversationRuntime {
  private readonly core: RuntimeCore;
  private readonly runs: RunExecutions;
  private readonly source: string;
  private readonly schoolName: string | null;
  private selectionController: AbortController | null = null;

  constructor(options: ConversationRuntimeOptions) {
    this.core = new RuntimeCore(
      options.ports,
      options.scheduler ?? timerScheduler,
      options.now ?? defaultNow,
      options.frames,
    );
    this.runs = new RunExecutions(this.core);
    this.source = options.source;
    this.schoolName = options.schoolName ?? null;
  }

  readonly subscribe = (listener: () => void): (() => void) => this.core.subscribe(listener);

  readonly getSnapshot = (): ConversationRuntimeSnapshot => this.core.getSnapshot();

  // ---- lifecycle ---------------------------------------------------------------------------------

  readonly activate = async (): Promise<void> => {
    const core = this.core;
    if (core.disposed) throw core.issue("activate", "disposed", "运行时已释放");
    if (core.snapshot.active) return;
    core.beginLifecycle();
    core.publish({ active: true, issue: null });
    await this.refreshConversations();
  };

  readonly deactivate = (): void => {
    const core = this.core;
    this.selectionController?.abort();
    this.selectionController = null;
    if (!core.snapshot.active && !this.runs.executions.size) return;
    core.beginLifecycle();
    this.runs.abortAll();
    core.resetLoads();
    core.publish({
      active: false,
      conversations: [],
      conversationsKnown: false,
      listIssue: null,
      activeConversationId: null,
      conversationDetails: new Map(),
      loading: false,
      activityByConversationId: new Map(),
      issue: null,
    });
  };

  readonly dispose = (): void => {
    if (this.core.disposed) return;
    this.deactivate();
    this.core.dispose();
  };

  readonly clearIssue = (): void => {
    this.core.clearIssue();
  };

  // ---- conversations -----------------------------------------------------------------------------

  readonly refreshConversations = async (): Promise<void> => {
    const core = this.core;
    const lifecycle = core.requireActive("refresh");
    core.beginLoad();
    try {
      const conversations = await readConversationList(core);
      if (core.isCurrent(lifecycle)) {
        core.publish({ conversations, conversationsKnown: true, listIssue: null, issue: null });
      }
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      const failure = core.failure("refresh", "加载会话失败", error);
      if (!core.snapshot.conversationsKnown) core.publish({ listIssue: failure.issue });
      throw failure;
    } finally {
      if (core.isCurrent(lifecycle)) core.endLoad();
    }
  };

  readonly selectConversation = async (conversationId: number): Promise<void> => {
    const core = this.core;
    const lifecycle = core.requireActive("select");
    this.requireConversationId("select", conversationId);

    this.selectionController?.abort();
    const selection = new AbortController();
    this.selectionController = selection;
    const { signal } = selection;
    core.publish({ activeConversationId: conversationId, issue: null });
    core.beginLoad();
    const dropped = () => signal.aborted || !core.isCurrent(lifecycle);
    try {
      let fresh: ConversationDetail | null = null;
      for (let attempt = 1; fresh === null; attempt += 1) {
        try {
          fresh = await core.ports.conversation.getConversation(conversationId);
        } catch (error) {
          if (dropped()) return;
          const delay = LOAD_RETRY_DELAYS_MS[attempt - 1];
          if (delay === undefined || !isTransientLoadFailure(error)) throw error;
          core.issue("select", "request_failed", `会话连接中断，正在重新同步（${attempt}/3）`, error, conversationId);
          await core.wait(delay, signal);
          if (dropped()) return;
        }
      }
      if (dropped()) return;

      const held = core.detail(conversationId);
      const executing = this.runs.isExecuting(conversationId);
      // A live run's text is only in the held messages; the service's copy lags behind it.
      const next = executing && held && held.messages.length > 0 ? { ...fresh, messages: held.messages } : fresh;
      // What is followed is what was stored: a read older than the held copy leaves the copy in place.
      const stored = core.setDetail(conversationId, next) ? next : core.detail(conversationId);
      core.publish({ issue: null });
      // After the issue is cleared, so that a follow that fails at once is still said.
      const active = findActiveRun(stored);
      if (active && !executing) this.runs.followRun(conversationId, active, lifecycle);
    } catch (error) {
      if (dropped()) return;
      // The service no longer vouches for the copy held from an earlier read: the conversation shows
      // its error in its place rather than that copy (a live run keeps its own text).
      if (isRefusedRecord(error) && !this.runs.isExecuting(conversationId)) core.setDetail(conversationId, null);
      throw core.withConversation(core.failure("select", "加载对话详情失败", error), conversationId);
    } finally {
      if (core.isCurrent(lifecycle)) core.endLoad();
      if (this.selectionController === selection) this.selectionController = null;
    }
  };

  readonly createConversation = async (input: CreateConversationInput = {}): Promise<number> => {
    const core = this.core;
    const lifecycle = core.requireActive("create");
    let title: string | undefined;
    if (typeof input.title === "string") {
      title = input.title.trim();
      if (title === "") throw core.issue("create", "invalid_input", "会话标题不能为空");
    }
    const source = input.source ?? this.source;
    const schoolName = input.schoolName === undefined ? this.schoolName : input.schoolName;
    let record: ConversationSummary | null;
    try {
      record = conversationSummaryOf(await core.ports.conversation.createConversation(title, source, schoolName));
      if (record === null) throw new Error("创建会话失败");
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      throw core.failure("create", "创建会话失败", error);
    }
    const summary = record;
    if (core.isCurrent(lifecycle)) {
      core.publish({ conversations: upsertConversation(core.snapshot.conversations, summary) });
      core.setDetail(summary.id, { ...summary, messages: [], tasks: [], runs: [] });
      core.publish({ activeConversationId: summary.id, issue: null });
    }
    return summary.id;
  };

  readonly renameConversation = async (conversationId: number, title: string): Promise<void> => {
    const core = this.core;
    const lifecycle = core.requireActive("rename");
    this.requireConversationId("rename", conversationId);
    const trimmed = typeof title === "string" ? title.trim() : "";
    if (trimmed === "") throw core.issue("rename", "invalid_input", "会话标题不能为空");
    let record: ConversationSummary | null;
    try {
      record = conversationSummaryOf(
        await core.ports.conversation.renameConversation(conversationId, { title: trimmed }),
      );
      if (record === null) throw new Error("重命名会话失败");
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      throw core.failure("rename", "重命名会话失败", error);
    }
    if (!core.isCurrent(lifecycle)) return;
    const summary = record;
    core.publish({ conversations: upsertConversation(core.snapshot.conversations, summary) });
    const held = core.detail(conversationId);
    if (held) core.setDetail(conversationId, { ...held, title: summary.title, updated_at: summary.updated_at });
    core.publish({ issue: null });
  };

  readonly deleteConversation = async (conversationId: number): Promise<void> => {
    const core = this.core;
    const lifecycle = core.requireActive("delete");
    this.requireConversationId("delete", conversationId);
    try {
      await core.ports.conversation.deleteConversation(conversationId);
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      throw core.failure("delete", "删除会话失败", error);
    }
    if (!core.isCurrent(lifecycle)) return;
    this.runs.abortConversation(conversationId);
    const details = new Map(core.snapshot.conversationDetails);
    details.delete(conversationId);
    core.publish({
      conversations: core.snapshot.conversations.filter((item) => item.id !== conversationId),
      activeConversationId:
        core.snapshot.activeConversationId === conversationId ? null : core.snapshot.activeConversationId,
      conversationDetails: details,
      issue: null,
    });
  };

  // ---- files -------------------------------------------------------------------------------------

  readonly uploadFile = async (file: Blob, onProgress?: UploadProgress): Promise<UploadRecord> => {
    const core = this.core;
    const lifecycle = core.requireActive("upload");
    try {
      const record = await core.ports.artifact.uploadFile(file, onProgress);
      if (core.isCurrent(lifecycle)) core.clearIssue();
      return record;
    } catch (error) {
      if (!core.isCurrent(lifecycle)) throw error;
      throw core.failure("upload", "上传文件失败", error);
    }
  };

  readonly downloadConversationFile = (path: string): Promise<Blob> => {
    return this.loadConversationFile(path, "download", undefined, true);
  };

  readonly previewConversationFile = async (
    path: string,
    signal?: AbortSignal,
    active = true,
    limit?: BodyLimit,
  ): Promise<Blob> => {
    const trimmed = this.requireFilePath(path, "preview");
    return this.loadConversationFile(withPreviewQuery(trimmed, active), "preview", signal, active, limit);
  };

  private requireFilePath(path: string, action: "preview" | "download"): string {
    this.core.requireActive(action);
    const trimmed = typeof path === "string" ? path.trim() : "";
    if (trimmed === "") {
      throw this.core.issue(
        action,
        "invalid_input",
        action === "preview" ? "文件预览地址不能为空" : "文件下载地址不能为空",
      );
    }
    return trimmed;
  }

  private async loadConversationFile(
    path: string,
    action: "preview" | "download",
    signal: AbortSignal | undefined,
    report: boolean,
    limit?: BodyLimit,
  ): Promise<Blob> {
    const core = this.core;
    const trimmed = this.requireFilePath(path, action);
    const lifecycle = core.lifecycle;
    try {
      const blob = await core.ports.artifact.getFileBlob(trimmed, { signal, cache: "no-store" }, { limit });
      if (signal?.aborted) throw new DOMException("文件预览已取消", "AbortError");
      if (report && core.isCurrent(lifecycle)) core.clearIssue();
      return blob;
    } catch (error) {
      // A preview refused for its size is the caller's own refusal, not a failure of the store.
      if (signal?.aborted || !core.isCurrent(lifecycle) || !report || limit?.refuses(error)) throw error;
      throw core.failure(action, action === "preview" ? "预览文件失败" : "下载文件失败", error);
    }
  }

  // ---- runs --------------------------------------------------------------------------------------

  readonly sendMessage = (input: SendMessageInput): Promise<number> => {
    return this.runs.send(input, (conversation) => this.createConversation(conversation));
  };

  /** Fails at once (without a promise) when the store is disposed or inactive. */
  readonly stopConversation = (conversationId: number): Promise<void> => {
    return this.runs.stop(conversationId);
  };

  readonly unlockResearchResult = async (conversationId: number, taskId: string): Promise<void> => {
    const core = this.core;
    const lifecycle = core.requireActive("refresh");
    await core.ports.conversation.unlockResearchResult(conversationId, taskId);
    const detail = await core.ports.conversation.getConversation(conversationId);
    if (!core.isCurrent(lifecycle)) return;
    core.setDetail(conversationId, detail);
    await core.ports.onAccountChanged();
  };

  readonly readRunHistory = async (runId: string): Promise<RunState> => {
    const core = this.core;
    const lifecycle = core.requireActive("refresh");
    const gone = () => new Error("会话已退出，请重新打开任务过程");
    const record = await core.ports.run.getRun(runId);
    if (!core.isCurrent(lifecycle)) throw gone();
    if (record.run_id !== runId) throw new Error("任务过程身份不匹配");
    let state = createRunState(runId);
    while (state.lastEventSeq < record.last_event_seq) {
      const events = await core.ports.run.listRunEvents(runId, state.lastEventSeq);
      if (!core.isCurrent(lifecycle)) throw gone();
      const known = events.filter((event) => event.seq <= record.last_event_seq);
      if (known.length === 0) throw new Error("任务过程记录不完整，请稍后重试");
      for (const event of known) state = applyRunEvent(state, event);
    }
    return state;
  };

  private requireConversationId(action: IssueAction, conversationId: unknown): void {
    if (!isConversationId(conversationId)) throw this.core.issue(action, "invalid_input", "会话编号无效");
  }
}

export function createConversationRuntime(options: ConversationRuntimeOptions): ConversationRuntime {
  return new ConversationRuntime(options);
}
