import type { RuntimeIssue } from "./runtimeTypes";

/** The error every refusal and failure of a conversation store action rejects with. */
export class RuntimeActionError extends Error {
  readonly issue: RuntimeIssue;
  override readonly cause: unknown;

  constructor(issue: RuntimeIssue, cause?: unknown) {
    super(issue.message);
    this.name = "RuntimeActionError";
    this.issue = issue;
    this.cause = cause;
  }
}
