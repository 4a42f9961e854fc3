import { HttpError, invalidField } from "./errors.js";

type Body = Record<string, unknown>;

export function text(body: Body, key: string, opts: { allowBlank?: boolean } = {}): string {
  const value = body[key];
  if (typeof value !== "string") throw invalidField([key], `${key} 必须是字符串`, "string_type");
  if (!opts.allowBlank && value.trim() === "") throw invalidField([key], `${key} 不能为空`);
  return value;
}

export function optionalText(body: Body, key: string): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== "string") throw invalidField([key], `${key} 必须是字符串或 null`, "string_type");
  return value;
}

export function integer(body: Body, key: string, min: number): number {
  const value = body[key];
  if (typeof value !== "number" || !Number.isInteger(value) || value < min) {
    throw invalidField([key], `${key} 必须是不小于 ${min} 的整数`, "int_type");
  }
  return value;
}

export function positiveNumber(body: Body, key: string): number {
  const value = body[key];
  if (typeof value !== "number" || !Number.isFinite(value) || value <= 0) {
    throw invalidField([key], `${key} 必须是大于 0 的数字`, "float_type");
  }
  return value;
}

export function textList(body: Body, key: string, opts: { optional?: boolean } = {}): string[] {
  const value = body[key];
  if (value === undefined && opts.optional) return [];
  if (!Array.isArray(value) || value.some((v) => typeof v !== "string")) {
    throw invalidField([key], `${key} 必须是字符串列表`, "list_type");
  }
  return value as string[];
}

export function objectList(body: Body, key: string): Record<string, unknown>[] {
  const value = body[key];
  if (value === undefined) return [];
  if (!Array.isArray(value) || value.some((v) => v === null || typeof v !== "object" || Array.isArray(v))) {
    throw invalidField([key], `${key} 必须是对象列表`, "list_type");
  }
  return value as Record<string, unknown>[];
}

export function has(body: Body, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(body, key);
}

/** Query integer such as `limit`, clamped to [1, max]; absent gives the fallback. */
export function queryLimit(query: URLSearchParams, fallback: number, max = 100): number {
  const raw = query.get("limit");
  if (raw === null) return fallback;
  const n = Number(raw);
  if (!/^\d+$/.test(raw) || n < 1) {
    throw new HttpError(422, [{ loc: ["query", "limit"], msg: "limit 必须是正整数", type: "int_parsing" }]);
  }
  return Math.min(n, max);
}
