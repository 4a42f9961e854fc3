import { readableErrorText, UNREADABLE_ANSWER_TEXT } from "../../lib/readableErrorText";
import { statusOf } from "../../api/apiError";
import { isTransientFailure } from "../../api/retry";
import { StaleGuard, StoreBase } from "../../lib/storeBase";
import type { School, SessionUser } from "../../api/contracts/userRecords";
import { AccountRuntimeActionError } from "./accountRuntimeActionError";
import type {
  AccountDomain,
  AccountIssue,
  AccountIssueAction,
  AccountIssueCode,
  AccountPorts,
  AccountRuntimeOptions,
  AccountScheduler,
  AccountSnapshot,
  CheckoutStatus,
  ConfirmationResult,
  ConfirmationTarget,
  DomainData,
  DomainRecord,
  FeedbackInput,
  PaymentStart,
  RechargeChannel,
  RechargeCheckout,
  RechargeData,
  RechargeOrder,
  ServiceRecord,
} from "./accountTypes";
import { mergeRechargeOrder, orderHasExpired, resolveCheckoutStatus, unknownStatusText } from "./rechargeStatus";

const STALE_TEXT = "账户会话已变化，本次操作已终止";
const FEEDBACK_CATEGORIES = new Set(["general", "bug", "payment", "withdraw", "feature"]);

/** A service answer of the wrong shape; it fails with code "invalid_response" and the operation's fallback text. */
class InvalidAnswer extends Error {}

function isRecord(value: unknown): value is ServiceRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function expectRecord(value: unknown): ServiceRecord {
  if (!isRecord(value)) throw new InvalidAnswer();
  return value;
}

function expectList(value: unknown): ServiceRecord[] {
  if (!Array.isArray(value) || !value.every(isRecord)) throw new InvalidAnswer();
  return value as ServiceRecord[];
}

function expectOrder(value: unknown): RechargeOrder {
  const order = expectRecord(value);
  if (typeof order.order_no !== "string" || order.order_no === "") throw new InvalidAnswer();
  return order as RechargeOrder;
}

function expectUser(value: unknown): SessionUser {
  const user = expectRecord(value);
  if (user.id === undefined || user.id === null) throw new InvalidAnswer();
  return user as SessionUser;
}

function isNonBlankText(value: unknown): value is string {
  return typeof value === "string" && value.trim() !== "";
}

function isNonNegativeNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value) && value >= 0;
}

const wallClock: AccountScheduler = {
  now: () => Date.now(),
  setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

export function initialAccountSnapshot(): AccountSnapshot {
  const domain = <T>(data: T): DomainRecord<T> => ({ loading: false, issue: null, data });
  return {
    active: false,
    profile: domain({ user: null, schools: [] }),
    usage: domain({ walletOverview: null, usageRecords: [] }),
    recharge: domain({ config: null, orders: [], checkout: null }),
    rewards: domain({ inviteSummary: null, conversion: { status: "idle", amount: null } }),
    withdraw: domain({
      rules: null,
      requests: [],
      wechatBindStatus: null,
      binding: { status: "idle", authUrl: null },
      submission: { status: "idle", amount: null },
      confirmation: { status: "idle", requestId: null, target: null, result: null },
    }),
    feedback: domain({ items: [], submission: { status: "idle" } }),
  };
}

interface Running<T> {
  lifecycle: number;
  promise: Promise<T>;
}

/** A passing fault in a status read is tried again this many times, one poll interval apart. */
const RECHARGE_POLL_RETRIES = 3;
/** An order that names no expiry is not watched for ever: after this long a reload has to ask again. */
const RECHARGE_POLL_LIMIT_MS = 15 * 60_000;
const RECHARGE_POLL_GAVE_UP = "支付状态长时间未更新，已停止自动查询；完成支付后请点击“刷新”。";

/** One run of polls: when it began and how many status reads in a row have just failed. */
interface PollChain {
  since: number;
  failures: number;
}

interface RefreshOptions {
  /**
   * Set by reloads that follow a change the caller just made: such a reload must not join one that began
   * before the change (it would show the old figures), so it waits for that one and then starts its own.
   */
  afterChange?: boolean;
}

export function createAccountRuntime(options: AccountRuntimeOptions): AccountRuntime {
  return new AccountRuntime(options);
}

/** The signed-in user's account: profile, usage, recharge, rewards, withdrawals and feedback. */
export class AccountRuntime extends StoreBase<AccountSnapshot> {
  private readonly domainRefreshes = new Map<AccountDomain, Running<void>>();
  /** Moves on with every activation and deactivation; work begun before answers into nothing. */
  private readonly lifecycles = new StaleGuard();
  private disposed = false;
  private rechargeSubmission: (Running<PaymentStart> & { amount: number; channel: RechargeChannel }) | null = null;
  private rewardConversionSubmission: Running<unknown> | null = null;
  private weChatBindingSubmission: Running<string> | null = null;
  private withdrawSubmission: (Running<ServiceRecord> & { note: string | null }) | null = null;
  private withdrawConfirmationSubmission:
    (Running<ConfirmationResult> & { requestId: number; target: ConfirmationTarget }) | null = null;
  private feedbackSubmission: (Running<ServiceRecord> & { payloadKey: string }) | null = null;
  private rechargePollHandle: { handle: unknown } | null = null;
  private readonly rechargePolls = new StaleGuard();
  private readonly ports: AccountPorts;
  private readonly onUserChanged: (user: SessionUser) => void | Promise<void>;
  private readonly pollIntervalMs: number;
  private readonly scheduler: AccountScheduler;

  constructor(options: AccountRuntimeOptions) {
    super(initialAccountSnapshot());
    const interval = options.rechargePollIntervalMs ?? 2000;
    if (typeof interval !== "number" || !Number.isFinite(interval) || interval <= 0) {
      throw new TypeError("rechargePollIntervalMs must be greater than 0");
    }
    this.ports = options.ports;
    this.onUserChanged = options.onUserChanged ?? (() => undefined);
    this.pollIntervalMs = interval;
    this.scheduler = options.scheduler ?? wallClock;
  }

  // ---- publishing and guards ------------------------------------------------------------------------

  private publishDomain<D extends AccountDomain>(domain: D, fields: Partial<DomainRecord<DomainData[D]>>): void {
    this.publish({ [domain]: { ...this.snapshot[domain], ...fields } } as Partial<AccountSnapshot>);
  }

  private data<D extends AccountDomain>(domain: D): DomainData[D] {
    return this.snapshot[domain].data as DomainData[D];
  }

  private now(): number {
    return this.scheduler.now();
  }

  private nowText(): string {
    return new Date(this.now()).toISOString();
  }

  private issue(
    domain: AccountDomain,
    action: AccountIssueAction,
    code: AccountIssueCode,
    text: string,
    cause?: unknown,
  ): AccountRuntimeActionError {
    const record: AccountIssue = { action, code, message: text, status: statusOf(cause) };
    this.publishDomain(domain, { issue: record });
    return new AccountRuntimeActionError(record, cause);
  }

  private requireActive(domain: AccountDomain, action: AccountIssueAction): number {
    if (this.disposed) throw this.issue(domain, action, "disposed", "账户运行时已释放");
    if (!this.snapshot.active) throw this.issue(domain, action, "inactive", "账户运行时尚未激活");
    return this.lifecycles.token;
  }

  private isCurrent(token: number): boolean {
    return !this.disposed && this.snapshot.active && this.lifecycles.isCurrent(token);
  }

  private staleError(action: AccountIssueAction, cause?: unknown): AccountRuntimeActionError {
    return new AccountRuntimeActionError(
      { action, code: "stale", message: STALE_TEXT, status: statusOf(cause) },
      cause,
    );
  }

  private ensureCurrent(action: AccountIssueAction, token: number): void {
    if (!this.isCurrent(token)) throw this.staleError(action);
  }

  private failure(
    domain: AccountDomain,
    action: AccountIssueAction,
    fallback: string,
    error: unknown,
  ): AccountRuntimeActionError {
    if (error instanceof AccountRuntimeActionError) return error;
    if (error instanceof InvalidAnswer) return this.issue(domain, action, "invalid_response", fallback, error);
    // An answer that is no JSON (a gateway's page) says so in Chinese, after what failed.
    if (error instanceof SyntaxError)
      return this.issue(domain, action, "invalid_response", `${fallback}：${UNREADABLE_ANSWER_TEXT}`, error);
    const text = error instanceof Error && error.message !== "" ? readableErrorText(error, error.message) : fallback;
    return this.issue(domain, action, "request_failed", text, error);
  }

  private actionFailure(
    domain: AccountDomain,
    action: AccountIssueAction,
    token: number,
    fallback: string,
    error: unknown,
  ): AccountRuntimeActionError {
    if (this.isCurrent(token)) return this.failure(domain, action, fallback, error);
    if (error instanceof AccountRuntimeActionError && error.issue.code === "stale") return error;
    return this.staleError(action, error);
  }

  /** Runs `start` as a promise, so a refusal thrown before the first wait still rejects instead of throwing. */
  private guarded<T>(start: () => Promise<T>): Promise<T> {
    try {
      return start();
    } catch (error) {
      return Promise.reject(error);
    }
  }

  // ---- lifecycle ------------------------------------------------------------------------------------

  readonly activate = (): Promise<void> =>
    this.guarded(async () => {
      if (this.disposed) throw this.issue("profile", "activate", "disposed", "账户运行时已释放");
      if (this.snapshot.active) return;
      const token = this.lifecycles.begin();
      this.publish({ active: true });
      const [profile, usage] = await Promise.allSettled([this.refreshProfile(), this.refreshUsage()]);
      if (!this.lifecycles.isCurrent(token)) return;
      if (profile.status === "rejected") throw profile.reason;
      if (usage.status === "rejected") throw usage.reason;
    });

  readonly deactivate = (): void => {
    if (!this.snapshot.active) return;
    this.lifecycles.begin();
    this.stopRechargePolling();
    this.domainRefreshes.clear();
    this.rechargeSubmission = null;
    this.rewardConversionSubmission = null;
    this.weChatBindingSubmission = null;
    this.withdrawSubmission = null;
    this.withdrawConfirmationSubmission = null;
    this.feedbackSubmission = null;
    this.replace(initialAccountSnapshot());
  };

  readonly dispose = (): void => {
    if (this.disposed) return;
    this.deactivate();
    this.disposed = true;
    this.closeListeners();
  };

  readonly clearIssue = (domain: AccountDomain): void => {
    if (this.disposed || this.snapshot[domain].issue === null) return;
    this.publishDomain(domain, { issue: null });
  };

  // ---- domain reloads -------------------------------------------------------------------------------

  private runDomainRefresh<D extends AccountDomain>(
    domain: D,
    action: AccountIssueAction,
    fallback: string,
    loader: () => Promise<DomainData[D]>,
    after: ((data: DomainData[D], token: number) => Promise<void>) | null,
    options: RefreshOptions = {},
  ): Promise<void> {
    return this.guarded(() => {
      const token = this.requireActive(domain, action);
      const running = this.domainRefreshes.get(domain);
      if (running && running.lifecycle === token) {
        if (!options.afterChange) return running.promise;
        return running.promise.then(
          () => this.runDomainRefresh(domain, action, fallback, loader, after),
          () => this.runDomainRefresh(domain, action, fallback, loader, after),
        );
      }
      const entry: Running<void> = { lifecycle: token, promise: Promise.resolve() };
      this.domainRefreshes.set(domain, entry);
      entry.promise = this.executeRefresh(entry, domain, action, fallback, loader, after);
      return entry.promise;
    });
  }

  private async executeRefresh<D extends AccountDomain>(
    entry: Running<void>,
    domain: D,
    action: AccountIssueAction,
    fallback: string,
    loader: () => Promise<DomainData[D]>,
    after: ((data: DomainData[D], token: number) => Promise<void>) | null,
  ): Promise<void> {
    const token = entry.lifecycle;
    this.publishDomain(domain, { issue: null, loading: true });
    try {
      const data = await loader();
      if (this.isCurrent(token)) {
        this.publishDomain(domain, { data });
        if (after) await after(data, token);
      }
    } catch (error) {
      if (this.isCurrent(token)) throw this.failure(domain, action, fallback, error);
    } finally {
      if (this.domainRefreshes.get(domain) === entry) this.domainRefreshes.delete(domain);
      if (this.isCurrent(token)) this.publishDomain(domain, { loading: false });
    }
  }

  private loadProfile = (options?: RefreshOptions): Promise<void> =>
    this.runDomainRefresh(
      "profile",
      "refresh_profile",
      "加载账户资料失败",
      async () => {
        const [user, schools] = await Promise.all([this.ports.userAuth.me(), this.ports.school.listAcademicSchools()]);
        // A null answer is shown as no user; only the hand-off to the session needs one.
        return { user: user === null ? null : expectUser(user), schools: expectList(schools) as unknown as School[] };
      },
      async (data) => {
        if (data.user !== null) await this.onUserChanged(data.user);
      },
      options,
    );

  private loadUsage = (options?: RefreshOptions): Promise<void> =>
    this.runDomainRefresh(
      "usage",
      "refresh_usage",
      "加载积分或用量失败",
      async () => {
        const [wallet, usage] = await Promise.all([this.ports.wallet.getWallet(), this.ports.usage.listUsage(50)]);
        return { walletOverview: expectRecord(wallet), usageRecords: expectList(usage) };
      },
      null,
      options,
    );

  private loadRecharge = (options?: RefreshOptions): Promise<void> => {
    let remembered: RechargeCheckout | null = null;
    return this.runDomainRefresh(
      "recharge",
      "refresh_recharge",
      "加载充值配置或订单失败",
      async () => {
        const checkout = this.data("recharge").checkout;
        remembered = checkout && checkout.status === "poll_failed" ? checkout : null;
        const [config, orders, reread] = await Promise.all([
          this.ports.payment.getRechargeConfig(),
          this.ports.payment.listRechargeOrders(20),
          remembered ? this.ports.payment.getRechargeOrder(remembered.order.order_no) : Promise.resolve(null),
        ]);
        const listed = expectList(orders).map(expectOrder);
        const current = this.data("recharge").checkout;
        const order = reread === null ? null : expectOrder(reread);
        if (
          !remembered ||
          !order ||
          current !== remembered ||
          current.status !== "poll_failed" ||
          current.order.order_no !== order.order_no
        ) {
          return { config: expectRecord(config), orders: listed, checkout: current };
        }
        const resolved = resolveCheckoutStatus(order, this.now());
        return {
          config: expectRecord(config),
          orders: mergeRechargeOrder(listed, order),
          checkout: { ...remembered, order, status: resolved ?? "poll_failed", lastCheckedAt: this.nowText() },
        };
      },
      async (data, token) => {
        const checkout = data.checkout;
        if (!checkout || checkout !== this.data("recharge").checkout) return;
        if (checkout.status === "pending") {
          this.scheduleRechargePoll(token, checkout.order.order_no);
        } else if (checkout.status === "paid") {
          await this.loadUsage({ afterChange: true }).catch(() => undefined);
        } else if (checkout.status === "poll_failed" && resolveCheckoutStatus(checkout.order, this.now()) === null) {
          this.issue("recharge", "refresh_recharge", "invalid_response", unknownStatusText(checkout.order));
        }
      },
      options,
    );
  };

  private loadRewards = (options?: RefreshOptions): Promise<void> =>
    this.runDomainRefresh(
      "rewards",
      "refresh_rewards",
      "加载邀请奖励失败",
      async () => {
        const summary = expectRecord(await this.ports.invite.getInviteSummary());
        return { inviteSummary: summary, conversion: this.data("rewards").conversion };
      },
      null,
      options,
    );

  private loadWithdraw = (options?: RefreshOptions): Promise<void> =>
    this.runDomainRefresh(
      "withdraw",
      "refresh_withdraw",
      "加载提现或微信绑定信息失败",
      async () => {
        const [rules, requests, bind] = await Promise.all([
          this.ports.withdraw.getWithdrawRules(),
          this.ports.withdraw.listWithdrawRequests(20),
          this.ports.userAuth.getWeChatBindStatus(),
        ]);
        const { binding, submission, confirmation } = this.data("withdraw");
        return {
          rules: expectRecord(rules),
          requests: expectList(requests),
          wechatBindStatus: expectRecord(bind),
          binding,
          submission,
          confirmation,
        };
      },
      null,
      options,
    );

  private loadFeedback = (options?: RefreshOptions): Promise<void> =>
    this.runDomainRefresh(
      "feedback",
      "refresh_feedback",
      "加载留言记录失败",
      async () => {
        const items = expectList(await this.ports.feedback.listMyFeedback(20));
        return { items, submission: this.data("feedback").submission };
      },
      null,
      options,
    );

  readonly refreshProfile = (): Promise<void> => this.loadProfile();
  readonly refreshUsage = (): Promise<void> => this.loadUsage();
  /**
   * The balance after a change made elsewhere (a finished run, a resumed paper delivery): a reload begun
   * before that change would show the old figures, so this one starts after it.
   */
  readonly refreshUsageAfterChange = (): Promise<void> => this.loadUsage({ afterChange: true });
  readonly refreshRecharge = (): Promise<void> => this.loadRecharge();
  readonly refreshRewards = (): Promise<void> => this.loadRewards();
  readonly refreshWithdraw = (): Promise<void> => this.loadWithdraw();
  readonly refreshFeedback = (): Promise<void> => this.loadFeedback();

  readonly refreshAll = (): Promise<void> =>
    this.guarded(async () => {
      this.requireActive("profile", "refresh_all");
      const results = await Promise.allSettled([
        this.refreshProfile(),
        this.refreshUsage(),
        this.refreshRecharge(),
        this.refreshRewards(),
        this.refreshWithdraw(),
        this.refreshFeedback(),
      ]);
      const failed = results.find((result) => result.status === "rejected");
      if (failed) throw (failed as PromiseRejectedResult).reason;
    });

  // ---- profile --------------------------------------------------------------------------------------

  readonly updateSchool = (schoolId: number | null): Promise<SessionUser> =>
    this.guarded(async () => {
      const token = this.requireActive("profile", "update_school");
      if (schoolId !== null && !this.data("profile").schools.some((school) => school.id === schoolId)) {
        throw this.issue("profile", "update_school", "invalid_input", "请选择有效学校");
      }
      try {
        const user = expectUser(await this.ports.userAuth.updateMe({ school_id: schoolId }));
        this.ensureCurrent("update_school", token);
        this.publishDomain("profile", { issue: null, data: { ...this.data("profile"), user } });
        await this.onUserChanged(user);
        this.ensureCurrent("update_school", token);
        return user;
      } catch (error) {
        throw this.actionFailure("profile", "update_school", token, "学校保存失败", error);
      }
    });

  // ---- recharge -------------------------------------------------------------------------------------

  readonly createRechargePayment = (amount: number, channel: RechargeChannel): Promise<PaymentStart> =>
    this.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => this.issue("recharge", "recharge", code, text);
      const token = this.requireActive("recharge", "recharge");
      if (typeof amount !== "number" || !Number.isFinite(amount) || amount <= 0)
        throw refuse("invalid_input", "充值积分必须大于 0");
      if (channel !== "wechat" && channel !== "alipay") throw refuse("invalid_input", "请选择有效充值渠道");
      const { config, checkout } = this.data("recharge");
      if (!config) throw refuse("invalid_input", "充值配置尚未加载，请先刷新");
      const allowed = Array.isArray(config.allowed_amounts) ? (config.allowed_amounts as unknown[]) : [];
      if (!allowed.some((offered) => offered === amount)) throw refuse("invalid_input", "请选择当前可用的充值积分档位");
      const running = this.rechargeSubmission;
      if (running) {
        if (running.amount === amount && running.channel === channel) return running.promise;
        throw refuse("busy", "已有充值订单正在创建");
      }
      if (checkout?.status === "pending") throw refuse("busy", "已有待支付充值订单");
      const slot = {
        lifecycle: token,
        amount,
        channel,
        promise: Promise.resolve() as unknown as Promise<PaymentStart>,
      };
      this.rechargeSubmission = slot;
      slot.promise = this.startRecharge(token, amount, channel).finally(() => {
        if (this.rechargeSubmission === slot) this.rechargeSubmission = null;
      });
      return slot.promise;
    });

  private async startRecharge(token: number, amount: number, channel: RechargeChannel): Promise<PaymentStart> {
    try {
      const created = expectOrder(await this.ports.payment.createRechargeOrder({ amount, channel }));
      this.ensureCurrent("recharge", token);
      this.publishDomain("recharge", {
        data: { ...this.data("recharge"), orders: mergeRechargeOrder(this.data("recharge").orders, created) },
      });
      const start = channel === "wechat" ? this.ports.payment.startWeChatPay : this.ports.payment.startAlipayPay;
      const answer = expectRecord(await start(created.order_no));
      this.ensureCurrent("recharge", token);
      const order = expectOrder(answer.order);
      const payment = { ...answer, order } as PaymentStart;
      const resolved = resolveCheckoutStatus(order, this.now());
      const checkout: RechargeCheckout = {
        order,
        payment,
        channel,
        status: resolved ?? "poll_failed",
        startedAt: this.nowText(),
        lastCheckedAt: null,
      };
      const issue: AccountIssue | null =
        resolved === null
          ? { action: "recharge", code: "invalid_response", message: unknownStatusText(order), status: null }
          : null;
      this.publishDomain("recharge", {
        issue,
        data: { ...this.data("recharge"), orders: mergeRechargeOrder(this.data("recharge").orders, order), checkout },
      });
      if (checkout.status === "pending") this.scheduleRechargePoll(token, order.order_no);
      else if (checkout.status === "paid") void this.refreshAfterRechargePaid(token);
      return payment;
    } catch (error) {
      throw this.actionFailure("recharge", "recharge", token, "创建充值订单失败", error);
    }
  }

  readonly closeRechargeCheckout = (): Promise<void> =>
    this.guarded(async () => {
      this.requireActive("recharge", "recharge");
      if (!this.data("recharge").checkout) return;
      this.stopRechargePolling();
      this.publishDomain("recharge", { data: { ...this.data("recharge"), checkout: null } });
    });

  private stopRechargePolling(): void {
    this.rechargePolls.begin();
    if (this.rechargePollHandle) {
      this.scheduler.clearTimeout(this.rechargePollHandle.handle);
      this.rechargePollHandle = null;
    }
  }

  private scheduleRechargePoll(
    token: number,
    orderNo: string,
    chain: PollChain = { since: this.scheduler.now(), failures: 0 },
  ): void {
    this.stopRechargePolling();
    const generation = this.rechargePolls.token;
    const armed: { handle: unknown } = { handle: null };
    armed.handle = this.scheduler.setTimeout(() => {
      if (this.rechargePollHandle === armed) this.rechargePollHandle = null;
      void this.pollRechargeOrder(token, generation, orderNo, chain);
    }, this.pollIntervalMs);
    this.rechargePollHandle = armed;
  }

  /**
   * The recharge section was left: no status reads while nobody looks. The checkout stays as it is;
   * entering the section reloads the domain, which polls a pending checkout again.
   */
  readonly pauseRechargePolling = (): void => {
    this.stopRechargePolling();
  };

  private publishPollFailure(issue: AccountIssue): void {
    const current = this.data("recharge");
    this.publishDomain("recharge", {
      issue,
      data: { ...current, checkout: { ...current.checkout!, status: "poll_failed", lastCheckedAt: this.nowText() } },
    });
  }

  private pollIsCurrent(token: number, generation: number): boolean {
    return this.isCurrent(token) && this.rechargePolls.isCurrent(generation);
  }

  private pendingCheckoutOf(orderNo: string): RechargeCheckout | null {
    const checkout = this.data("recharge").checkout;
    return checkout && checkout.order.order_no === orderNo && checkout.status === "pending" ? checkout : null;
  }

  private async pollRechargeOrder(token: number, generation: number, orderNo: string, chain: PollChain): Promise<void> {
    if (!this.pollIsCurrent(token, generation)) return;
    const checkout = this.pendingCheckoutOf(orderNo);
    if (!checkout) return;
    if (orderHasExpired(checkout.order, this.now())) {
      this.publishCheckoutStatus(checkout.order, "expired");
      return;
    }
    if (this.scheduler.now() - chain.since >= RECHARGE_POLL_LIMIT_MS) {
      this.publishPollFailure({
        action: "recharge_poll",
        code: "request_failed",
        message: RECHARGE_POLL_GAVE_UP,
        status: null,
      });
      return;
    }
    let order: RechargeOrder;
    try {
      order = expectOrder(await this.ports.payment.getRechargeOrder(orderNo));
    } catch (error) {
      if (!this.pollIsCurrent(token, generation) || !this.pendingCheckoutOf(orderNo)) return;
      const message =
        typeof error === "string" && error.trim() !== ""
          ? error
          : error instanceof Error && error.message !== "" && !(error instanceof InvalidAnswer)
            ? error.message
            : "充值订单状态查询失败";
      const issue: AccountIssue = { action: "recharge_poll", code: "request_failed", message, status: statusOf(error) };
      const passing = isTransientFailure(error) || typeof error === "string";
      if (passing && chain.failures < RECHARGE_POLL_RETRIES) {
        // A payment made meanwhile must still be seen: keep the code on show and read again shortly.
        const failures = chain.failures + 1;
        this.publishDomain("recharge", {
          issue: {
            ...issue,
            message: `支付状态查询中断，正在重试（${failures}/${RECHARGE_POLL_RETRIES}）：${message}`,
          },
        });
        this.scheduleRechargePoll(token, orderNo, { since: chain.since, failures });
        return;
      }
      this.publishPollFailure(issue);
      return;
    }
    if (!this.pollIsCurrent(token, generation)) return;
    const resolved = resolveCheckoutStatus(order, this.now());
    this.publishCheckoutStatus(order, resolved ?? "poll_failed");
    if (resolved === null) {
      this.issue("recharge", "recharge_poll", "invalid_response", unknownStatusText(order));
    } else if (resolved === "pending") {
      this.scheduleRechargePoll(token, orderNo, { since: chain.since, failures: 0 });
    } else if (resolved === "paid") {
      await this.refreshAfterRechargePaid(token);
    }
  }

  private publishCheckoutStatus(order: RechargeOrder, status: CheckoutStatus): void {
    const current: RechargeData = this.data("recharge");
    if (!current.checkout || current.checkout.order.order_no !== order.order_no) return;
    if (status !== "pending") this.stopRechargePolling();
    const checkout: RechargeCheckout = { ...current.checkout, order, status, lastCheckedAt: this.nowText() };
    this.publishDomain("recharge", {
      issue: null,
      data: { ...current, orders: mergeRechargeOrder(current.orders, order), checkout },
    });
  }

  private async refreshAfterRechargePaid(token: number): Promise<void> {
    if (!this.isCurrent(token)) return;
    await Promise.allSettled([this.loadRecharge({ afterChange: true }), this.loadUsage({ afterChange: true })]);
  }

  // ---- invitations ----------------------------------------------------------------------------------

  readonly convertAllInviteBalanceToPlatformBalance = (): Promise<unknown> =>
    this.guarded(() => {
      const token = this.requireActive("rewards", "reward_conversion");
      if (this.rewardConversionSubmission) return this.rewardConversionSubmission.promise;
      const summary = this.data("rewards").inviteSummary;
      if (!summary) throw this.issue("rewards", "reward_conversion", "invalid_input", "邀请奖励尚未加载，请先刷新");
      const balance = summary.cash_wallet_balance;
      if (!isNonNegativeNumber(balance))
        throw this.issue("rewards", "reward_conversion", "invalid_response", "邀请积分余额无效，请刷新后重试");
      if (balance === 0) throw this.issue("rewards", "reward_conversion", "invalid_input", "当前没有可转入的邀请积分");
      const slot: Running<unknown> = { lifecycle: token, promise: Promise.resolve() };
      this.rewardConversionSubmission = slot;
      slot.promise = this.convert(token, balance).finally(() => {
        if (this.rewardConversionSubmission !== slot) return;
        this.rewardConversionSubmission = null;
        if (this.isCurrent(token))
          this.publishDomain("rewards", {
            data: { ...this.data("rewards"), conversion: { status: "idle", amount: null } },
          });
      });
      return slot.promise;
    });

  private async convert(token: number, amount: number): Promise<unknown> {
    this.publishDomain("rewards", {
      issue: null,
      data: { ...this.data("rewards"), conversion: { status: "submitting", amount } },
    });
    try {
      const answer = await this.ports.wallet.transferCashWalletToBalance({ amount });
      this.ensureCurrent("reward_conversion", token);
      await Promise.allSettled([this.loadRewards({ afterChange: true }), this.loadUsage({ afterChange: true })]);
      this.ensureCurrent("reward_conversion", token);
      return answer;
    } catch (error) {
      throw this.actionFailure("rewards", "reward_conversion", token, "邀请积分转入失败", error);
    }
  }

  // ---- withdrawals ----------------------------------------------------------------------------------

  readonly submitAllWithdrawableBalance = (note?: string | null): Promise<ServiceRecord> =>
    this.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => this.issue("withdraw", "withdraw", code, text);
      const token = this.requireActive("withdraw", "withdraw");
      if (note !== undefined && note !== null && typeof note !== "string")
        throw refuse("invalid_input", "提现备注格式无效");
      const trimmed = typeof note === "string" && note.trim() !== "" ? note.trim() : null;
      if (trimmed !== null && trimmed.length > 500) throw refuse("invalid_input", "提现备注不能超过 500 个字符");
      const running = this.withdrawSubmission;
      if (running) {
        if (running.note === trimmed) return running.promise;
        throw refuse("busy", "已有提现申请正在提交");
      }
      const { rules, wechatBindStatus } = this.data("withdraw");
      if (!rules) throw refuse("invalid_input", "提现规则尚未加载，请先刷新");
      const balance = rules.cash_wallet_balance;
      if (typeof rules.can_apply !== "boolean" || !isNonNegativeNumber(balance))
        throw refuse("invalid_response", "提现规则返回了无效余额");
      if (!rules.can_apply) throw refuse("invalid_input", "当前邀请积分未达到提现条件");
      if (balance === 0) throw refuse("invalid_response", "提现规则允许申请但可提现余额为 0");
      if (!wechatBindStatus) throw refuse("invalid_input", "微信绑定状态尚未加载，请先刷新");
      if (typeof wechatBindStatus.is_bound !== "boolean" || typeof wechatBindStatus.is_configured !== "boolean") {
        throw refuse("invalid_response", "微信绑定状态无效");
      }
      if (!wechatBindStatus.is_bound) throw refuse("invalid_input", "请先绑定微信后再申请提现");
      const slot = { lifecycle: token, note: trimmed, promise: Promise.resolve({}) as Promise<ServiceRecord> };
      this.withdrawSubmission = slot;
      slot.promise = this.withdraw(token, balance, trimmed).finally(() => {
        if (this.withdrawSubmission !== slot) return;
        this.withdrawSubmission = null;
        if (this.isCurrent(token))
          this.publishDomain("withdraw", {
            data: { ...this.data("withdraw"), submission: { status: "idle", amount: null } },
          });
      });
      return slot.promise;
    });

  private async withdraw(token: number, amount: number, note: string | null): Promise<ServiceRecord> {
    this.publishDomain("withdraw", {
      issue: null,
      data: { ...this.data("withdraw"), submission: { status: "submitting", amount } },
    });
    try {
      const created = expectRecord(
        await this.ports.withdraw.createWithdrawRequest({ amount, channel: "wechat", note }),
      );
      this.ensureCurrent("withdraw", token);
      // The request exists now: a reload that fails afterwards shows as its own domain's issue, and must
      // not report the withdrawal as failed, or the user would file it a second time.
      await Promise.allSettled([this.loadWithdraw({ afterChange: true }), this.loadUsage({ afterChange: true })]);
      this.ensureCurrent("withdraw", token);
      return created;
    } catch (error) {
      throw this.actionFailure("withdraw", "withdraw", token, "提现申请提交失败", error);
    }
  }

  readonly prepareWeChatBinding = (): Promise<string> =>
    this.guarded(() => {
      const token = this.requireActive("withdraw", "wechat_bind");
      if (this.weChatBindingSubmission) return this.weChatBindingSubmission.promise;
      const slot: Running<string> = { lifecycle: token, promise: Promise.resolve("") };
      this.weChatBindingSubmission = slot;
      slot.promise = this.bind(token).finally(() => {
        if (this.weChatBindingSubmission !== slot) return;
        this.weChatBindingSubmission = null;
        if (this.isCurrent(token)) {
          const data = this.data("withdraw");
          this.publishDomain("withdraw", { data: { ...data, binding: { ...data.binding, status: "idle" } } });
        }
      });
      return slot.promise;
    });

  private async bind(token: number): Promise<string> {
    this.publishDomain("withdraw", {
      issue: null,
      data: { ...this.data("withdraw"), binding: { status: "preparing", authUrl: null } },
    });
    try {
      const answer = await this.ports.userAuth.createWeChatBindUrl();
      this.ensureCurrent("wechat_bind", token);
      const authUrl = this.validateHttpUrl(
        "withdraw",
        "wechat_bind",
        isRecord(answer) ? answer.auth_url : undefined,
        "微信绑定入口无效",
      );
      this.publishDomain("withdraw", {
        issue: null,
        data: { ...this.data("withdraw"), binding: { status: "preparing", authUrl } },
      });
      return authUrl;
    } catch (error) {
      throw this.actionFailure("withdraw", "wechat_bind", token, "微信绑定入口创建失败", error);
    }
  }

  readonly prepareWithdrawConfirmation = (requestId: number, target: ConfirmationTarget): Promise<ConfirmationResult> =>
    this.guarded(() => {
      const action = "withdraw_confirm";
      const token = this.requireActive("withdraw", action);
      if (typeof requestId !== "number" || !Number.isInteger(requestId) || requestId <= 0) {
        throw this.issue("withdraw", action, "invalid_input", "提现申请编号无效");
      }
      const mode: unknown = isRecord(target) ? target.mode : undefined;
      if (mode !== "qr" && mode !== "wechat_jsapi")
        throw this.issue("withdraw", action, "invalid_input", "请选择明确的确认收款方式");
      const checked: ConfirmationTarget =
        mode === "qr"
          ? { mode: "qr" }
          : {
              mode: "wechat_jsapi",
              requestUrl: this.validateHttpUrl(
                "withdraw",
                action,
                (target as { requestUrl?: unknown }).requestUrl,
                "微信确认收款页面地址无效",
                "invalid_input",
              ),
            };
      const running = this.withdrawConfirmationSubmission;
      if (running) {
        if (running.requestId === requestId && sameTarget(running.target, checked)) return running.promise;
        throw this.issue("withdraw", action, "busy", "已有确认收款信息正在准备");
      }
      const slot = {
        lifecycle: token,
        requestId,
        target: checked,
        promise: Promise.resolve({}) as unknown as Promise<ConfirmationResult>,
      };
      this.withdrawConfirmationSubmission = slot;
      slot.promise = this.prepareConfirmation(token, requestId, checked).finally(() => {
        if (this.withdrawConfirmationSubmission !== slot) return;
        this.withdrawConfirmationSubmission = null;
        if (this.isCurrent(token)) {
          const data = this.data("withdraw");
          this.publishDomain("withdraw", { data: { ...data, confirmation: { ...data.confirmation, status: "idle" } } });
        }
      });
      return slot.promise;
    });

  private async prepareConfirmation(
    token: number,
    requestId: number,
    target: ConfirmationTarget,
  ): Promise<ConfirmationResult> {
    const action = "withdraw_confirm";
    this.publishDomain("withdraw", {
      issue: null,
      data: { ...this.data("withdraw"), confirmation: { status: "preparing", requestId, target, result: null } },
    });
    try {
      let result: ConfirmationResult;
      if (target.mode === "qr") {
        const answer = await this.ports.withdraw.createWithdrawWechatConfirmUrl(requestId);
        this.ensureCurrent(action, token);
        const confirmUrl = this.validateHttpUrl(
          "withdraw",
          action,
          isRecord(answer) ? answer.confirm_url : undefined,
          "确认收款链接无效",
        );
        result = { mode: "qr", confirmUrl };
      } else {
        const [confirm, signature] = await Promise.all([
          this.ports.withdraw.getWithdrawWechatConfirm(requestId),
          this.ports.userAuth.createWeChatJsapiSignature(target.requestUrl),
        ]);
        this.ensureCurrent(action, token);
        if (!validJsapiAnswers(requestId, confirm, signature)) {
          throw this.issue("withdraw", action, "invalid_response", "微信确认收款参数无效");
        }
        result = { mode: "wechat_jsapi", confirm, signature: signature as ServiceRecord };
      }
      this.publishDomain("withdraw", {
        issue: null,
        data: { ...this.data("withdraw"), confirmation: { status: "preparing", requestId, target, result } },
      });
      return result;
    } catch (error) {
      throw this.actionFailure("withdraw", action, token, "确认收款信息准备失败", error);
    }
  }

  /** An absolute http(s) address without credentials, answered trimmed; anything else is published as the issue. */
  private validateHttpUrl(
    domain: AccountDomain,
    action: AccountIssueAction,
    value: unknown,
    text: string,
    code: AccountIssueCode = "invalid_response",
  ): string {
    if (isNonBlankText(value)) {
      const trimmed = value.trim();
      try {
        const url = new URL(trimmed);
        if ((url.protocol === "http:" || url.protocol === "https:") && url.username === "" && url.password === "")
          return trimmed;
      } catch {
        // not an absolute URL
      }
    }
    throw this.issue(domain, action, code, text);
  }

  // ---- feedback -------------------------------------------------------------------------------------

  readonly submitFeedback = (input: FeedbackInput): Promise<ServiceRecord> =>
    this.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => this.issue("feedback", "feedback", code, text);
      const token = this.requireActive("feedback", "feedback");
      const category = input?.category;
      if (typeof category !== "string" || !FEEDBACK_CATEGORIES.has(category))
        throw refuse("invalid_input", "请选择有效留言类型");
      const content = typeof input.content === "string" ? input.content.trim() : "";
      if (content === "") throw refuse("invalid_input", "留言内容不能为空");
      if (content.length > 5000) throw refuse("invalid_input", "留言内容不能超过 5000 个字符");
      const rawContact = input.contact;
      if (rawContact !== undefined && rawContact !== null && typeof rawContact !== "string")
        throw refuse("invalid_input", "联系方式格式无效");
      const contact = typeof rawContact === "string" && rawContact.trim() !== "" ? rawContact.trim() : null;
      if (contact !== null && contact.length > 255) throw refuse("invalid_input", "联系方式不能超过 255 个字符");
      const payload = { category, content, contact };
      const payloadKey = JSON.stringify([category, content, contact]);
      const running = this.feedbackSubmission;
      if (running) {
        if (running.payloadKey === payloadKey) return running.promise;
        throw refuse("busy", "已有留言正在提交");
      }
      const slot = { lifecycle: token, payloadKey, promise: Promise.resolve({}) as Promise<ServiceRecord> };
      this.feedbackSubmission = slot;
      slot.promise = this.sendFeedback(token, payload).finally(() => {
        if (this.feedbackSubmission !== slot) return;
        this.feedbackSubmission = null;
        if (this.isCurrent(token))
          this.publishDomain("feedback", { data: { ...this.data("feedback"), submission: { status: "idle" } } });
      });
      return slot.promise;
    });

  private async sendFeedback(
    token: number,
    payload: { category: string; content: string; contact: string | null },
  ): Promise<ServiceRecord> {
    this.publishDomain("feedback", {
      issue: null,
      data: { ...this.data("feedback"), submission: { status: "submitting" } },
    });
    try {
      const created = expectRecord(await this.ports.feedback.createFeedback(payload));
      this.ensureCurrent("feedback", token);
      // The message is on the service now; a failed reload stays the list's issue.
      await this.loadFeedback({ afterChange: true }).catch(() => undefined);
      this.ensureCurrent("feedback", token);
      return created;
    } catch (error) {
      throw this.actionFailure("feedback", "feedback", token, "留言提交失败", error);
    }
  }
}

function sameTarget(a: ConfirmationTarget, b: ConfirmationTarget): boolean {
  if (a.mode !== b.mode) return false;
  return a.mode === "qr" || (b.mode === "wechat_jsapi" && a.requestUrl === b.requestUrl);
}

function validJsapiAnswers(requestId: number, confirm: unknown, signature: unknown): confirm is ServiceRecord {
  if (!isRecord(confirm) || !isRecord(signature)) return false;
  return (
    confirm.withdraw_request_id === requestId &&
    isNonBlankText(confirm.mchid) &&
    isNonBlankText(confirm.appid) &&
    isNonBlankText(confirm.package_info) &&
    typeof signature.appid === "string" &&
    signature.appid === confirm.appid &&
    typeof signature.timestamp === "number" &&
    Number.isInteger(signature.timestamp) &&
    signature.timestamp > 0 &&
    isNonBlankText(signature.nonce_str) &&
    isNonBlankText(signature.signature)
  );
}
