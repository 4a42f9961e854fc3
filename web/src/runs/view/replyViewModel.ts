import type { ConversationMessage, TaskRecord } from "../protocol/records";
import { checkReplyArtifact, invalidArtifact } from "./artifactRules";
import { parseStructuredResult } from "./structuredResult";
import { buildTaskView } from "./taskView";
import type { ReplyBlock, ReplyViewModel } from "./types";

/** Notices that only restate why the task failed; the failure card already says it. */
const FAILURE_NOTICE_CODES: readonly string[] = [
  "ocr_fact_required",
  "task_timeout",
  "task_interrupted",
  "empty_result",
  "file_precheck_required",
  "file_precheck_failed",
  "model_error",
  "insufficient_balance",
  "unknown_error",
];

/** Retry suggestions the regenerate button replaces on a finished reply. */
const RETRY_ACTION_IDS: readonly string[] = ["worker-retry", "unknown-error-retry"];

export function buildReplyViewModel(message: ConversationMessage, task: TaskRecord | null): ReplyViewModel {
  const thought = typeof message.thought?.content === "string" ? message.thought.content.trim() : "";
  const content = typeof message.content === "string" ? message.content : "";
  const failed = task?.status === "failed";
  const stopped = failed || task?.status === "cancelled";
  const errorText = typeof task?.error_message === "string" ? task.error_message.trim() : null;
  const answer = failed && errorText !== null && content.trim() === errorText ? "" : content;
  const taskView = task ? buildTaskView(task) : null;
  const structured = parseStructuredResult(message.structured_result);

  const notice =
    structured.safetyNotice && taskView?.terminalState && FAILURE_NOTICE_CODES.includes(structured.safetyNotice.code)
      ? null
      : structured.safetyNotice;
  const actions = stopped
    ? structured.actions.filter((action) => !RETRY_ACTION_IDS.includes(action.id))
    : structured.actions;

  const artifacts: unknown = message.artifacts;
  if (!Array.isArray(artifacts)) invalidArtifact("artifacts must be an array", "artifacts", artifacts);
  (artifacts as unknown[]).forEach((artifact, i) => checkReplyArtifact(artifact, `artifacts[${i}]`));

  const blocks: ReplyBlock[] = [];
  if (taskView?.isActive)
    blocks.push({
      kind: "task-status",
      text: taskView.statusText,
      hint: taskView.statusHint,
      isFinalizing: taskView.isFinalizing,
    });
  if (taskView?.terminalState) blocks.push({ kind: "terminal-state", state: taskView.terminalState });
  if (thought !== "") blocks.push({ kind: "thought", content: thought });
  if (answer !== "") blocks.push({ kind: "answer", content: answer });
  if (notice) blocks.push({ kind: "safety-notice", notice });
  if (actions.length > 0) {
    // The tone follows the position among the actions that remain.
    const shown = actions.map((action, i) => ({
      ...action,
      tone: i === 0 ? ("primary" as const) : ("secondary" as const),
    }));
    blocks.push({ kind: "suggested-actions", actions: shown, label: structured.actionGroupLabel });
  }
  return { task: taskView, blocks };
}
