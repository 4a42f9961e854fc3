/** A failure answered as `{"detail": ...}` with the given status. */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    readonly detail: unknown,
    readonly headers: Record<string, string> = {},
  ) {
    super(typeof detail === "string" ? detail : `HTTP ${status}`);
    this.name = "HttpError";
  }
}

/** Validation failure in the list form: `{"detail":[{"loc":[...],"msg":...,"type":...}]}`. */
export function invalidField(loc: string[], msg: string, type = "value_error"): HttpError {
  return new HttpError(422, [{ loc: ["body", ...loc], msg, type }]);
}

export const notFound = (what = "资源不存在"): HttpError => new HttpError(404, what);
