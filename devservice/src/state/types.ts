/** In-memory records of the stand-in. Fields answered to the page use the service's names. */

export interface UserRecord {
  id: number;
  username: string;
  email: string | null;
  phone_number: string | null;
  status: string;
  school_id: number | null;
  school_name: string | null;
  school_selection_confirmed: boolean;
  invite_code: string;
  created_at: string;
  updated_at: string;
}

export interface School {
  id: number;
  name: string;
}

export interface PasswordHash {
  salt: Buffer;
  hash: Buffer;
}

export interface Transaction {
  id: number;
  account_type: "platform_balance" | "cash_wallet";
  transaction_type: string;
  note: string | null;
  amount: number;
  balance_after: number;
  created_at: string;
}

export interface UsageRecord {
  id: number;
  conversation_id: number | null;
  task_id: string | null;
  model_name: string;
  prompt_tokens: number;
  completion_tokens: number;
  total_tokens: number;
  delivered_images: number;
  billable_amount: string;
  created_at: string;
}

export interface RechargeOrder {
  id: number;
  order_no: string;
  channel: "wechat" | "alipay";
  amount: number;
  status: string;
  expired_at: string;
  paid_at: string | null;
  created_at: string;
  /** How many status reads the order has had; it turns paid after a few. */
  polls: number;
  /** The wallet (and the inviter) were credited for it; a paid order credits once. */
  credited: boolean;
}

export interface InviteReward {
  id: number;
  reward_amount: number;
  reward_role: "inviter" | "invited";
  note: string | null;
  created_at: string;
}

export interface WithdrawRequest {
  id: number;
  amount: number;
  status: string;
  channel: "wechat";
  note: string | null;
  transfer_package_info: string | null;
  transfer_status: string | null;
  reject_reason: string | null;
  transfer_fail_reason: string | null;
  out_bill_no: string | null;
  created_at: string;
}

export interface FeedbackItem {
  id: number;
  category: string;
  content: string;
  contact: string | null;
  status: string;
  created_at: string;
}

export interface Account {
  user: UserRecord;
  password: PasswordHash | null;
  platformBalance: number;
  cashWalletBalance: number;
  transactions: Transaction[];
  usage: UsageRecord[];
  orders: RechargeOrder[];
  rewards: InviteReward[];
  invitedUserCount: number;
  /** The account whose invitation code this one registered with. */
  invitedBy: number | null;
  withdrawals: WithdrawRequest[];
  feedback: FeedbackItem[];
  wechatBound: boolean;
  /** A bind URL was handed out and not yet "scanned": the next bind-status read binds. */
  wechatBindPending: boolean;
}

export type Json = Record<string, unknown>;

export interface StoredFile {
  id: number;
  ownerId: number;
  filename: string;
  mimeType: string;
  bytes: Uint8Array;
  previewable: boolean;
  createdAt: string;
}

export interface Upload {
  storedPath: string;
  ownerId: number;
  originalFilename: string;
  mimeType: string;
  bytes: Uint8Array;
  createdAt: string;
}

export interface Conversation {
  id: number;
  userId: number;
  title: string;
  source: string;
  school_name: string | null;
  created_at: string;
  updated_at: string;
  messages: Json[];
  tasks: Json[];
  runs: Json[];
}

export interface ClarificationRequest {
  userId: number;
  record: Json;
  /** How often the page read it (by id or as the latest). */
  reads: number;
}
