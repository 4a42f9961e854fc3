/**
 * Orders two date-time texts by the instant they name, so "…08Z" comes before "…08.500Z" and an offset
 * such as "+08:00" counts. When either text cannot be read as a time, the texts are ordered as texts.
 * Negative when `a` is earlier, positive when later, 0 when the same instant.
 */
export function compareInstants(a: string, b: string): number {
  const left = Date.parse(a);
  const right = Date.parse(b);
  if (Number.isFinite(left) && Number.isFinite(right)) return left - right;
  return a < b ? -1 : a > b ? 1 : 0;
}
