import { IssueError } from "../../lib/issueError";
import type { RuntimeIssue } from "./runtimeTypes";

/** The error every refusal and failure of a conversation store action rejects with. */
export class RuntimeActionError extends IssueError<RuntimeIssue> {
  override readonly name = "RuntimeActionError";
}
