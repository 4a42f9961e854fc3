// The three ways a service record or a run event can be refused. Each keeps the offending value and the
// JSON-path-like location so a failure can be reported exactly where it happened.

/** A task record that does not meet its contract. */
export class TaskContractError extends Error {
  readonly path: string;
  readonly value: unknown;

  constructor(message: string, path: string, value: unknown) {
    super(message);
    this.name = "TaskContractError";
    this.path = path;
    this.value = value;
  }
}

/** A run, message, tool call, research plan, run event or accepted run that does not meet its contract. */
export class RunContractError extends Error {
  readonly path: string;
  readonly value: unknown;

  constructor(message: string, path: string, value: unknown) {
    super(message);
    this.name = "RunContractError";
    this.path = path;
    this.value = value;
  }
}

export const AGENT_PROTOCOL_ERROR_CODES = [
  "CONVERSATION_MISMATCH",
  "MESSAGE_TARGET_NOT_FOUND",
  "INVALID_MESSAGE_TARGET",
  "INVALID_RUN_IDENTITY",
  "INVALID_RUN_SEQUENCE",
  "INVALID_RUN_TRANSITION",
  "INVALID_ACCEPTED_RESPONSE",
  "INVALID_ARTIFACT",
  "INVALID_STRUCTURED_RESULT",
  "UNSUPPORTED_STRUCTURED_RESULT_VERSION",
  "UNSUPPORTED_STRUCTURED_ACTION",
  "UNSUPPORTED_TASK_KIND",
  "UNSUPPORTED_TASK_STATUS",
  "UNSUPPORTED_TERMINAL_REASON",
  "INVALID_TASK_TERMINAL_STATE",
  "INVALID_PAPER_PROGRESS",
] as const;

export type AgentProtocolErrorCode = (typeof AGENT_PROTOCOL_ERROR_CODES)[number];

/** Records that are each valid but do not fit together (sequence, identity, transition). */
export class AgentProtocolError extends Error {
  readonly code: AgentProtocolErrorCode;
  readonly path: string;
  readonly value: unknown;

  constructor(code: AgentProtocolErrorCode, message: string, path: string, value: unknown) {
    super(message);
    this.name = "AgentProtocolError";
    this.code = code;
    this.path = path;
    this.value = value;
  }
}
