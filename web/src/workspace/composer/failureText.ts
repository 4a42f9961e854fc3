import { readableErrorText } from "../../lib/readableErrorText";

/** What a failed load says on the line that offers "重试": the failure in the user's words, else the fallback. */
export function failureText(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message : typeof error === "string" ? error : "";
  return message.trim() === "" ? fallback : readableErrorText(error, message);
}
