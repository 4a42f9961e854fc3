// Service times are ISO 8601 date-times; a text without an offset is local time.
const DATE_TIME = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?$/i;

/** The instant in milliseconds since the epoch, or null when the value is not a date-time text. */
export function parseDateTime(value: unknown): number | null {
  if (typeof value !== "string") return null;
  const text = value.trim();
  if (!DATE_TIME.test(text)) return null;
  const time = Date.parse(text.replace(" ", "T"));
  return Number.isFinite(time) ? time : null;
}
