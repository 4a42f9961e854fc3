import { HttpError } from "../http/errors.js";
import type { Fault } from "../state/store.js";

export function parseFault(body: Record<string, unknown>): Fault {
  const path = body.path;
  if (typeof path !== "string" || path === "") throw new HttpError(422, "path must be a non-empty string");
  if (path.startsWith("re:")) {
    try {
      new RegExp(path.slice(3));
    } catch {
      throw new HttpError(422, "path regex does not compile");
    }
  }
  const method = body.method ?? null;
  if (method !== null && (typeof method !== "string" || method === ""))
    throw new HttpError(422, "method must be a string");
  const status = body.status ?? null;
  if (
    status !== null &&
    (typeof status !== "number" ||
      !Number.isInteger(status) ||
      status < 0 ||
      status > 599 ||
      (status > 0 && status < 100))
  ) {
    throw new HttpError(422, "status must be 0 (drop the connection) or an HTTP status");
  }
  const count = body.count ?? 1;
  if (typeof count !== "number" || !Number.isInteger(count) || count < 1)
    throw new HttpError(422, "count must be an integer >= 1");
  const delayMs = body.delayMs ?? 0;
  if (typeof delayMs !== "number" || !Number.isFinite(delayMs) || delayMs < 0 || delayMs > 600_000) {
    throw new HttpError(422, "delayMs must be between 0 and 600000");
  }
  const hold = body.hold ?? false;
  if (typeof hold !== "boolean") throw new HttpError(422, "hold must be a boolean");
  if (status === null && delayMs === 0 && !hold) throw new HttpError(422, "a fault needs a status, a delay or a hold");
  const after = body.after ?? false;
  if (typeof after !== "boolean") throw new HttpError(422, "after must be a boolean");
  if (after && status === null) throw new HttpError(422, "an after fault needs a status");
  const headers = body.headers ?? {};
  if (
    typeof headers !== "object" ||
    headers === null ||
    Array.isArray(headers) ||
    Object.values(headers).some((v) => typeof v !== "string")
  ) {
    throw new HttpError(422, "headers must map names to strings");
  }
  return {
    method: method === null ? null : (method as string).toUpperCase(),
    path,
    status: status as number | null,
    body: body.body,
    headers: headers as Record<string, string>,
    remaining: count,
    delayMs,
    hits: 0,
    after,
    hold,
  };
}

/** Takes the first fault that matches the call, counting it down. */
export function takeFault(faults: Fault[], method: string, path: string, search: string): Fault | null {
  const index = faults.findIndex((f) => {
    if (f.method !== null && f.method !== method) return false;
    if (f.path.startsWith("re:")) return new RegExp(f.path.slice(3)).test(path + search);
    return f.path === path;
  });
  if (index < 0) return null;
  const fault = faults[index]!;
  fault.remaining--;
  fault.hits++;
  if (fault.remaining <= 0) faults.splice(index, 1);
  return fault;
}
