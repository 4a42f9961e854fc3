import type { ServiceState } from "../state/store.js";
import type { Account } from "../state/types.js";

export const round2 = (n: number) => Math.round(n * 100) / 100;

export function addTransaction(
  state: ServiceState,
  account: Account,
  entry: {
    accountType: "platform_balance" | "cash_wallet";
    type: string;
    note: string | null;
    amount: number;
    now: string;
  },
): void {
  if (entry.accountType === "platform_balance")
    account.platformBalance = round2(account.platformBalance + entry.amount);
  else account.cashWalletBalance = round2(account.cashWalletBalance + entry.amount);
  account.transactions.unshift({
    id: state.nextId("transaction"),
    account_type: entry.accountType,
    transaction_type: entry.type,
    note: entry.note,
    amount: round2(entry.amount),
    balance_after: entry.accountType === "platform_balance" ? account.platformBalance : account.cashWalletBalance,
    created_at: entry.now,
  });
}

export function priceOf(kind: string): number {
  return kind === "research" ? 2.5 : 0.5;
}

/** Charges a finished run (never below zero) and records its usage. */
export function chargeRun(
  state: ServiceState,
  account: Account,
  run: { conversationId: number; taskId: string; kind: string; outputChars: number; now: string },
): void {
  const price = priceOf(run.kind);
  const charged = round2(Math.min(price, Math.max(0, account.platformBalance)));
  const prompt = 800 + run.outputChars * 2;
  const completion = run.outputChars * 3;
  account.usage.unshift({
    id: state.nextId("usage"),
    conversation_id: run.conversationId,
    task_id: run.taskId,
    model_name: "tessary-research-1",
    prompt_tokens: prompt,
    completion_tokens: completion,
    total_tokens: prompt + completion,
    delivered_images: 0,
    billable_amount: charged.toFixed(2),
    created_at: run.now,
  });
  if (charged > 0) {
    addTransaction(state, account, {
      accountType: "platform_balance",
      type: "task_charge",
      note: run.kind === "research" ? "研究任务扣费" : "对话扣费",
      amount: -charged,
      now: run.now,
    });
  }
}
