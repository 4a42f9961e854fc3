/** The settings sections, in the settings view's order. */
export const SETTINGS_SECTIONS = [
  "profile",
  "usage",
  "recharge",
  "invite-rewards",
  "withdraw",
  "application",
  "support",
] as const;
export type SettingsSection = (typeof SETTINGS_SECTIONS)[number];

export const SETTINGS_SECTION_TABLE: readonly { key: SettingsSection; label: string; description: string }[] = [
  { key: "profile", label: "个人资料", description: "账号信息与学校绑定" },
  { key: "usage", label: "积分与使用", description: "积分、用量与流水" },
  { key: "recharge", label: "充值与订单", description: "购买积分与订单状态" },
  { key: "invite-rewards", label: "邀请与奖励", description: "邀请链接、奖励与积分转入" },
  { key: "withdraw", label: "积分提现", description: "微信绑定、提现与确认收款" },
  { key: "application", label: "应用设置", description: "外观、版本与应用更新" },
  { key: "support", label: "支持", description: "留言反馈与版本信息" },
];

export const DEFERRAL_SUFFIX = "。已保留当前页面，请先保存、提交或清空未完成内容，再查看应用更新。";

/** What a section's fields hold that is not sent yet, read at the moment of asking. */
export type UnsavedCheck = () => string | null;
export type UnsavedCheckSlot = { current: UnsavedCheck | null };

/** The user's saved school as the selector spells it: "" unconfirmed, "none" for no school, else the id. */
export function savedSchoolValue(
  user: { school_id?: unknown; school_selection_confirmed?: unknown } | null | undefined,
): string {
  if (!user || user.school_selection_confirmed !== true) return "";
  return user.school_id === null || user.school_id === undefined ? "none" : String(user.school_id);
}

/** A failure's message, or the fallback when it has none. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message.trim() !== "" ? error.message : fallback;
}
