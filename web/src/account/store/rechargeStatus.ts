import { parseDateTime } from "../../lib/dateTime";
import type { CheckoutStatus, RechargeOrder } from "./accountTypes";

// Provider statuses that still wait for the payer count as pending, so their QR code stays payable.
const PENDING = new Set(["pending", "notpay", "userpaying", "wait_buyer_pay"]);
const FAILED = new Set(["failed", "payerror", "refund"]);
const CLOSED = new Set(["closed", "trade_closed", "cancelled", "canceled", "revoked"]);

/** The order's status text, trimmed and lower-cased; a non-text counts as empty. */
function normalisedStatus(order: { status?: unknown }): string {
  return typeof order.status === "string" ? order.status.trim().toLowerCase() : "";
}

/** Whether the order's `expired_at` is a date-time at or before `now`. */
export function orderHasExpired(order: { expired_at?: unknown }, now: number): boolean {
  const expiry = parseDateTime(order.expired_at);
  return expiry !== null && expiry <= now;
}

/** The checkout status of an order, or null when the service answered a status outside the table. */
export function resolveCheckoutStatus(order: { status?: unknown; expired_at?: unknown }, now: number): Exclude<CheckoutStatus, "poll_failed"> | null {
  const status = normalisedStatus(order);
  if (status === "paid") return "paid";
  if (PENDING.has(status)) return orderHasExpired(order, now) ? "expired" : "pending";
  if (FAILED.has(status)) return "failed";
  if (CLOSED.has(status)) return "closed";
  if (status === "expired") return "expired";
  return null;
}

/** The issue text of a status outside the table, naming it exactly as received. */
export function unknownStatusText(order: { status?: unknown }): string {
  const raw = typeof order.status === "string" ? order.status : order.status === undefined || order.status === null ? "" : String(order.status);
  return `充值订单返回未知状态：${raw === "" ? "(empty)" : raw}`;
}

/** The order first, then the list without its namesake: the latest receipt of an order replaces the older one. */
export function mergeRechargeOrder(list: readonly RechargeOrder[], order: RechargeOrder): RechargeOrder[] {
  return [order, ...list.filter((entry) => entry.order_no !== order.order_no)];
}
