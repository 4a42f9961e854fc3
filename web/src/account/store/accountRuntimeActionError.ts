import type { AccountIssue } from "./accountTypes";

/** The error every refused or failed account action rejects with; `issue` is what the domain shows. */
export class AccountRuntimeActionError extends Error {
  readonly issue: AccountIssue;
  override readonly cause: unknown;

  constructor(issue: AccountIssue, cause?: unknown) {
    super(issue.message);
    this.name = "AccountRuntimeActionError";
    this.issue = issue;
    this.cause = cause;
  }
}
