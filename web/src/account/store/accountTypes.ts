import type { ServiceClients } from "../../api/serviceClients";
import type { SessionUser, School } from "../../api/contracts/userRecords";

export type AccountDomain = "profile" | "usage" | "recharge" | "rewards" | "withdraw" | "feedback";

export type AccountIssueCode =
  "disposed" | "inactive" | "stale" | "request_failed" | "invalid_input" | "invalid_response" | "busy";

export type AccountIssueAction =
  | "activate"
  | "refresh_all"
  | "refresh_profile"
  | "refresh_usage"
  | "refresh_recharge"
  | "refresh_rewards"
  | "refresh_withdraw"
  | "refresh_feedback"
  | "update_school"
  | "wechat_bind"
  | "recharge"
  | "recharge_poll"
  | "reward_conversion"
  | "withdraw"
  | "feedback"
  | "withdraw_confirm";

export interface AccountIssue {
  action: AccountIssueAction;
  code: AccountIssueCode;
  message: string;
  /** The HTTP status of the underlying service error, else null. */
  status: number | null;
}

export interface DomainRecord<T> {
  loading: boolean;
  issue: AccountIssue | null;
  data: T;
}

/** A service record as received; the store reads only a few members and passes the rest through. */
export type ServiceRecord = Record<string, unknown>;

export interface RechargeOrder extends ServiceRecord {
  order_no: string;
  status?: unknown;
  expired_at?: unknown;
}

export interface PaymentStart extends ServiceRecord {
  order: RechargeOrder;
  display_qr_content?: unknown;
  code_url?: unknown;
  payment_url?: unknown;
}

export type RechargeChannel = "wechat" | "alipay";
export type CheckoutStatus = "pending" | "paid" | "expired" | "failed" | "closed" | "poll_failed";

export interface RechargeCheckout {
  order: RechargeOrder;
  payment: PaymentStart;
  channel: RechargeChannel;
  status: CheckoutStatus;
  startedAt: string;
  lastCheckedAt: string | null;
}

export type ConfirmationTarget = { mode: "qr" } | { mode: "wechat_jsapi"; requestUrl: string };
export type ConfirmationResult =
  { mode: "qr"; confirmUrl: string } | { mode: "wechat_jsapi"; confirm: ServiceRecord; signature: ServiceRecord };

export interface ProfileData {
  user: SessionUser | null;
  schools: readonly School[];
}
export interface UsageData {
  walletOverview: ServiceRecord | null;
  usageRecords: readonly ServiceRecord[];
}
export interface RechargeData {
  config: ServiceRecord | null;
  orders: readonly RechargeOrder[];
  checkout: RechargeCheckout | null;
}
export interface RewardsData {
  inviteSummary: ServiceRecord | null;
  conversion: { status: "idle" | "submitting"; amount: number | null };
}
export interface WithdrawData {
  rules: ServiceRecord | null;
  requests: readonly ServiceRecord[];
  wechatBindStatus: ServiceRecord | null;
  binding: { status: "idle" | "preparing"; authUrl: string | null };
  submission: { status: "idle" | "submitting"; amount: number | null };
  confirmation: {
    status: "idle" | "preparing";
    requestId: number | null;
    target: ConfirmationTarget | null;
    result: ConfirmationResult | null;
  };
}
export interface FeedbackData {
  items: readonly ServiceRecord[];
  submission: { status: "idle" | "submitting" };
}

export interface AccountSnapshot {
  active: boolean;
  profile: DomainRecord<ProfileData>;
  usage: DomainRecord<UsageData>;
  recharge: DomainRecord<RechargeData>;
  rewards: DomainRecord<RewardsData>;
  withdraw: DomainRecord<WithdrawData>;
  feedback: DomainRecord<FeedbackData>;
}

export type DomainData = { [D in AccountDomain]: AccountSnapshot[D]["data"] };

export type AccountPorts = Pick<
  ServiceClients,
  "userAuth" | "school" | "wallet" | "usage" | "payment" | "invite" | "withdraw" | "feedback"
>;

/** The clock and timers of the store; tests pass their own. */
export interface AccountScheduler {
  now(): number;
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface FeedbackInput {
  category: unknown;
  content: unknown;
  contact?: unknown;
}

export interface AccountRuntimeOptions {
  ports: AccountPorts;
  onUserChanged?: (user: SessionUser) => void | Promise<void>;
  rechargePollIntervalMs?: number;
  scheduler?: AccountScheduler;
}
