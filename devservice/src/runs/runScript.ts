import { HttpError } from "../http/errors.js";
import type { RunScript } from "../state/store.js";

export function defaultRunScript(): RunScript {
  return {
    mode: "stream",
    kind: null,
    outcome: "completed",
    eventDelayMs: null,
    breakAfterEvents: null,
    invalidUtf8AfterEvents: null,
    badSequenceAtEvent: null,
    stallAfterEvents: null,
    silentAfterEvents: null,
    keepAliveMs: null,
    deltaCount: null,
    answer: null,
    terminalReason: null,
    errorMessage: null,
  };
}

function count(body: Record<string, unknown>, key: string, min: number): number | null {
  const value = body[key];
  if (value === undefined || value === null || value === false) return null;
  if (typeof value !== "number" || !Number.isInteger(value) || value < min) {
    throw new HttpError(422, `${key} must be an integer >= ${min}`);
  }
  return value;
}

function optionalText(body: Record<string, unknown>, key: string): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== "string" || value.trim() === "") throw new HttpError(422, `${key} must be a non-blank string`);
  return value;
}

/** Reads a run script from the control API; `true` for a flag picks a sensible event. */
export function parseRunScript(body: Record<string, unknown>): RunScript {
  const script = defaultRunScript();
  const mode = body.mode ?? "stream";
  if (mode !== "stream" && mode !== "background") throw new HttpError(422, 'mode must be "stream" or "background"');
  script.mode = mode;
  const kind = body.kind ?? null;
  if (kind !== null && kind !== "assistant" && kind !== "research" && kind !== "image_generation") {
    throw new HttpError(422, 'kind must be "assistant", "research" or "image_generation"');
  }
  script.kind = kind;
  const outcome = body.outcome ?? "completed";
  if (outcome !== "completed" && outcome !== "failed")
    throw new HttpError(422, 'outcome must be "completed" or "failed"');
  script.outcome = outcome;
  script.eventDelayMs = count(body, "eventDelayMs", 0);
  script.breakAfterEvents = count(body, "breakAfterEvents", 1);
  script.stallAfterEvents = count(body, "stallAfterEvents", 0);
  script.silentAfterEvents = count(body, "silentAfterEvents", 1);
  script.keepAliveMs = count(body, "keepAliveMs", 10);
  script.deltaCount = count(body, "deltas", 1);
  if (script.deltaCount !== null && script.deltaCount > 200_000)
    throw new HttpError(422, "deltas must be at most 200000");
  script.answer = optionalText(body, "answer");
  script.terminalReason = optionalText(body, "terminalReason");
  script.errorMessage = optionalText(body, "errorMessage");
  if ((script.terminalReason !== null || script.errorMessage !== null) && outcome !== "failed") {
    throw new HttpError(422, 'terminalReason and errorMessage need outcome "failed"');
  }
  if (script.terminalReason === "completed" || script.terminalReason === "user_cancelled") {
    throw new HttpError(422, "terminalReason must name a failure");
  }
  script.invalidUtf8AfterEvents = body.invalidUtf8 === true ? 1 : count(body, "invalidUtf8", 1);
  script.badSequenceAtEvent = body.badSequence === true ? 3 : count(body, "badSequence", 2);
  return script;
}
