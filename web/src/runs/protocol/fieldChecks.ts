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
  return typeof value === "string" && value.trim() !== "";
}

export interface FieldChecks {
  fail(message: string, path: string, value: unknown): never;
  object(value: unknown, path: string): JsonObject;
  nonEmptyText(value: unknown, path: string): string;
  textOrNull(value: unknown, path: string): string | null;
  integer(value: unknown, path: string, min: number): number;
  integerOrNull(value: unknown, path: string, min: number): number | null;
  oneOf<T extends string>(value: unknown, path: string, allowed: readonly T[]): T;
  oneOfOrNull<T extends string>(value: unknown, path: string, allowed: readonly T[]): T | null;
}

export function createFieldChecks(
  makeError: ContractErrorFactory,
  numbers: "integer-only" | "finite-first",
): FieldChecks {
  const fail = (message: string, path: string, value: unknown): never => {
    throw makeError(message, path, value);
  };
  const integer = (value: unknown, path: string, min: number): number => {
    if (numbers === "finite-first" && (typeof value !== "number" || !Number.isFinite(value))) {
      fail(`${path} must be a finite number`, path, value);
    }
    if (typeof value !== "number" || !Number.isInteger(value) || value < min) {
      fail(`${path} must be an integer >= ${min}`, path, value);
    }
    return value as number;
  };
  const oneOf = <T extends string>(value: unknown, path: string, allowed: readonly T[]): T => {
    if (typeof value !== "string" || !(allowed as readonly string[]).includes(value)) {
      fail(`${path} contains an unsupported value`, path, value);
    }
    return value as T;
  };
  return {
    fail,
    object(value, path) {
      if (!isJsonObject(value)) fail(`${path} must be an object`, path, value);
      return value as JsonObject;
    },
    nonEmptyText(value, path) {
      if (!isNonEmptyText(value)) fail(`${path} must be a non-empty string`, path, value);
      return value as string;
    },
    textOrNull(value, path) {
      if (value !== null && typeof value !== "string") fail(`${path} must be a string or null`, path, value);
      return value as string | null;
    },
    integer,
    integerOrNull: (value, path, min) => (value === null ? null : integer(value, path, min)),
    oneOf,
    oneOfOrNull: (value, path, allowed) => (value === null ? null : oneOf(value, path, allowed)),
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
