import { resolveCheckoutStatus } from "../store/rechargeStatus";

export type DisplayStatus = "pending" | "paid" | "expired" | "failed" | "closed" | "unknown";

const LABELS: Record<DisplayStatus, string> = {
  pending: "待支付",
  paid: "已支付",
  expired: "已过期",
  failed: "支付失败",
  closed: "已关闭",
  unknown: "状态未知",
};

/**
 * What the screen shows for an order, against the time now. It follows the store's status table, so the
 * provider statuses the store keeps polling as pending (such as "NOTPAY") still show the QR code.
 */
export function displayStatus(order: { status?: unknown; expired_at?: unknown }, now: number): DisplayStatus {
  return resolveCheckoutStatus(order, now) ?? "unknown";
}

export function displayLabel(status: DisplayStatus): string {
  return LABELS[status];
}

export function channelName(channel: unknown): string {
  if (channel === "wechat") return "微信";
  if (channel === "alipay") return "支付宝";
  if (channel === null || channel === undefined || channel === "") return "-";
  return String(channel);
}
