// The view records the chat screens draw; built per render from the run protocol's records.
import type { ConversationMessage, TaskStatus } from "../protocol/records";

export type FailureKind =
  | "cancelled"
  | "timeout"
  | "worker_lost"
  | "ocr_blocked"
  | "empty_result"
  | "model_error"
  | "failed"
  | "file_precheck"
  | "insufficient_balance";

export interface FailureCard {
  kind: FailureKind;
  title: string;
  reason: string;
  suggestion: string;
}

export interface TaskView {
  status: TaskStatus;
  isActive: boolean;
  isFinalizing: boolean;
  statusText: string;
  statusHint: string;
  terminalState: FailureCard | null;
}

export interface SuggestedAction {
  id: string;
  label: string;
  prompt: string;
  tone: "primary" | "secondary";
}

export interface SafetyNotice {
  code: string;
  level: string;
  title: string;
  message: string;
}

export interface StructuredResultView {
  actions: SuggestedAction[];
  safetyNotice: SafetyNotice | null;
  actionGroupLabel: string | null;
}

export type ReplyBlock =
  | { kind: "task-status"; text: string; hint: string; isFinalizing: boolean }
  | { kind: "terminal-state"; state: FailureCard }
  | { kind: "thought"; content: string }
  | { kind: "answer"; content: string }
  | { kind: "safety-notice"; notice: SafetyNotice }
  | { kind: "suggested-actions"; actions: SuggestedAction[]; label: string | null };

export interface ReplyViewModel {
  task: TaskView | null;
  blocks: ReplyBlock[];
}

export interface MessageSlot {
  message: ConversationMessage;
  representedMessageIds: number[];
}

export type FileStatus = "available" | "expired" | "deleted";

export interface ConversationFile {
  status: FileStatus;
  key: string;
  /** Sources only: the attachment's id. */
  attachmentId?: number;
  displayName: string;
  sizeBytes: number | null;
  isPreviewable: boolean;
  downloadUrl: string;
  previewUrl: string | null;
  createdAt: string;
}

export interface GeneratedFileGroup {
  messageId: number;
  requestSummary: string | null;
  createdAt: string;
  files: ConversationFile[];
  sequence: number;
}

export interface ConversationFiles {
  retentionDays: number | null;
  sources: ConversationFile[];
  generatedGroups: GeneratedFileGroup[];
  totalCount: number;
}
