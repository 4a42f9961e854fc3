import type { WalletOverviewView } from "../frame/storePorts";

/** The platform balance with two decimals (halves away from zero), or "—" when unknown. */
export function platformBalanceText(overview: WalletOverviewView | null | undefined): string {
  const raw = overview?.platform_balance?.balance ?? overview?.wallet?.balance;
  if (raw === null || raw === undefined || (typeof raw === "string" && raw.trim() === "")) return "—";
  const value = Number(raw);
  return Number.isFinite(value) ? value.toFixed(2) : "—";
}

/** The avatar letter: the user name's first character, upper-cased. */
export function avatarLetter(username: string): string {
  const first = Array.from(username)[0];
  return first === undefined ? "" : first.toUpperCase();
}
