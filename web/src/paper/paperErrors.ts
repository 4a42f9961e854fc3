import { ApiError, statusOf } from "../api/apiError";
import { AgentProtocolError } from "../runs/protocol/errors";

export type PaperIssueAction =
  "select" | "refresh" | "write" | "setup" | "create" | "continue" | "cancel" | "context" | "references";
export type PaperIssueCode = "conflict" | "protocol_error" | "invalid_input" | "request_failed";

export interface PaperIssue {
  action: PaperIssueAction;
  code: PaperIssueCode;
  status: number | null;
  message: string;
}

/** A refusal of the caller's input or of the paper's current state, raised before anything is sent. */
export class PaperInputError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "PaperInputError";
  }
}

/** The chapters must be looked at again before a paper is assembled; shown as a status, not an alert. */
export class PaperAssemblyReviewRequired extends Error {
  constructor(message: string) {
    super(message);
    this.name = "PaperAssemblyReviewRequired";
  }
}

const FALLBACK_MESSAGE = "论文工作区请求失败。";

export function toPaperIssue(action: PaperIssueAction, error: unknown): PaperIssue {
  const status = statusOf(error);
  const code: PaperIssueCode =
    error instanceof ApiError && error.status === 409
      ? "conflict"
      : error instanceof AgentProtocolError
        ? "protocol_error"
        : // A request that could not even be formed (the fetch layer's type error) is refused input too.
          error instanceof PaperInputError || error instanceof TypeError
          ? "invalid_input"
          : "request_failed";
  let message = FALLBACK_MESSAGE;
  if (typeof error === "string") {
    if (error.trim() !== "") message = error;
  } else if (error instanceof Error && error.message.trim() !== "") {
    message = error.message;
  }
  return { action, code, status, message };
}
