import { AgentProtocolError } from "../protocol/errors";
import type { SafetyNotice, StructuredResultView, SuggestedAction } from "./types";

type Json = Record<string, unknown>;

const ROOT = "structured_result";

function isObject(value: unknown): value is Json {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function invalid(message: string, path: string, value: unknown): never {
  throw new AgentProtocolError("INVALID_STRUCTURED_RESULT", message, path, value);
}

function object(value: unknown, path: string): Json {
  if (!isObject(value)) invalid(`${path} must be an object`, path, value);
  return value as Json;
}

function text(value: unknown, path: string): string {
  if (typeof value !== "string" || value.trim() === "") invalid(`${path} must be a non-empty string`, path, value);
  return (value as string).trim();
}

function parseActions(value: unknown): SuggestedAction[] {
  if (!Array.isArray(value)) invalid(`${ROOT}.actions must be an array`, `${ROOT}.actions`, value);
  const seen = new Set<string>();
  return (value as unknown[]).map((raw, i) => {
    const path = `${ROOT}.actions[${i}]`;
    const action = object(raw, path);
    if (action.kind !== "send_user_message") {
      throw new AgentProtocolError(
        "UNSUPPORTED_STRUCTURED_ACTION",
        `Unsupported structured action kind: ${String(action.kind)}`,
        `${path}.kind`,
        action.kind,
      );
    }
    text(action.source, `${path}.source`);
    text(action.safety_level, `${path}.safety_level`);
    const id = text(action.id, `${path}.id`);
    if (seen.has(id)) invalid(`Duplicate structured action id: ${id}`, `${path}.id`, action.id);
    seen.add(id);
    const label = text(action.label, `${path}.label`);
    const prompt = text(action.prompt, `${path}.prompt`);
    return { id, label, prompt, tone: i === 0 ? "primary" : "secondary" };
  });
}

function parseGroupLabel(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  const path = `${ROOT}.render_hints`;
  const hints = object(value, path);
  for (const key of Object.keys(hints)) {
    if (key !== "action_group_label")
      invalid(`Unsupported structured result render hint: ${key}`, `${path}.${key}`, hints[key]);
  }
  const label = hints.action_group_label;
  if (label === null || label === undefined) return null;
  if (typeof label !== "string")
    invalid(`${path}.action_group_label must be a string or null`, `${path}.action_group_label`, label);
  const trimmed = (label as string).trim();
  return trimmed === "" ? null : trimmed;
}

function parseNotice(value: unknown): SafetyNotice | null {
  if (value === null || value === undefined) return null;
  const path = `${ROOT}.safety_notice`;
  const notice = object(value, path);
  return {
    code: text(notice.code, `${path}.code`),
    level: text(notice.level, `${path}.level`),
    title: text(notice.title, `${path}.title`),
    message: text(notice.message, `${path}.message`),
  };
}

/** Reads a reply's structured result; nothing (null or absent) gives no actions, no notice, no label. */
export function parseStructuredResult(value: unknown): StructuredResultView {
  if (value === null || value === undefined) return { actions: [], safetyNotice: null, actionGroupLabel: null };
  const result = object(value, ROOT);
  if (result.version !== "v1") {
    throw new AgentProtocolError(
      "UNSUPPORTED_STRUCTURED_RESULT_VERSION",
      `Unsupported structured result version: ${String(result.version)}`,
      `${ROOT}.version`,
      result.version,
    );
  }
  // Order matters: the first broken part is the one reported.
  const actions = parseActions(result.actions);
  const actionGroupLabel = parseGroupLabel(result.render_hints);
  const safetyNotice = parseNotice(result.safety_notice);
  return { actions, safetyNotice, actionGroupLabel };
}
