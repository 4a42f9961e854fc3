// The recharge domain: the offer, the orders, a checkout under way and the polls that watch it.
import { statusOf } from "../../api/apiError";
import { isTransientFailure } from "../../api/retry";
import { shownByStore } from "../../lib/shownByStore";
import { StaleGuard } from "../../lib/storeBase";
import { expectList, expectOrder, expectRecord, InvalidAnswer } from "./accountAnswers";
import { startRunning, type AccountCore, type RefreshOptions, type Running } from "./accountCore";
import type {
  AccountIssue,
  AccountIssueCode,
  CheckoutStatus,
  PaymentStart,
  RechargeChannel,
  RechargeCheckout,
  RechargeData,
  RechargeOrder,
} from "./accountTypes";
import { mergeRechargeOrder, orderHasExpired, resolveCheckoutStatus, unknownStatusText } from "./rechargeStatus";
import type { UsageDomain } from "./usageDomain";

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

export class RechargeDomain {
  private submission: (Running<PaymentStart> & { amount: number; channel: RechargeChannel }) | null = null;
  private pollHandle: { handle: unknown } | null = null;
  private readonly polls = new StaleGuard();

  constructor(
    private readonly core: AccountCore,
    private readonly usage: UsageDomain,
    private readonly pollIntervalMs: number,
  ) {}

  /** Drops the work of a lifecycle that ended. */
  reset(): void {
    this.stopPolling();
    this.submission = null;
  }

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    let remembered: RechargeCheckout | null = null;
    return core.runDomainRefresh(
      {
        domain: "recharge",
        action: "refresh_recharge",
        fallback: "加载充值配置或订单失败",
        loader: async () => {
          const checkout = core.data("recharge").checkout;
          remembered = checkout && checkout.status === "poll_failed" ? checkout : null;
          const [config, orders, reread] = await Promise.all([
            core.ports.payment.getRechargeConfig(),
            core.ports.payment.listRechargeOrders(20),
            remembered ? core.ports.payment.getRechargeOrder(remembered.order.order_no) : Promise.resolve(null),
          ]);
          const listed = expectList(orders).map(expectOrder);
          const current = core.data("recharge").checkout;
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
          const resolved = resolveCheckoutStatus(order, core.now());
          return {
            config: expectRecord(config),
            orders: mergeRechargeOrder(listed, order),
            checkout: { ...remembered, order, status: resolved ?? "poll_failed", lastCheckedAt: core.nowText() },
          };
        },
        after: async (data, token) => {
          const checkout = data.checkout;
          if (!checkout || checkout !== core.data("recharge").checkout) return;
          if (checkout.status === "pending") {
            this.schedulePoll(token, checkout.order.order_no);
          } else if (checkout.status === "paid") {
            await shownByStore(() => this.usage.load({ afterChange: true }));
          } else if (checkout.status === "poll_failed" && resolveCheckoutStatus(checkout.order, core.now()) === null) {
            core.issue("recharge", "refresh_recharge", "invalid_response", unknownStatusText(checkout.order));
          }
        },
      },
      options,
    );
  }

  createPayment(amount: number, channel: RechargeChannel): Promise<PaymentStart> {
    const core = this.core;
    return core.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => core.issue("recharge", "recharge", code, text);
      const token = core.requireActive("recharge", "recharge");
      if (typeof amount !== "number" || !Number.isFinite(amount) || amount <= 0)
        throw refuse("invalid_input", "充值积分必须大于 0");
      if (channel !== "wechat" && channel !== "alipay") throw refuse("invalid_input", "请选择有效充值渠道");
      const { config, checkout } = core.data("recharge");
      if (!config) throw refuse("invalid_input", "充值配置尚未加载，请先刷新");
      const allowed = Array.isArray(config.allowed_amounts) ? (config.allowed_amounts as unknown[]) : [];
      if (!allowed.some((offered) => offered === amount)) throw refuse("invalid_input", "请选择当前可用的充值积分档位");
      const running = this.submission;
      if (running) {
        if (running.amount === amount && running.channel === channel) return running.promise;
        throw refuse("busy", "已有充值订单正在创建");
      }
      if (checkout?.status === "pending") throw refuse("busy", "已有待支付充值订单");
      return startRunning(
        { lifecycle: token, amount, channel },
        (slot) => (this.submission = slot),
        (slot) =>
          this.start(token, amount, channel).finally(() => {
            if (this.submission === slot) this.submission = null;
          }),
      );
    });
  }

  private async start(token: number, amount: number, channel: RechargeChannel): Promise<PaymentStart> {
    const core = this.core;
    try {
      const created = expectOrder(await core.ports.payment.createRechargeOrder({ amount, channel }));
      core.ensureCurrent("recharge", token);
      core.publishDomain("recharge", {
        data: { ...core.data("recharge"), orders: mergeRechargeOrder(core.data("recharge").orders, created) },
      });
      const start = channel === "wechat" ? core.ports.payment.startWeChatPay : core.ports.payment.startAlipayPay;
      const answer = expectRecord(await start(created.order_no));
      core.ensureCurrent("recharge", token);
      const order = expectOrder(answer.order);
      const payment = { ...answer, order } as PaymentStart;
      const resolved = resolveCheckoutStatus(order, core.now());
      const checkout: RechargeCheckout = {
        order,
        payment,
        channel,
        status: resolved ?? "poll_failed",
        startedAt: core.nowText(),
        lastCheckedAt: null,
      };
      const issue: AccountIssue | null =
        resolved === null
          ? { action: "recharge", code: "invalid_response", message: unknownStatusText(order), status: null }
          : null;
      core.publishDomain("recharge", {
        issue,
        data: { ...core.data("recharge"), orders: mergeRechargeOrder(core.data("recharge").orders, order), checkout },
      });
      if (checkout.status === "pending") this.schedulePoll(token, order.order_no);
      else if (checkout.status === "paid") void this.refreshAfterPaid(token);
      return payment;
    } catch (error) {
      throw core.actionFailure("recharge", "recharge", token, "创建充值订单失败", error);
    }
  }

  closeCheckout(): Promise<void> {
    const core = this.core;
    return core.guarded(async () => {
      core.requireActive("recharge", "recharge");
      if (!core.data("recharge").checkout) return;
      this.stopPolling();
      core.publishDomain("recharge", { data: { ...core.data("recharge"), checkout: null } });
    });
  }

  stopPolling(): void {
    this.polls.begin();
    if (this.pollHandle) {
      this.core.scheduler.clearTimeout(this.pollHandle.handle);
      this.pollHandle = null;
    }
  }

  private schedulePoll(
    token: number,
    orderNo: string,
    chain: PollChain = { since: this.core.scheduler.now(), failures: 0 },
  ): void {
    this.stopPolling();
    const generation = this.polls.token;
    const armed: { handle: unknown } = { handle: null };
    armed.handle = this.core.scheduler.setTimeout(() => {
      if (this.pollHandle === armed) this.pollHandle = null;
      void this.pollOrder(token, generation, orderNo, chain);
    }, this.pollIntervalMs);
    this.pollHandle = armed;
  }

  private publishPollFailure(issue: AccountIssue): void {
    const current = this.core.data("recharge");
    this.core.publishDomain("recharge", {
      issue,
      data: {
        ...current,
        checkout: { ...current.checkout!, status: "poll_failed", lastCheckedAt: this.core.nowText() },
      },
    });
  }

  private pollIsCurrent(token: number, generation: number): boolean {
    return this.core.isCurrent(token) && this.polls.isCurrent(generation);
  }

  private pendingCheckoutOf(orderNo: string): RechargeCheckout | null {
    const checkout = this.core.data("recharge").checkout;
    return checkout && checkout.order.order_no === orderNo && checkout.status === "pending" ? checkout : null;
  }

  private async pollOrder(token: number, generation: number, orderNo: string, chain: PollChain): Promise<void> {
    const core = this.core;
    if (!this.pollIsCurrent(token, generation)) return;
    const checkout = this.pendingCheckoutOf(orderNo);
    if (!checkout) return;
    if (orderHasExpired(checkout.order, core.now())) {
      this.publishCheckoutStatus(checkout.order, "expired");
      return;
    }
    if (core.scheduler.now() - chain.since >= RECHARGE_POLL_LIMIT_MS) {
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
      order = expectOrder(await core.ports.payment.getRechargeOrder(orderNo));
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
        core.publishDomain("recharge", {
          issue: {
            ...issue,
            message: `支付状态查询中断，正在重试（${failures}/${RECHARGE_POLL_RETRIES}）：${message}`,
          },
        });
        this.schedulePoll(token, orderNo, { since: chain.since, failures });
        return;
      }
      this.publishPollFailure(issue);
      return;
    }
    if (!this.pollIsCurrent(token, generation)) return;
    const resolved = resolveCheckoutStatus(order, core.now());
    this.publishCheckoutStatus(order, resolved ?? "poll_failed");
    if (resolved === null) {
      core.issue("recharge", "recharge_poll", "invalid_response", unknownStatusText(order));
    } else if (resolved === "pending") {
      this.schedulePoll(token, orderNo, { since: chain.since, failures: 0 });
    } else if (resolved === "paid") {
      await this.refreshAfterPaid(token);
    }
  }

  private publishCheckoutStatus(order: RechargeOrder, status: CheckoutStatus): void {
    const current: RechargeData = this.core.data("recharge");
    if (!current.checkout || current.checkout.order.order_no !== order.order_no) return;
    if (status !== "pending") this.stopPolling();
    const checkout: RechargeCheckout = { ...current.checkout, order, status, lastCheckedAt: this.core.nowText() };
    this.core.publishDomain("recharge", {
      issue: null,
      data: { ...current, orders: mergeRechargeOrder(current.orders, order), checkout },
    });
  }

  private async refreshAfterPaid(token: number): Promise<void> {
    if (!this.core.isCurrent(token)) return;
    await Promise.allSettled([this.load({ afterChange: true }), this.usage.load({ afterChange: true })]);
  }
}
