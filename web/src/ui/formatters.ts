// Dates, sizes and durations of the chat. Formatters are built once: rows format on every render.
const FILE_TIME = new Intl.DateTimeFormat("zh-CN", {
  year: "numeric",
  month: "2-digit",
  day: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  hourCycle: "h23",
});
const MONTH_DAY = new Intl.DateTimeFormat("zh-CN", { month: "2-digit", day: "2-digit" });

function parsed(text: string | null | undefined): Date | null {
  if (!text) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** year/month/day hour:minute in the local time zone; empty when unreadable. */
export function formatFileTime(text: string | null | undefined): string {
  const date = parsed(text);
  return date ? FILE_TIME.format(date) : "";
}

/** month/day in the local time zone ("03/05"); empty when unreadable. */
export function formatConversationDate(text: string | null | undefined): string {
  const date = parsed(text);
  return date ? MONTH_DAY.format(date) : "";
}

export function formatFileSize(bytes: number | null): string {
  if (bytes === null) return "大小未知";
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1048576).toFixed(1)} MB`;
}

export function formatAttachmentSize(bytes: number | null): string {
  return bytes === null ? "" : formatFileSize(bytes);
}

/** "1小时5秒", "2分钟", "0秒"; null when there is no duration to tell. */
export function formatDuration(ms: number): string | null {
  if (typeof ms !== "number" || !Number.isFinite(ms) || ms < 0) return null;
  const s = Math.floor(ms / 1000);
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const r = s % 60;
  if (h > 0) return `${h}小时${m > 0 ? `${m}分钟` : ""}${r > 0 ? `${r}秒` : ""}`;
  if (m > 0) return `${m}分钟${r > 0 ? `${r}秒` : ""}`;
  return `${r}秒`;
}

export interface DurationRecord {
  started_at?: string | null;
  finished_at?: string | null;
}

const UNRECORDED = "耗时未记录";

/** The label of a reply's process: waiting, running so far, or the total. */
export function describeDuration(record: DurationRecord | null | undefined, live: boolean, nowMs: number): string {
  if (!record) return UNRECORDED;
  if (live && !record.started_at) return "等待运行";
  const started = parsed(record.started_at)?.getTime();
  if (started === undefined) return UNRECORDED;
  if (live) {
    const duration = formatDuration(nowMs - started);
    return duration === null ? UNRECORDED : `已运行 ${duration}`;
  }
  const finished = parsed(record.finished_at)?.getTime();
  if (finished === undefined) return UNRECORDED;
  const duration = formatDuration(finished - started);
  return duration === null ? UNRECORDED : `用时 ${duration}`;
}
