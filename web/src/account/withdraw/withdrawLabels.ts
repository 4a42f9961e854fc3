import type { ServiceRecord } from "../store/accountTypes";

const STATUS_LABELS: Record<string, string> = {
  pending: "待审核",
  approved: "待处理",
  waiting_user_confirm: "待确认收款",
  transferring: "转账中",
  manual_required: "提现异常，等待处理",
  failed: "转账失败，积分已退回",
  paid: "已打款",
  rejected: "已驳回，积分已退回",
};
const CONFIRMABLE = new Set(["waiting_user_confirm", "transferring", "manual_required"]);
const SETTLED_TRANSFER = new Set(["SUCCESS", "FAIL", "FAILED", "CANCELLED", "CANCELED", "CLOSED"]);

export function withdrawStatusLabel(status: unknown): string {
  const raw = typeof status === "string" ? status : "";
  return raw === "" ? "状态未知" : (STATUS_LABELS[raw] ?? raw);
}

/** Whether the user still has to confirm the receipt of this WeChat transfer. */
export function isConfirmable(request: ServiceRecord): boolean {
  const transfer = typeof request.transfer_status === "string" ? request.transfer_status.toUpperCase() : "";
  return (
    request.channel === "wechat" &&
    typeof request.transfer_package_info === "string" &&
    request.transfer_package_info !== "" &&
    typeof request.status === "string" &&
    CONFIRMABLE.has(request.status) &&
    !SETTLED_TRANSFER.has(transfer)
  );
}

export type RulesAvailability = "loading" | "unavailable" | "invalid" | "ready";

export interface RulesView {
  availability: RulesAvailability;
  balance: number;
  minimum: number;
  shortfall: number;
  canApply: boolean;
  validationIssue: string | null;
}

const isNonNegative = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && value >= 0;

export function rulesView(rules: ServiceRecord | null, loading: boolean): RulesView {
  const empty = { balance: 0, minimum: 0, shortfall: 0, canApply: false, validationIssue: null };
  if (!rules) return { availability: loading ? "loading" : "unavailable", ...empty };
  const {
    cash_wallet_balance: balance,
    withdraw_min_amount: minimum,
    shortfall_amount: shortfall,
    can_apply: canApply,
  } = rules;
  if (
    !isNonNegative(balance) ||
    !isNonNegative(minimum) ||
    !isNonNegative(shortfall) ||
    typeof canApply !== "boolean"
  ) {
    return { availability: "invalid", ...empty, validationIssue: "提现规则数据格式无效，请刷新后重试。" };
  }
  return { availability: "ready", balance, minimum, shortfall, canApply, validationIssue: null };
}

/** The first present of the reasons, the note and the bill number, else "无备注". */
export function requestNote(request: ServiceRecord): string {
  for (const key of ["reject_reason", "transfer_fail_reason", "note", "out_bill_no"]) {
    const value = request[key];
    if (typeof value === "string" && value !== "") return value;
  }
  return "无备注";
}
