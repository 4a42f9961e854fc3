// Shape checks for the account service's answers: a wrong shape fails the operation with its own text.
import type { School, SessionUser } from "../../api/contracts/userRecords";
import type { ConfirmationTarget, RechargeOrder, ServiceRecord } from "./accountTypes";

/** A service answer of the wrong shape; it fails with code "invalid_response" and the operation's fallback text. */
export class InvalidAnswer extends Error {}

export function isRecord(value: unknown): value is ServiceRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function expectRecord(value: unknown): ServiceRecord {
  if (!isRecord(value)) throw new InvalidAnswer();
  return value;
}

export function expectList(value: unknown): ServiceRecord[] {
  if (!Array.isArray(value) || !value.every(isRecord)) throw new InvalidAnswer();
  return value as ServiceRecord[];
}

export function expectSchools(value: unknown): School[] {
  return expectList(value).map(({ id, name }) => {
    if (typeof id !== "number" || !Number.isInteger(id) || typeof name !== "string") throw new InvalidAnswer();
    return { id, name };
  });
}

export function expectOrder(value: unknown): RechargeOrder {
  const order = expectRecord(value);
  if (typeof order.order_no !== "string" || order.order_no === "") throw new InvalidAnswer();
  return order as RechargeOrder;
}

export function expectUser(value: unknown): SessionUser {
  const user = expectRecord(value);
  if (user.id === undefined || user.id === null) throw new InvalidAnswer();
  return user as SessionUser;
}

export function isNonBlankText(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

export function isNonNegativeNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value) && value >= 0;
}

/** An absolute http(s) address without credentials, trimmed; anything else is null. */
export function httpUrlOrNull(value: unknown): string | null {
  if (!isNonBlankText(value)) return null;
  const trimmed = value.trim();
  try {
    const url = new URL(trimmed);
    if ((url.protocol === "http:" || url.protocol === "https:") && url.username === "" && url.password === "")
      return trimmed;
  } catch {
    // not an absolute URL
  }
  return null;
}

export function sameTarget(a: ConfirmationTarget, b: ConfirmationTarget): boolean {
  if (a.mode !== b.mode) return false;
  return a.mode === "qr" || (b.mode === "wechat_jsapi" && a.requestUrl === b.requestUrl);
}

export function validJsapiAnswers(requestId: number, confirm: unknown, signature: unknown): confirm is ServiceRecord {
  if (!isRecord(confirm) || !isRecord(signature)) return false;
  return (
    confirm.withdraw_request_id === requestId &&
    isNonBlankText(confirm.mchid) &&
    isNonBlankText(confirm.appid) &&
    isNonBlankText(confirm.package_info) &&
    typeof signature.appid === "string" &&
    signature.appid === confirm.appid &&
    typeof signature.timestamp === "number" &&
    Number.isInteger(signature.timestamp) &&
    signature.timestamp > 0 &&
    isNonBlankText(signature.nonce_str) &&
    isNonBlankText(signature.signature)
  );
}
