// Turning any rejection of a shell command or a file operation into a plain code and message.

export interface NormalizedCommandError {
  code: string | null;
  message: string;
}

function trimmedText(value: unknown): string | null {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}

/** {code, message} of any rejection: a shell error record, an Error, a text, or anything else. */
export function normalizeCommandError(value: unknown): NormalizedCommandError {
  if (typeof value === "object" && value !== null) {
    const record = value as { code?: unknown; message?: unknown };
    const message = trimmedText(record.message);
    if (message !== null) return { code: typeof record.code === "string" ? record.code : null, message };
  }
  return { code: null, message: trimmedText(value) ?? "未知错误" };
}

/** The detail shown after a save failure's Chinese lead-in. */
export function describeSaveError(error: unknown): string {
  if (error instanceof Error && error.message.trim() !== "") return error.message.trim();
  if (typeof error === "object" && error !== null) {
    const message = trimmedText((error as { message?: unknown }).message);
    if (message !== null) return message;
  }
  return trimmedText(error) ?? "未知错误";
}
