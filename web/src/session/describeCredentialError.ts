/** A readable text for whatever a credential command rejected with (usually {operation, message}). */
export function describeCredentialError(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  if (error === null || error === undefined) return "未知错误";
  if (typeof error === "object") {
    const record = error as { message?: unknown; operation?: unknown };
    const message = typeof record.message === "string" ? record.message.trim() : "";
    const operation = typeof record.operation === "string" ? record.operation.trim() : "";
    if (message !== "") return operation !== "" ? `${operation}: ${message}` : message;
    try {
      return JSON.stringify(error) ?? "无法读取系统凭据错误详情";
    } catch {
      return "无法读取系统凭据错误详情";
    }
  }
  return String(error);
}
