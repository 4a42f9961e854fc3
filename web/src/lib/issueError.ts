/** An error that carries the issue a store shows for a refused or failed action; `cause` is what went wrong below. */
export class IssueError<Issue extends { message: string }> extends Error {
  readonly issue: Issue;
  override readonly cause: unknown;

  constructor(issue: Issue, cause?: unknown) {
    super(issue.message);
    this.issue = issue;
    this.cause = cause;
  }
}
