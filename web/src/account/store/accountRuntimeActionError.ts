import { IssueError } from "../../lib/issueError";
import type { AccountIssue } from "./accountTypes";

/** The error every refused or failed account action rejects with; `issue` is what the domain shows. */
export class AccountRuntimeActionError extends IssueError<AccountIssue> {
  override readonly name = "AccountRuntimeActionError";
}
