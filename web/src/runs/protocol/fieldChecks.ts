// Shared field rules of the validators. The task validator and the run-side validators raise different
// error classes and differ in one rule (the run side reports a non-number before a non-integer), so the
// rules are built per side around the error they raise.

import { RunContractError, TaskContractError } from "./errors";

type ContractErrorFactory = (message: string, path: string, value: unknown) => Error;

export type JsonObject = Record<string, unknown>;

export function isJsonObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isNonEmptyText(value: unknown): value is string {
  if (typeof value !== "string" || value.length === 0) return false;
  // A visible ASCII character first cannot be trimmed away; only other texts need the full trim.
  const first = value.charCodeAt(0);
  return (first > 32 && first < 127) || value.trim() !== "";
}

/**
 * Every check takes the checked value's `path`, optionally with the `key` of the member checked under
 * it ("{path}.{key}"). The two are joined only when the check fails, so admitting a value builds no
 * strings: this matters on the run stream, which checks every event.
 */
export interface FieldChecks {
  fail(message: string, path: string, value: unknown): never;
  object(value: unknown, path: string, key?: string): JsonObject;
  nonEmptyText(value: unknown, path: string, key?: string): string;
  textOrNull(value: unknown, path: string, key?: string): string | null;
  integer(value: unknown, path: string, min: number, key?: string): number;
  integerOrNull(value: unknown, path: string, min: number, key?: string): number | null;
  oneOf<T extends string>(value: unknown, path: string, allowed: readonly T[], key?: string): T;
  oneOfOrNull<T extends string>(value: unknown, path: string, allowed: readonly T[], key?: string): T | null;
}

function pathOf(path: string, key: string | undefined): string {
  return key === undefined ? path : `${path}.${key}`;
}

export function createFieldChecks(
  makeError: ContractErrorFactory,
  numbers: "integer-only" | "finite-first",
): FieldChecks {
  const fail = (message: string, path: string, value: unknown): never => {
    throw makeError(message, path, value);
  };
  const failAt = (rule: string, path: string, key: string | undefined, value: unknown): never => {
    const at = pathOf(path, key);
    return fail(`${at} ${rule}`, at, value);
  };
  const integer = (value: unknown, path: string, min: number, key?: string): number => {
    if (typeof value === "number" && Number.isInteger(value) && value >= min) return value;
    if (numbers === "finite-first" && (typeof value !== "number" || !Number.isFinite(value))) {
      failAt("must be a finite number", path, key, value);
    }
    return failAt(`must be an integer >= ${min}`, path, key, value);
  };
  const oneOf = <T extends string>(value: unknown, path: string, allowed: readonly T[], key?: string): T => {
    if (typeof value !== "string" || !(allowed as readonly string[]).includes(value)) {
      failAt("contains an unsupported value", path, key, value);
    }
    return value as T;
  };
  return {
    fail,
    object(value, path, key) {
      if (!isJsonObject(value)) failAt("must be an object", path, key, value);
      return value as JsonObject;
    },
    nonEmptyText(value, path, key) {
      if (!isNonEmptyText(value)) failAt("must be a non-empty string", path, key, value);
      return value as string;
    },
    textOrNull(value, path, key) {
      if (value !== null && typeof value !== "string") failAt("must be a string or null", path, key, value);
      return value as string | null;
    },
    integer,
    integerOrNull: (value, path, min, key) => (value === null ? null : integer(value, path, min, key)),
    oneOf,
    oneOfOrNull: (value, path, allowed, key) => (value === null ? null : oneOf(value, path, allowed, key)),
  };
}

export const taskChecks = createFieldChecks(
  (message, path, value) => new TaskContractError(message, path, value),
  "integer-only",
);

export const runChecks = createFieldChecks(
  (message, path, value) => new RunContractError(message, path, value),
  "finite-first",
);

/** True when the member is missing (optional fields are then left out of the result). */
export function isAbsent(record: JsonObject, key: string): boolean {
  return record[key] === undefined;
}
