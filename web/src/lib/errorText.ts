import { readableErrorText } from "./readableErrorText";

/**
 * The text of a failure: an Error's message, a text unchanged, anything else as its JSON text;
 * markup, dumps and parse messages are reduced to a short readable text.
 */
export function errorText(error: unknown): string {
  return readableErrorText(error, rawText(error));
}

function rawText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}
