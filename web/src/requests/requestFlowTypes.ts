// What the request flow reads and calls, as narrow ports, and the state it publishes.
import type { ClarificationRequest, RequestClient, RequestInput } from "../api/clients/requestClient";
import type { SelectedSkill } from "../api/contracts/skills";
import type { SelectedTemplate } from "../api/contracts/selectedTemplate";
import type { SnapshotStore } from "../lib/storeBase";
import type { ConversationDetail } from "../runs/protocol/records";
import type { Scheduler } from "../runs/transport/timerScheduler";

export type { ClarificationRequest, RequestInput };

/** The activity of a live run, as far as the flow needs it. */
export interface FlowActivity {
  runId: string | null;
}

export interface FlowConversationIssue {
  action: string;
  code: string;
  message: string;
}

export interface FlowConversationSnapshot {
  activeConversationId: number | null;
  activeConversation: ConversationDetail | null;
  activityByConversationId: ReadonlyMap<number, FlowActivity>;
  issue?: FlowConversationIssue | null;
}

export interface FlowSendMessageInput {
  target: { type: "existing"; conversationId: number };
  content: string;
  attachments: RequestInput["attachments"];
  requestId: string;
  selectedSkills: SelectedSkill[];
  selectedTemplate: SelectedTemplate | null;
  onAccepted: () => void;
  /** Gives up a post whose run is not accepted yet. */
  signal: AbortSignal;
}

export interface FlowConversationPort extends SnapshotStore<FlowConversationSnapshot> {
  createConversation(input: { source: string; schoolName: string | null }): Promise<number>;
  selectConversation(conversationId: number): Promise<void>;
  sendMessage(input: FlowSendMessageInput): Promise<unknown>;
}

export interface FlowPaperJob {
  job_id: string;
}

export interface FlowPaperWorkspace {
  project: { project_id: string } | null;
  latest_auto_draft_job: FlowPaperJob | null;
}

export interface FlowPaperTemplate {
  template_id: number;
  name: string;
}

export interface FlowPaperSnapshot {
  workspace: FlowPaperWorkspace | null;
  options: { templates: FlowPaperTemplate[] } | null;
  issue?: { message: string } | null;
}

/** The paper store as the flow uses it. */
export interface FlowPaperPort extends SnapshotStore<FlowPaperSnapshot> {
  freshContext(): Promise<Record<string, unknown> | null | undefined>;
  refresh(): Promise<unknown>;
  /** True while the service works on the paper. */
  isWorkActive(): boolean;
}

/** The composer's draft, as far as a submission reads it. */
export interface FlowDraft {
  conversationId: number | null;
  revision: number;
  content: string;
  attachments: RequestInput["attachments"];
  selectedSkills: SelectedSkill[];
  paper: { template: FlowPaperTemplate; referenceMaterial: string } | null;
  chapter?: { sectionKeys: string[]; title: string; action: string } | null;
  taskIntent?: string | null;
}

/** What the flow dispatches to the composer's draft; a restored draft is the one it read from that store. */
export type FlowDraftAction<Draft extends FlowDraft = FlowDraft> =
  | { type: "clear" }
  | { type: "restore-submission"; conversationId: number | null; expectedRevision: number; draft: Draft }
  | { type: "bind-submission"; conversationId: number; expectedRevision: number }
  | { type: "clear-submission"; conversationId: number; expectedRevision: number }
  | { type: "restore-question"; conversationId: number; draft: Draft };

/** The draft store of the mounted composer; read afresh at every step. */
export interface FlowDraftPort<Draft extends FlowDraft = FlowDraft> {
  current(): Draft;
  dispatch(action: FlowDraftAction<Draft>): void;
  beginSubmission(): void;
  endSubmission(succeeded: boolean): void;
}

/** The attachment uploads of the mounted composer. */
export interface FlowUploadsPort {
  /** True while an attachment is still uploading or has failed. */
  isBlocked(): boolean;
}

export interface RequestFlowPorts {
  requests: Pick<
    RequestClient,
    | "get"
    | "latest"
    | "forTask"
    | "prepare"
    | "answer"
    | "selectChapters"
    | "createPaper"
    | "continuePaper"
    | "cancel"
    | "resumeChapterHandoff"
  >;
  conversations: FlowConversationPort;
  paper: FlowPaperPort;
  drafts: FlowDraftPort;
  /** Holds off update installation; throws while an update installs. Absent: nothing to hold. */
  beginLocalOperation: ((text: string) => () => void) | null;
  scheduler: Scheduler;
  uploads: FlowUploadsPort;
  newRequestKey(): string;
  /** Leaves a trace of a failure that another store already shows the user. */
  report(what: string, error: unknown): void;
}

export interface UnconfirmedSend {
  requestId: string;
  input: RequestInput;
  error: unknown;
  restoredRevision: number | null;
}

export interface PendingEcho {
  conversationId: number | null;
  content: string;
  selectedSkills: SelectedSkill[];
  selectedTemplate: SelectedTemplate | null;
}

export interface ExecutionWatch {
  requestId: string;
  conversationId: number;
  priorMessageIds: readonly number[];
  /**
   * The service accepted the run the message started. The held request is then executed: until the read
   * that follows the run it still says `ready`, but it waits for no decision (no 继续执行).
   */
  accepted: boolean;
}

export interface RejectedPaperNote {
  jobId: string | null;
  active: boolean;
  message: string;
}

export interface TrackedRequest {
  conversationId: number | null;
  requestId: string | null;
}

export interface RequestFlowState {
  held: ClarificationRequest | null;
  tracked: TrackedRequest | null;
  unconfirmed: ReadonlyMap<number, UnconfirmedSend>;
  /**
   * The conversation of the latest running operation; `undefined` for none (null is the new conversation).
   * It stays set while a run the operation started streams, until the request is read after it.
   */
  busyConversationId: number | null | undefined;
  /** Conversations with a request operation running, its run included; a second operation there is dropped. */
  inFlight: ReadonlySet<number | null>;
  /**
   * Conversations whose request operation is in flight: it waits on the service (a prepare, an answer, a
   * paper call, a message post whose run is not accepted yet). This is what the composer is disabled for.
   * Once the service accepted the run, the conversation leaves this set: the user may type while the run
   * goes on, and the run's activity holds sending; a send after the run waits for the operation's last read.
   */
  awaitingService: ReadonlySet<number | null>;
  generation: number;
  errorText: string | null;
  /**
   * The failed read of the request state, with the error text it left and what the user reads for it: a
   * read is no submission. It speaks only while the error text is still the one it left.
   */
  readFailure: { errorText: string; message: string } | null;
  pendingEcho: PendingEcho | null;
  regenerationTarget: string | null;
  executionWatch: ExecutionWatch | null;
  summaryOpen: boolean;
  rejectedPaperNote: RejectedPaperNote | null;
  requestLoadedConversationId: number | null;
  submissionCounter: number;
  /** The paper setup dialog of the chat is open. */
  paperSetupOpen: boolean;
  /** Counts the flow's requests to show the paper panel; the chat opens it on each new count. */
  paperPanelOpenings: number;
}

export const INITIAL_REQUEST_FLOW_STATE: RequestFlowState = Object.freeze({
  held: null,
  tracked: null,
  unconfirmed: new Map(),
  busyConversationId: undefined,
  inFlight: new Set(),
  awaitingService: new Set(),
  generation: 0,
  errorText: null,
  readFailure: null,
  pendingEcho: null,
  regenerationTarget: null,
  executionWatch: null,
  summaryOpen: false,
  rejectedPaperNote: null,
  requestLoadedConversationId: null,
  submissionCounter: 0,
  paperSetupOpen: false,
  paperPanelOpenings: 0,
}) as RequestFlowState;
