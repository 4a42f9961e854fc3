import { randomBytes } from "node:crypto";
import { isoNow } from "../clock.js";
import { hashPassword } from "../auth/passwords.js";
import {
  DEMO_BALANCE,
  DEMO_CASH_WALLET,
  DEMO_INVITE_CODE,
  DEMO_PASSWORD,
  DEMO_PHONE,
  DEMO_USERNAME,
  SCHOOLS,
} from "./seed.js";
import type { PaperScript, PaperSpace } from "../papers/space.js";
import type { Account, ClarificationRequest, Conversation, Json, StoredFile, Upload, UserRecord } from "./types.js";

export interface UpdatePolicy {
  required: boolean;
  minimum_version: string | null;
  reason: string;
}

export interface Fault {
  method: string | null;
  path: string;
  status: number | null;
  body: unknown;
  headers: Record<string, string>;
  remaining: number;
  delayMs: number;
  hits: number;
  /** The route runs first; then its answer is replaced (or the connection dropped). */
  after: boolean;
  /** The call waits until the control API releases it, then goes on as the rest of the fault says. */
  hold: boolean;
}

/** One request as the service received it; `port` is the client's end of the connection. */
export interface Receipt {
  method: string;
  path: string;
  port: number;
  /** The names of the cookies the request carried (never their values). */
  cookies: string[];
  /** Calls to the same path being served when this one arrived, itself included. */
  concurrent: number;
  /** The client closed the connection before the whole answer was written. */
  abandoned: boolean;
}

/** Enough receipts for any test; an endless development session must not grow without bound. */
const MAX_RECEIPTS = 1000;

export interface RunScript {
  mode: "stream" | "background";
  kind: "assistant" | "research" | "image_generation" | null;
  outcome: "completed" | "failed";
  eventDelayMs: number | null;
  breakAfterEvents: number | null;
  invalidUtf8AfterEvents: number | null;
  badSequenceAtEvent: number | null;
  /** The run waits after each of these event counts, in turn, until resumed (`/__control/resume-runs`). */
  stallAfterEvents: number[] | null;
  /** Stream only: the body carries nothing after this many events yet stays open; the run goes on. */
  silentAfterEvents: number | null;
  /** Stream only: after this many events the rest of the body comes one byte every `trickleMs`; the run goes on. */
  trickleAfterEvents: number | null;
  trickleMs: number | null;
  /** The run's id exactly as given, in place of a generated one. */
  runId: string | null;
  /** Stream only: a `: keep-alive` comment this often while the stream is open, as proxies and servers send. */
  keepAliveMs: number | null;
  deltaCount: number | null;
  /** The reply's Markdown in place of the simulated answer. */
  answer: string | null;
  /** For outcome "failed": the task's terminal reason (default "model_error") and its error text (default none). */
  terminalReason: string | null;
  errorMessage: string | null;
}

/** How the next prepared clarification request behaves (control API). */
export interface RequestScript {
  /** Reads of the request that still answer "interpreting". */
  interpretingReads: number;
  /** A question to ask (status "waiting") before the request is ready. */
  question: { text: string; options: string[] } | null;
  /** The request researches first and then offers to write a paper ("paper_confirmation"). */
  researchThenPaper: boolean;
  /** Creating the paper first asks which chapters to write. */
  chapterSelection: boolean;
  /** Refuse the prepare in the rejected shape, naming its key. */
  rejectWith: { status: number; message: string } | null;
  /** The request ends "failed" with this message once interpreted; with a question, once it is answered. */
  failWith: string | null;
}

interface TokenEntry {
  userId: number;
  revoked: boolean;
}

/** A run the engine drives; only what the state needs to know of it. */
export interface RunHandle {
  readonly runId: string;
  readonly conversationId: number;
  readonly userId: number;
  isActive(): boolean;
  dispose(): void;
}

export class ServiceState {
  private counters = new Map<string, number>();
  readonly accounts = new Map<number, Account>();
  private readonly tokens = new Map<string, TokenEntry>();
  readonly smsCodes = new Map<string, number>();
  readonly conversations = new Map<number, Conversation>();
  readonly uploads = new Map<string, Upload>();
  readonly attachments = new Map<number, StoredFile>();
  readonly artifacts = new Map<number, StoredFile>();
  readonly runs = new Map<string, RunHandle>();
  readonly requests = new Map<string, ClarificationRequest>();
  /** Request id -> the reads left while it is still interpreting, and what follows. */
  /** Requests still being interpreted, with the decision they will show once interpretation ends. */
  readonly interpreting = new Map<
    string,
    { readsLeft: number; question: RequestScript["question"]; failWith: string | null; decision: Json }
  >();
  /** Requests whose paper creation asks for chapters first. */
  readonly chapterSelecting = new Set<string>();
  /** Request id -> the message its answer fails with. */
  readonly failOnAnswer = new Map<string, string>();
  /** Paper of each conversation, by conversation id. */
  readonly papers = new Map<number, PaperSpace>();
  nextPaperScript: PaperScript | null = null;
  faults: Fault[] = [];
  /** Calls held by a fault, each waiting for its release. */
  private readonly held: (() => void)[] = [];
  readonly receipts: Receipt[] = [];
  private readonly inFlight = new Map<string, number>();
  nextRunScript: RunScript | null = null;
  nextRequestScript: RequestScript | null = null;
  persistentRunScript: RunScript | null = null;
  updatePolicy: UpdatePolicy = { required: false, minimum_version: null, reason: "" };
  /** Status reads until a new order is paid (null: never) and how long it stays payable. */
  rechargeScript: { paidAfterReads: number | null; ttlMs: number } = { paidAfterReads: 3, ttlMs: 15 * 60 * 1000 };
  /** Whether WeChat binding is configured, and whether a handed-out bind URL stays unscanned. */
  wechatScript = { configured: true, holdBinding: false };
  /** Withdrawals already refunded, so a second failing status refunds nothing. */
  readonly refundedWithdrawals = new Set<number>();
  readonly demoUserId: number;

  constructor() {
    this.demoUserId = this.createAccount({
      username: DEMO_USERNAME,
      password: DEMO_PASSWORD,
      phone: DEMO_PHONE,
      email: "demo@tessary.local",
      inviteCode: DEMO_INVITE_CODE,
      platformBalance: DEMO_BALANCE,
      cashWalletBalance: DEMO_CASH_WALLET,
    }).user.id;
    this.seedDemoHistory(this.accounts.get(this.demoUserId)!);
  }

  nextId(kind: string): number {
    const next = (this.counters.get(kind) ?? 0) + 1;
    this.counters.set(kind, next);
    return next;
  }

  /** Keeps a file that a message lists, under the next id of its kind. */
  keepFile(kind: "attachment" | "artifact", file: Omit<StoredFile, "id">): StoredFile {
    const stored = { id: this.nextId(kind), ...file };
    (kind === "attachment" ? this.attachments : this.artifacts).set(stored.id, stored);
    return stored;
  }

  createAccount(input: {
    username: string;
    password?: string;
    phone?: string | null;
    email?: string | null;
    inviteCode?: string;
    platformBalance?: number;
    cashWalletBalance?: number;
  }): Account {
    const now = isoNow();
    const user: UserRecord = {
      id: this.nextId("user"),
      username: input.username,
      email: input.email ?? null,
      phone_number: input.phone ?? null,
      status: "active",
      school_id: null,
      school_name: null,
      school_selection_confirmed: false,
      invite_code: input.inviteCode ?? randomBytes(4).toString("hex").toUpperCase(),
      created_at: now,
      updated_at: now,
    };
    const account: Account = {
      user,
      password: input.password ? hashPassword(input.password) : null,
      platformBalance: input.platformBalance ?? 10,
      cashWalletBalance: input.cashWalletBalance ?? 0,
      transactions: [],
      usage: [],
      orders: [],
      rewards: [],
      invitedUserCount: 0,
      invitedBy: null,
      withdrawals: [],
      feedback: [],
      wechatBound: false,
      wechatBindPending: false,
    };
    this.accounts.set(user.id, account);
    return account;
  }

  private seedDemoHistory(account: Account): void {
    const now = isoNow();
    account.transactions.push({
      id: this.nextId("transaction"),
      account_type: "platform_balance",
      transaction_type: "signup_bonus",
      note: "新用户赠送积分",
      amount: DEMO_BALANCE,
      balance_after: DEMO_BALANCE,
      created_at: now,
    });
    account.rewards.push(
      {
        id: this.nextId("reward"),
        reward_amount: 20,
        reward_role: "inviter",
        note: "受邀用户首次充值返现",
        created_at: now,
      },
      {
        id: this.nextId("reward"),
        reward_amount: 16.5,
        reward_role: "inviter",
        note: null,
        created_at: now,
      },
    );
    account.invitedUserCount = 2;
    account.feedback.push({
      id: this.nextId("feedback"),
      category: "feature",
      content: "希望支持批量上传数据表。",
      contact: null,
      status: "resolved",
      created_at: now,
    });
  }

  findAccountByUsername(username: string): Account | undefined {
    for (const account of this.accounts.values()) if (account.user.username === username) return account;
    return undefined;
  }

  findAccountByPhone(phone: string): Account | undefined {
    for (const account of this.accounts.values()) if (account.user.phone_number === phone) return account;
    return undefined;
  }

  findAccountByInviteCode(code: string): Account | undefined {
    for (const account of this.accounts.values()) if (account.user.invite_code === code) return account;
    return undefined;
  }

  school(id: number): (typeof SCHOOLS)[number] | undefined {
    return SCHOOLS.find((s) => s.id === id);
  }

  issueToken(userId: number): string {
    const token = randomBytes(32).toString("base64url");
    this.tokens.set(token, { userId, revoked: false });
    return token;
  }

  /** "missing" when no such token was ever issued, "revoked" when it was withdrawn. */
  resolveToken(token: string): Account | "unknown" | "revoked" {
    const entry = this.tokens.get(token);
    if (!entry) return "unknown";
    if (entry.revoked) return "revoked";
    return this.accounts.get(entry.userId) ?? "unknown";
  }

  /** Revokes one token, or every token when none is named; answers how many were revoked. */
  revokeTokens(token?: string): number {
    let count = 0;
    for (const [key, entry] of this.tokens) {
      if (token !== undefined && key !== token) continue;
      if (!entry.revoked) count++;
      entry.revoked = true;
    }
    return count;
  }

  /**
   * Records a call as it arrives. `end` when it is answered (it no longer counts as being served);
   * `abandon` when its client left before the whole answer.
   */
  recordReceipt(call: Omit<Receipt, "concurrent" | "abandoned">): { end(): void; abandon(): void } {
    const concurrent = (this.inFlight.get(call.path) ?? 0) + 1;
    this.inFlight.set(call.path, concurrent);
    const receipt: Receipt = { ...call, concurrent, abandoned: false };
    if (this.receipts.length >= MAX_RECEIPTS) this.receipts.shift();
    this.receipts.push(receipt);
    let ended = false;
    return {
      end: () => {
        if (ended) return;
        ended = true;
        const left = (this.inFlight.get(call.path) ?? 1) - 1;
        if (left > 0) this.inFlight.set(call.path, left);
        else this.inFlight.delete(call.path);
      },
      abandon: () => {
        receipt.abandoned = true;
      },
    };
  }

  activeTokenCount(): number {
    let n = 0;
    for (const entry of this.tokens.values()) if (!entry.revoked) n++;
    return n;
  }

  /** Waits until `releaseHeld` (or the end of this state). */
  holdCall(): Promise<void> {
    return new Promise((resolve) => this.held.push(resolve));
  }

  get heldCount(): number {
    return this.held.length;
  }

  /** Lets every held call go on; answers how many there were. */
  releaseHeld(): number {
    const released = this.held.splice(0);
    for (const release of released) release();
    return released.length;
  }

  dispose(): void {
    this.releaseHeld();
    for (const run of this.runs.values()) run.dispose();
    for (const paper of this.papers.values()) paper.dispose();
  }
}
