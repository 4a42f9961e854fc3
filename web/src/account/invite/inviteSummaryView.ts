import type { ServiceRecord } from "../store/accountTypes";

export type InviteAvailability = "loading" | "unavailable" | "invalid" | "ready";

export interface InviteTier {
  purchase: number;
  reward: number;
}

export interface InviteView {
  availability: InviteAvailability;
  transferAmount: number;
  transferDisabled: boolean;
  percentage: number;
  tiers: InviteTier[];
  validationIssue: string | null;
}

export const INVALID_SUMMARY_TEXT = "邀请奖励数据格式无效，请刷新后重试。";

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
const isNonBlankText = (value: unknown) => typeof value === "string" && value.trim() !== "";
const isNonNegative = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value >= 0;

function validReward(entry: unknown): boolean {
  return (
    isRecord(entry) &&
    isNonNegative(entry.reward_amount) &&
    typeof entry.reward_role === "string" &&
    typeof entry.created_at === "string"
  );
}

/** The tiers ascending by purchase amount, or null when one breaks the rules. Keys and values are read as numbers. */
function readTiers(tiers: unknown): InviteTier[] | null {
  if (!isRecord(tiers)) return null;
  const list: InviteTier[] = [];
  for (const [key, value] of Object.entries(tiers)) {
    const purchase = Number(key);
    // Tier values are read as numbers: a blank reward is 0.
    const reward = Number(value);
    if (!Number.isFinite(purchase) || purchase <= 0 || !Number.isFinite(reward) || reward < 0) return null;
    list.push({ purchase, reward });
  }
  return list.sort((a, b) => a.purchase - b.purchase);
}

export function inviteView(
  summary: ServiceRecord | null,
  loading: boolean,
  conversionStatus: "idle" | "submitting",
): InviteView {
  const empty = { transferAmount: 0, transferDisabled: true, percentage: 0, tiers: [], validationIssue: null };
  if (!summary) return { availability: loading ? "loading" : "unavailable", ...empty };
  const tiers = readTiers(summary.reward_tiers);
  const rate = summary.cashback_rate;
  const valid =
    isNonBlankText(summary.invite_code) &&
    isNonBlankText(summary.invite_url) &&
    isNonNegative(summary.cash_wallet_balance) &&
    isNonNegative(rate) &&
    Number.isFinite(rate * 100) &&
    isNonNegative(summary.inviter_reward_total) &&
    isNonNegative(summary.invited_reward_total) &&
    Number.isInteger(summary.invited_user_count) &&
    (summary.invited_user_count as number) >= 0 &&
    Array.isArray(summary.rewards) &&
    summary.rewards.every(validReward) &&
    tiers !== null;
  if (!valid) return { availability: "invalid", ...empty, validationIssue: INVALID_SUMMARY_TEXT };
  const balance = summary.cash_wallet_balance as number;
  return {
    availability: "ready",
    transferAmount: balance,
    transferDisabled: conversionStatus === "submitting" || balance <= 0,
    percentage: (rate as number) * 100,
    tiers: tiers ?? [],
    validationIssue: null,
  };
}

/** An integer as it is, otherwise two decimals without trailing zeros: 12.5, 7.13. */
export function formatPercentage(value: number): string {
  if (Number.isInteger(value)) return String(value);
  // Read back at 12 digits first, so 0.07125 × 100 rounds as the 7.125 it stands for.
  const hundredths = Math.round(Number((Math.abs(value) * 100).toPrecision(12)));
  const text = (hundredths / 100).toFixed(2).replace(/0+$/, "").replace(/\.$/, "");
  return value < 0 && hundredths > 0 ? `-${text}` : text;
}
