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
    trickleAfterEvents: null,
    trickleMs: null,
    runId: null,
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

/** One event count, or rising counts: the run waits after each in turn until it is resumed. */
function stallPoints(value: unknown): number[] | null {
  if (value === undefined || value === null || value === false) return null;
  const points = Array.isArray(value) ? value : [value];
  const rising = points.every(
    (point, i) =>
      typeof point === "number" && Number.isInteger(point) && point >= 0 && (i === 0 || point > points[i - 1]),
  );
  if (points.length === 0 || !rising)
    throw new HttpError(422, "stallAfterEvents must be an integer >= 0 or rising integers");
  return points as number[];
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
  script.stallAfterEvents = stallPoints(body.stallAfterEvents);
  script.silentAfterEvents = count(body, "silentAfterEvents", 1);
  script.trickleAfterEvents = count(body, "trickleAfterEvents", 1);
  script.trickleMs = count(body, "trickleMs", 1);
  if ((script.trickleAfterEvents === null) !== (script.trickleMs === null))
    throw new HttpError(422, "trickleAfterEvents and trickleMs go together");
  // Any text, "." and ".." too: the page must cope with ids it cannot put into a path.
  const runId = body.runId ?? null;
  if (runId !== null && (typeof runId !== "string" || runId === "")) throw new HttpError(422, "runId must be a text");
  script.runId = runId;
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
