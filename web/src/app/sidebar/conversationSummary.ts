// Built once: the sidebar formats every row's date on each render, and building a formatter is costly.
const MONTH_DAY = new Intl.DateTimeFormat("zh-CN", { month: "2-digit", day: "2-digit" });

/** Month and day of a conversation's last change in the zh-CN date format ("03/05"); empty when unreadable. */
export function formatMonthDay(updatedAt: string | null | undefined): string {
  if (!updatedAt) return "";
  const date = new Date(updatedAt);
  if (Number.isNaN(date.getTime())) return "";
  return MONTH_DAY.format(date);
}
