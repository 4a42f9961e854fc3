// Sizes and durations of the chat (times are in timeFormats.ts).
function parsed(text: string | null | undefined): Date | null {
  if (!text) return null;
  const date = new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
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
