import { AgentProtocolError } from "./errors";
import type { ResearchPlan, RunEvent, RunEventOf, RunState, ToolActivity } from "./records";

/** Tools whose observations a research plan step may cite. */
const OBSERVATION_TOOLS: readonly string[] = ["execute_research_code", "read_conversation_history"];

const TARGETED_TYPES: readonly string[] = [
  "progress.appended",
  "content.delta",
  "run.completed",
  "run.failed",
  "run.cancelled",
];

export function createRunState(runId: string): RunState {
  if (typeof runId !== "string" || runId.trim() === "") {
    throw new AgentProtocolError("INVALID_RUN_IDENTITY", "run_id must be non-empty", "run_id", runId);
  }
  return {
    runId,
    userMessageId: null,
    assistantMessageId: null,
    status: null,
    transport: null,
    lastEventSeq: 0,
    stage: null,
    statusText: null,
    progressEntries: [],
    researchPlan: null,
    researchPlanIssue: null,
    planChanges: [],
    content: "",
    toolActivities: [],
    terminalReason: null,
    errorMessage: null,
    isTerminal: false,
  };
}

function targetedAssistantId(event: RunEvent): number | null {
  return TARGETED_TYPES.includes(event.type)
    ? (event.payload as { assistant_message_id: number }).assistant_message_id
    : null;
}

/** Throws when the event may not follow the state. The sequence test comes before the terminal test. */
export function checkRunEvent(state: RunState, event: RunEvent): void {
  if (event.run_id !== state.runId) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      `Run ${state.runId} cannot consume event for ${event.run_id}`,
      "event.run_id",
      event.run_id,
    );
  }
  const expected = state.lastEventSeq + 1;
  if (event.seq !== expected) {
    throw new AgentProtocolError(
      "INVALID_RUN_SEQUENCE",
      `Run ${state.runId} expected event seq ${expected}, received ${event.seq}`,
      "event.seq",
      event.seq,
    );
  }
  if (state.isTerminal) {
    throw new AgentProtocolError(
      "INVALID_RUN_TRANSITION",
      `Run ${state.runId} already reached a terminal state`,
      "event.type",
      event.type,
    );
  }
  if (state.lastEventSeq === 0 && event.type !== "run.started") {
    throw new AgentProtocolError(
      "INVALID_RUN_TRANSITION",
      "The first RunEvent must be run.started",
      "event.type",
      event.type,
    );
  }
  if (state.lastEventSeq > 0 && event.type === "run.started") {
    throw new AgentProtocolError("INVALID_RUN_TRANSITION", "run.started may only occur once", "event.type", event.type);
  }
  const target = targetedAssistantId(event);
  if (state.assistantMessageId !== null && target !== null && target !== state.assistantMessageId) {
    throw new AgentProtocolError(
      "INVALID_RUN_IDENTITY",
      `Run ${state.runId} targets assistant ${state.assistantMessageId}`,
      "event.payload.assistant_message_id",
      target,
    );
  }
}

function planBreaksHistory(state: RunState, plan: ResearchPlan): boolean {
  const previous = state.researchPlan;
  const expectedRevision = previous ? previous.revision + 1 : 1;
  if (plan.revision !== expectedRevision) return true;
  if (previous) {
    if (plan.steps.length < previous.steps.length) return true;
    const renamed = previous.steps.some((step, i) => {
      const next = plan.steps[i];
      return next === undefined || next.step_id !== step.step_id || next.title !== step.title;
    });
    if (renamed) return true;
  }
  const observed = new Set(
    state.toolActivities
      .filter((tool) => tool.status === "completed" && OBSERVATION_TOOLS.includes(tool.tool_name))
      .map((tool) => tool.tool_call_id),
  );
  return plan.steps.some((step) => step.tool_call_ids.some((id) => !observed.has(id)));
}

/** Checks the event against the state and answers the next state (the given one is left as it was). */
export function applyRunEvent(state: RunState, event: RunEvent): RunState {
  checkRunEvent(state, event);
  const next: RunState = { ...state, lastEventSeq: event.seq };
  switch (event.type) {
    case "run.started": {
      const { payload } = event;
      if (payload.user_message_id === payload.assistant_message_id) {
        throw new AgentProtocolError(
          "INVALID_RUN_IDENTITY",
          "Run user and assistant message identities must be distinct",
          "event.payload",
          payload,
        );
      }
      return {
        ...next,
        transport: payload.transport,
        status: payload.status,
        userMessageId: payload.user_message_id,
        assistantMessageId: payload.assistant_message_id,
      };
    }
    case "status.updated":
      return { ...next, status: event.payload.status, stage: event.payload.stage, statusText: event.payload.message };
    case "progress.appended": {
      const { payload } = event;
      const plan = payload.research_plan;
      if (plan !== undefined && planBreaksHistory(state, plan)) {
        throw new AgentProtocolError(
          "INVALID_RUN_TRANSITION",
          "Research plan must preserve identities, revision order and recorded observations",
          "research_plan",
          plan,
        );
      }
      return {
        ...next,
        progressEntries: [...state.progressEntries, payload.content],
        researchPlan: plan ?? state.researchPlan,
        researchPlanIssue: payload.research_plan_issue ?? state.researchPlanIssue,
        planChanges: plan ? [...state.planChanges, plan.summary] : state.planChanges,
      };
    }
    case "content.delta":
      return { ...next, content: state.content + event.payload.delta };
    case "tool.started": {
      const call = event.payload;
      if (state.toolActivities.some((tool) => tool.tool_call_id === call.tool_call_id)) {
        throw new AgentProtocolError(
          "INVALID_RUN_TRANSITION",
          "tool.started reused an existing tool_call_id",
          "event.payload.tool_call_id",
          call.tool_call_id,
        );
      }
      const started: ToolActivity = { ...call, status: "running" };
      return { ...next, toolActivities: [...state.toolActivities, started] };
    }
    case "tool.completed": {
      const call = event.payload;
      const index = state.toolActivities.findIndex(
        (tool) => tool.tool_call_id === call.tool_call_id && tool.status === "running",
      );
      if (index < 0 || state.toolActivities[index]!.tool_name !== call.tool_name) {
        throw new AgentProtocolError(
          "INVALID_RUN_TRANSITION",
          "tool.completed must match an active tool.started event",
          "event.payload.tool_call_id",
          call.tool_call_id,
        );
      }
      const toolActivities = state.toolActivities.slice();
      toolActivities[index] = { ...call, status: "completed" };
      return { ...next, toolActivities };
    }
    case "run.completed":
      return { ...next, status: "completed", terminalReason: null, errorMessage: null, isTerminal: true };
    case "run.failed":
      return {
        ...next,
        status: "failed",
        terminalReason: event.payload.terminal_reason,
        errorMessage: event.payload.message,
        isTerminal: true,
      };
    case "run.cancelled":
      return {
        ...next,
        status: "cancelled",
        terminalReason: event.payload.terminal_reason,
        errorMessage: null,
        isTerminal: true,
      };
  }
}

/** The state after text pieces in a row, as far as they may follow; a piece that may not ends them. */
export interface TextPiecesApplied {
  state: RunState;
  /** How many pieces, from the first, are in `state`. */
  taken: number;
  /** Their text, joined. */
  text: string;
  /** Why the piece after them was refused; null when every piece was taken. */
  fault: AgentProtocolError | null;
}

/**
 * Applies text pieces in a row as applyRunEvent would one by one, checking each, but makes one state for
 * them all: a burst of thousands costs one copy of the state and one join, not one of each per piece.
 */
export function applyTextPieces(state: RunState, pieces: readonly RunEventOf<"content.delta">[]): TextPiecesApplied {
  // A text piece changes only the sequence and the text, so each is checked against a state that moves
  // on by its sequence alone; this copy never leaves the function before it is whole.
  const next: RunState = { ...state };
  const texts: string[] = [];
  let fault: AgentProtocolError | null = null;
  for (const piece of pieces) {
    try {
      checkRunEvent(next, piece);
    } catch (error) {
      if (!(error instanceof AgentProtocolError)) throw error;
      fault = error;
      break;
    }
    next.lastEventSeq = piece.seq;
    texts.push(piece.payload.delta);
  }
  if (texts.length === 0) return { state, taken: 0, text: "", fault };
  const text = texts.join("");
  next.content = state.content + text;
  return { state: next, taken: texts.length, text, fault };
}

/** The run states of the executions a store drives, by run id. */
export class RunStateRegistry {
  readonly states = new Map<string, RunState>();

  start(runId: string): RunState {
    if (this.states.has(runId)) {
      throw new AgentProtocolError("INVALID_RUN_TRANSITION", `Run ${runId} is already registered`, "run_id", runId);
    }
    const state = createRunState(runId);
    this.states.set(runId, state);
    return state;
  }

  apply(event: RunEvent): RunState {
    const next = applyRunEvent(this.held(event.run_id), event);
    this.states.set(event.run_id, next);
    return next;
  }

  private held(runId: string): RunState {
    const held = this.states.get(runId);
    if (!held) {
      throw new AgentProtocolError("INVALID_RUN_IDENTITY", `Run ${runId} is not registered`, "event.run_id", runId);
    }
    return held;
  }

  /** Text pieces of one held run in a row (applyTextPieces); the pieces taken stay applied after a fault. */
  applyTextPieces(runId: string, pieces: readonly RunEventOf<"content.delta">[]): TextPiecesApplied {
    const applied = applyTextPieces(this.held(runId), pieces);
    this.states.set(runId, applied.state);
    return applied;
  }

  get(runId: string): RunState | null {
    return this.states.get(runId) ?? null;
  }

  remove(runId: string): boolean {
    return this.states.delete(runId);
  }

  clear(): void {
    this.states.clear();
  }
}
