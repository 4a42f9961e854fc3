import { readableErrorText } from "../lib/readableErrorText";
import type { School, SessionUser } from "../api/contracts/userRecords";

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** A user record the screens can work with: an object with an id. */
export function isUsableUser(value: unknown): value is SessionUser {
  if (!isRecord(value)) return false;
  const { id } = value;
  return (typeof id === "number" && Number.isFinite(id)) || (typeof id === "string" && id !== "");
}

/** A token the credential store can keep: text that is not blank. */
export function isUsableToken(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

export const INVALID_SCHOOL_LIST = "学校列表格式无效";

/** The school list answer, checked for the two members the selectors use. */
export function parseSchoolList(value: unknown): School[] {
  if (!Array.isArray(value)) throw new Error(INVALID_SCHOOL_LIST);
  return value.map((item) => {
    if (!isRecord(item) || typeof item.id !== "number" || !Number.isInteger(item.id) || typeof item.name !== "string") {
      throw new Error(INVALID_SCHOOL_LIST);
    }
    return { id: item.id, name: item.name };
  });
}

/** The text of a failure: an Error's message, anything else as its text form; reduced when unreadable. */
export function failureText(error: unknown): string {
  return readableErrorText(error, error instanceof Error ? error.message : String(error));
}
