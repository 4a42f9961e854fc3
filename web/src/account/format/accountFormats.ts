export const ABSENT_AMOUNT = "—";

// Beyond this no amount is counted to the cent: such a number is a broken record, not a balance.
const LARGEST_AMOUNT = Number.MAX_SAFE_INTEGER / 100;

function toNumber(value: unknown): number | null {
  const parsed =
    typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  return Number.isFinite(parsed) && Math.abs(parsed) <= LARGEST_AMOUNT ? parsed : null;
}

/**
 * A points amount with exactly two decimals, an exact half rounded away from zero; "—" when absent.
 * The scaled value is read back at 12 significant digits first, so 1.005 counts as the half it was written as.
 */
export function formatPoints(value: unknown): string {
  const amount = toNumber(value);
  if (amount === null) return ABSENT_AMOUNT;
  const cents = Math.round(Number((Math.abs(amount) * 100).toPrecision(12)));
  const text = (cents / 100).toFixed(2);
  return amount < 0 && cents > 0 ? `-${text}` : text;
}

/** The platform balance of a wallet overview: `platform_balance`, else the older `wallet` member. */
export function platformBalanceOf(overview: unknown): unknown {
  if (typeof overview !== "object" || overview === null) return undefined;
  const record = overview as { platform_balance?: { balance?: unknown } | null; wallet?: { balance?: unknown } | null };
  return record.platform_balance?.balance ?? record.wallet?.balance;
}

const grouped = new Intl.NumberFormat("en-US", { maximumFractionDigits: 0 });

/** A token count with its digits grouped by three: 1,234,567. */
export function formatTokens(value: number): string {
  return grouped.format(Math.round(value));
}
