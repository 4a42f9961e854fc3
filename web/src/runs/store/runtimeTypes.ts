import type {
  AcceptedRun,
  ConversationDetail,
  ResearchPlan,
  RunEvent,
  RunRecord,
  ToolActivity,
} from "../protocol/records";
import type { RunStateRegistry } from "../protocol/runState";
import type { RunReplayFollower } from "../transport/runReplayFollower";
import type { RunStreamClient } from "../transport/runStreamClient";
import type { Scheduler } from "../transport/timerScheduler";
import type { BodyLimit } from "../../api/apiClient";
import type { FrameBatch } from "../../lib/frameBatch";
import type { UploadProgress, UploadRecord } from "../../api/clients/conversationClients";
import type { SelectedSkill } from "../../api/contracts/skills";
import type { SelectedTemplate } from "../../api/contracts/selectedTemplate";

/** A conversation as the list answers it; the store reads `id` and `updated_at`, screens `title` and `source`. */
export interface ConversationSummary {
  id: number;
  title?: string | null;
  source?: string | null;
  school_name?: string | null;
  updated_at: string;
  [field: string]: unknown;
}

export type IssueAction =
  | "activate"
  | "refresh"
  | "select"
  | "create"
  | "rename"
  | "delete"
  | "upload"
  | "download"
  | "preview"
  | "send"
  | "cancel"
  | "follow";

export type IssueCode =
  | "disposed"
  | "inactive"
  | "invalid_input"
  | "run_active"
  | "run_not_found"
  | "insufficient_balance"
  | "runtime_failed"
  | "request_failed";

/** The latest failure the user should see. */
export interface RuntimeIssue {
  action: IssueAction;
  code: IssueCode;
  message: string;
  /** The HTTP status of the service error behind it, else null. */
  status: number | null;
  /** Set on failures of opening a conversation and of following a run. */
  conversationId?: number;
}

export type ActivityPhase = "sending" | "following" | "finalizing" | "cancelling";

/** What the screens show while a run of a conversation is live. */
export interface ConversationActivity {
  runId: string | null;
  phase: ActivityPhase;
  stage: string | null;
  statusText: string | null;
  progressEntries: string[];
  tools: ToolActivity[];
  researchPlan: ResearchPlan | null;
  researchPlanIssue: string | null;
  planChanges: string[];
}

export interface ConversationRuntimeSnapshot {
  active: boolean;
  conversations: ConversationSummary[];
  /** Whether `conversations` is what the service answered; false until a list read succeeds. */
  conversationsKnown: boolean;
  /**
   * Why the list is not known: the failure of its last read, kept apart from `issue`, which later actions
   * (opening a conversation) replace. Null once a read succeeds.
   */
  listIssue: RuntimeIssue | null;
  activeConversationId: number | null;
  activeConversation: ConversationDetail | null;
  conversationDetails: ReadonlyMap<number, ConversationDetail>;
  loading: boolean;
  activityByConversationId: ReadonlyMap<number, ConversationActivity>;
  issue: RuntimeIssue | null;
}

export interface ConversationPort {
  listConversations(): Promise<unknown>;
  getConversation(conversationId: number): Promise<ConversationDetail>;
  createConversation(title?: string | null, source?: string | null, schoolName?: string | null): Promise<unknown>;
  renameConversation(conversationId: number, body: { title: string }): Promise<unknown>;
  deleteConversation(conversationId: number): Promise<unknown>;
  unlockResearchResult(conversationId: number, taskId: string): Promise<unknown>;
}

export interface ArtifactPort {
  uploadFile(file: Blob, onProgress?: UploadProgress): Promise<UploadRecord>;
  getFileBlob(path: string, init?: RequestInit, options?: { limit?: BodyLimit }): Promise<Blob>;
}

export interface RunPort {
  getRun(runId: string): Promise<RunRecord>;
  listRunEvents(runId: string, after: number): Promise<RunEvent[]>;
  cancelRun(runId: string): Promise<RunRecord>;
}

export interface ConversationRuntimePorts {
  conversation: ConversationPort;
  artifact: ArtifactPort;
  run: RunPort;
  stream: Pick<RunStreamClient, "sendConversationMessage">;
  background: Pick<RunReplayFollower, "follow">;
  /** Called after work that may have spent points. */
  onAccountChanged(): Promise<unknown>;
}

export interface ConversationRuntimeOptions {
  source: string;
  schoolName?: string | null;
  ports: ConversationRuntimePorts;
  /** The current time as ISO 8601 UTC text with milliseconds. */
  now?: () => string;
  /** Timers of the load and follow recovery; tests pass a controllable one. */
  scheduler?: Scheduler;
  /** The frames a streamed reply's growth is told by; the page's shared batch unless a test passes its own. */
  frames?: FrameBatch;
}

export interface CreateConversationInput {
  title?: string | null;
  source?: string;
  schoolName?: string | null;
}

export type SendTarget =
  { type: "existing"; conversationId: number } | { type: "new"; conversation?: CreateConversationInput };

export interface SendMessageInput {
  target: SendTarget;
  content: string;
  attachments?: UploadRecord[];
  selectedSkills?: SelectedSkill[];
  selectedTemplate?: SelectedTemplate | null;
  paperContext?: unknown;
  requestId?: string;
  /** Called once when the service has taken the message. */
  onAccepted?: () => void;
  /**
   * The caller gives up the send: while the run is not known yet, the post is stopped and its
   * placeholders go, without an issue (the caller says what happened). A known run goes on.
   */
  signal?: AbortSignal;
}

export type { AcceptedRun, BodyLimit, RunStateRegistry, UploadProgress, UploadRecord };
