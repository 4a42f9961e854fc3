// Every time the user sees. The chat's own times (the file shelf, the sidebar) are in the computer's
// zone; the account's times (orders, the ledger, withdrawals, rewards, messages) are in Asia/Shanghai,
// the zone the service keeps its books in, wherever the computer is. Formatters are built once: rows
// format on every render.
import { parseDateTime } from "../lib/dateTime";

const LOCAL_DATE_TIME = new Intl.DateTimeFormat("zh-CN", {
  year: "numeric",
  month: "2-digit",
  day: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  hourCycle: "h23",
});
const LOCAL_MONTH_DAY = new Intl.DateTimeFormat("zh-CN", { month: "2-digit", day: "2-digit" });
const SHANGHAI = new Intl.DateTimeFormat("en-GB", {
  timeZone: "Asia/Shanghai",
  year: "numeric",
  month: "2-digit",
  day: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  hourCycle: "h23",
});

function parsed(text: string | null | undefined): Date | null {
  if (!text) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** year/month/day hour:minute in the local time zone; empty when unreadable. */
export function formatFileTime(text: string | null | undefined): string {
  const date = parsed(text);
  return date ? LOCAL_DATE_TIME.format(date) : "";
}

/** month/day in the local time zone ("03/05"); empty when unreadable. */
export function formatConversationDate(text: string | null | undefined): string {
  const date = parsed(text);
  return date ? LOCAL_MONTH_DAY.format(date) : "";
}

/** The date-time laid out from its Asia/Shanghai parts; "-" when absent; a text that is not a date-time as it is. */
function formatShanghaiTime(value: unknown, layout: (parts: Record<string, string>) => string): string {
  if (value === null || value === undefined || value === "") return "-";
  const time = parseDateTime(value);
  if (time === null) return String(value);
  const parts: Record<string, string> = {};
  for (const part of SHANGHAI.formatToParts(time)) parts[part.type] = part.value;
  return layout(parts);
}

/** "03/05 14:07" in Asia/Shanghai; "-" when absent; a text that is not a date-time as it is. */
export function formatShortTime(value: unknown): string {
  return formatShanghaiTime(value, (p) => `${p.month}/${p.day} ${p.hour}:${p.minute}`);
}

/** "2025/03/05 14:07" in Asia/Shanghai; "-" when absent; a text that is not a date-time as it is. */
export function formatLongTime(value: unknown): string {
  return formatShanghaiTime(value, (p) => `${p.year}/${p.month}/${p.day} ${p.hour}:${p.minute}`);
}
