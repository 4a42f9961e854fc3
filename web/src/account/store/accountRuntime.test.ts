import { describe, expect, it, vi } from "vitest";

import { ApiError } from "../../api/apiError";
import { deferred } from "../../test/deferred";
import { DEMO_ACCOUNT_USER, fakeAccountPorts, fakeScheduler, flush, pendingOrder } from "../testing/fakeAccountPorts";
import { AccountRuntimeActionError } from "./accountRuntimeActionError";
import { createAccountRuntime } from "./accountRuntime";

async function activeStore(options: { ports?: ReturnType<typeof fakeAccountPorts> } = {}) {
  const ports = options.ports ?? fakeAccountPorts();
  const scheduler = fakeScheduler();
  const onUserChanged = vi.fn();
  const store = createAccountRuntime({ ports, scheduler, onUserChanged });
  await store.activate();
  return { store, ports, scheduler, onUserChanged };
}

async function rejection(promise: Promise<unknown>): Promise<AccountRuntimeActionError> {
  const error = await promise.then(
    () => {
      throw new Error("expected a rejection");
    },
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(AccountRuntimeActionError);
  return error as AccountRuntimeActionError;
}

describe("account store: construction and loading", () => {
  it.each([0, -1, Number.NaN, Number.POSITIVE_INFINITY, "2000"])("refuses the poll interval %s", (value) => {
    expect(() => createAccountRuntime({ ports: fakeAccountPorts(), rechargePollIntervalMs: value as number })).toThrow(
      new TypeError("rechargePollIntervalMs must be greater than 0"),
    );
  });

  it("refuses actions before activation and loads profile and usage when activated", async () => {
    const ports = fakeAccountPorts();
    const onUserChanged = vi.fn();
    const store = createAccountRuntime({ ports, scheduler: fakeScheduler(), onUserChanged });
    const refused = await rejection(store.refreshUsage());
    expect(refused.issue).toEqual({
      action: "refresh_usage",
      code: "inactive",
      message: "账户运行时尚未激活",
      status: null,
    });

    await store.activate();
    const snapshot = store.getSnapshot();
    expect(snapshot.active).toBe(true);
    expect(snapshot.profile.data.user).toEqual(DEMO_ACCOUNT_USER);
    expect(snapshot.usage.data.walletOverview).toEqual({ platform_balance: { balance: 100 }, transactions: [] });
    expect(onUserChanged).toHaveBeenCalledWith(DEMO_ACCOUNT_USER);
    expect(ports.payment.getRechargeConfig).not.toHaveBeenCalled();
  });

  it("fails a loader whose list answer is not a list, with the domain's text, keeping the old data", async () => {
    const { store, ports } = await activeStore();
    ports.feedback.listMyFeedback.mockResolvedValueOnce({ items: [] });
    const error = await rejection(store.refreshFeedback());
    expect(error.issue).toEqual({
      action: "refresh_feedback",
      code: "invalid_response",
      message: "加载留言记录失败",
      status: null,
    });
    expect(store.getSnapshot().feedback).toMatchObject({ loading: false, issue: error.issue, data: { items: [] } });
  });

  it.each([
    ["a school without a name", [{ id: 1 }]],
    ["a school whose id is not a whole number", [{ id: "1", name: "青岚医科大学" }]],
    ["a list of texts", ["青岚医科大学"]],
  ])("refuses a school list holding %s, keeping the schools it had", async (_name, answer) => {
    const { store, ports } = await activeStore();
    const before = store.getSnapshot().profile.data.schools;
    ports.school.listAcademicSchools.mockResolvedValueOnce(answer);
    const error = await rejection(store.refreshProfile());
    expect(error.issue).toMatchObject({ action: "refresh_profile", code: "invalid_response" });
    expect(store.getSnapshot().profile.data.schools).toBe(before);
  });

  it("keeps a school's id and name and nothing else", async () => {
    const { store, ports } = await activeStore();
    ports.school.listAcademicSchools.mockResolvedValueOnce([{ id: 7, name: "青岚医科大学", city: "青岚" }]);
    await store.refreshProfile();
    expect(store.getSnapshot().profile.data.schools).toEqual([{ id: 7, name: "青岚医科大学" }]);
  });

  it("joins a running reload and carries the service's status and message", async () => {
    const { store, ports } = await activeStore();
    const answer = deferred<unknown>();
    ports.wallet.getWallet.mockReturnValueOnce(answer.promise);
    const first = store.refreshUsage();
    const second = store.refreshUsage();
    answer.reject(new ApiError(503, "服务暂不可用"));
    const [a, b] = await Promise.all([rejection(first), rejection(second)]);
    expect(a).toBe(b);
    expect(a.issue).toEqual({ action: "refresh_usage", code: "request_failed", message: "服务暂不可用", status: 503 });
    expect(ports.wallet.getWallet).toHaveBeenCalledTimes(2);
  });
});

describe("account store: recharge checkout", () => {
  async function checkoutStore() {
    const h = await activeStore();
    await h.store.refreshRecharge();
    return h;
  }

  it("joins a second identical creation, refuses others while creating and while a checkout is pending", async () => {
    const { store, ports } = await checkoutStore();
    const first = store.createRechargePayment(100, "wechat");
    const joined = store.createRechargePayment(100, "wechat");
    expect((await rejection(store.createRechargePayment(300, "wechat"))).message).toBe("已有充值订单正在创建");
    const [a, b] = await Promise.all([first, joined]);
    expect(a).toBe(b);
    expect(ports.payment.createRechargeOrder).toHaveBeenCalledTimes(1);
    expect(store.getSnapshot().recharge.data.checkout).toMatchObject({
      status: "pending",
      channel: "wechat",
      lastCheckedAt: null,
    });
    expect((await rejection(store.createRechargePayment(30, "alipay"))).issue).toMatchObject({
      code: "busy",
      message: "已有待支付充值订单",
    });
  });

  it.each([
    [0, "wechat", "充值积分必须大于 0"],
    [100, "card", "请选择有效充值渠道"],
    [50, "wechat", "请选择当前可用的充值积分档位"],
  ])("refuses %s by %s", async (amount, channel, text) => {
    const { store, ports } = await checkoutStore();
    const error = await rejection(store.createRechargePayment(amount, channel as "wechat"));
    expect(error.issue).toMatchObject({ code: "invalid_input", message: text });
    expect(ports.payment.createRechargeOrder).not.toHaveBeenCalled();
  });

  it("keeps polling provider statuses that wait for the payer, then credits the balance once paid", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    ports.payment.getRechargeOrder.mockResolvedValueOnce(pendingOrder("R1", "  NOTPAY "));
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    expect(scheduler.pending()).toEqual([2000]);

    ports.payment.getRechargeOrder.mockResolvedValueOnce(pendingOrder("R1", "paid"));
    ports.wallet.getWallet.mockResolvedValue({ platform_balance: { balance: 200 } });
    ports.payment.listRechargeOrders.mockResolvedValue([pendingOrder("R1", "paid")]);
    scheduler.advance(2000);
    await flush();
    const snapshot = store.getSnapshot();
    expect(snapshot.recharge.data.checkout?.status).toBe("paid");
    expect(snapshot.recharge.data.orders[0]).toMatchObject({ order_no: "R1", status: "paid" });
    expect(snapshot.usage.data.walletOverview).toEqual({ platform_balance: { balance: 200 } });
    expect(scheduler.pending()).toEqual([]);
  });

  it.each([
    ["TRADE_CLOSED", "closed", null],
    ["weird", "poll_failed", "充值订单返回未知状态：weird"],
    ["", "poll_failed", "充值订单返回未知状态：(empty)"],
  ])("a status read of %j ends polling as %s", async (status, checkoutStatus, issueText) => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    ports.payment.getRechargeOrder.mockResolvedValueOnce(pendingOrder("R1", status));
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe(checkoutStatus);
    expect(store.getSnapshot().recharge.issue?.message ?? null).toBe(issueText);
    expect(scheduler.pending()).toEqual([]);
  });

  it("turns an order past its expiry expired at the next tick without asking the service", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    ports.payment.startWeChatPay.mockResolvedValueOnce({
      order: { ...pendingOrder(), expired_at: "2025-03-05T06:00:01.000Z" },
    });
    await store.createRechargePayment(100, "wechat");
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("expired");
    expect(ports.payment.getRechargeOrder).not.toHaveBeenCalled();
  });

  it("reads a failed status again after the interval, so a payment made meanwhile is seen", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    ports.payment.getRechargeOrder.mockRejectedValueOnce("connection reset");
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    expect(store.getSnapshot().recharge.issue?.message).toBe("支付状态查询中断，正在重试（1/3）：connection reset");
    expect(scheduler.pending()).toEqual([2000]);

    ports.payment.getRechargeOrder.mockResolvedValueOnce(pendingOrder("R1", "paid"));
    ports.wallet.getWallet.mockResolvedValue({ platform_balance: { balance: 200 } });
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("paid");
    expect(store.getSnapshot().recharge.issue).toBeNull();
    expect(store.getSnapshot().usage.data.walletOverview).toEqual({ platform_balance: { balance: 200 } });
  });

  it("does not retry a status read the service refused", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    ports.payment.getRechargeOrder.mockRejectedValueOnce(new ApiError(404, "订单不存在"));
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("poll_failed");
    expect(store.getSnapshot().recharge.issue).toMatchObject({ message: "订单不存在", status: 404 });
    expect(scheduler.pending()).toEqual([]);
  });

  it("stops watching an order without expiry after a quarter of an hour; a reload watches it again", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    ports.payment.getRechargeOrder.mockResolvedValue(pendingOrder("R1", "pending"));
    let reads = 0;
    while (scheduler.pending().length > 0 && reads < 1000) {
      scheduler.advance(2000);
      await flush();
      reads += 1;
    }
    expect(reads).toBe(450);
    expect(ports.payment.getRechargeOrder).toHaveBeenCalledTimes(449);
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("poll_failed");
    expect(store.getSnapshot().recharge.issue?.message).toBe(
      "支付状态长时间未更新，已停止自动查询；完成支付后请点击“刷新”。",
    );
    await store.refreshRecharge();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    expect(scheduler.pending()).toEqual([2000]);
  });

  it("pauses polling while the section is away and polls again after the reload on return", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    store.pauseRechargePolling();
    expect(scheduler.pending()).toEqual([]);
    scheduler.advance(60_000);
    await flush();
    expect(ports.payment.getRechargeOrder).not.toHaveBeenCalled();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    await store.refreshRecharge();
    expect(scheduler.pending()).toEqual([2000]);
  });

  it("shows a status read that failed four times as poll_failed, and a reload re-reads the order and resumes polling", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    for (let attempt = 1; attempt <= 3; attempt += 1) {
      ports.payment.getRechargeOrder.mockRejectedValueOnce(new ApiError(503, "服务暂不可用"));
      scheduler.advance(2000);
      await flush();
      expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    }
    ports.payment.getRechargeOrder.mockRejectedValueOnce(new ApiError(503, "服务暂不可用"));
    scheduler.advance(2000);
    await flush();
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("poll_failed");
    expect(store.getSnapshot().recharge.issue).toEqual({
      action: "recharge_poll",
      code: "request_failed",
      message: "服务暂不可用",
      status: 503,
    });
    expect(scheduler.pending()).toEqual([]);

    await store.refreshRecharge();
    expect(ports.payment.getRechargeOrder).toHaveBeenLastCalledWith("R1");
    expect(store.getSnapshot().recharge.data.checkout?.status).toBe("pending");
    expect(store.getSnapshot().recharge.issue).toBeNull();
    expect(scheduler.pending()).toEqual([2000]);
  });

  it("drops a status answer that arrives after the checkout was closed", async () => {
    const { store, ports, scheduler } = await checkoutStore();
    await store.createRechargePayment(100, "wechat");
    const answer = deferred<unknown>();
    ports.payment.getRechargeOrder.mockReturnValueOnce(answer.promise);
    scheduler.advance(2000);
    await store.closeRechargeCheckout();
    answer.resolve(pendingOrder("R1", "paid"));
    await flush();
    expect(store.getSnapshot().recharge.data.checkout).toBeNull();
    expect(store.getSnapshot().recharge.data.orders[0]).toMatchObject({ order_no: "R1", status: "pending" });
  });
});

describe("account store: actions after a change", () => {
  it("answers the created withdrawal although the reload after it fails; the reload's domain shows that", async () => {
    const { store, ports } = await activeStore();
    await store.refreshWithdraw();
    ports.withdraw.listWithdrawRequests.mockRejectedValueOnce(new ApiError(500, "内部错误"));
    const created = await store.submitAllWithdrawableBalance("  ");
    expect(created).toMatchObject({ id: 7, note: null });
    expect(ports.withdraw.createWithdrawRequest).toHaveBeenCalledWith({ amount: 36.5, channel: "wechat", note: null });
    expect(store.getSnapshot().withdraw.issue).toMatchObject({
      action: "refresh_withdraw",
      message: "内部错误",
      status: 500,
    });
    expect(store.getSnapshot().withdraw.data.submission).toEqual({ status: "idle", amount: null });
  });

  it("answers the created feedback although the list reload after it fails", async () => {
    const { store, ports } = await activeStore();
    ports.feedback.listMyFeedback.mockRejectedValueOnce(new ApiError(500, "内部错误"));
    const created = await store.submitFeedback({ category: "bug", content: " 页面空白 ", contact: "" });
    expect(created).toMatchObject({ id: 3 });
    expect(ports.feedback.createFeedback).toHaveBeenCalledWith({ category: "bug", content: "页面空白", contact: null });
    expect(store.getSnapshot().feedback.issue).toMatchObject({ action: "refresh_feedback", message: "内部错误" });
  });

  it("reloads the balance after a conversion rather than joining a reload begun before it", async () => {
    const { store, ports } = await activeStore();
    await store.refreshRewards();
    const before = deferred<unknown>();
    ports.wallet.getWallet.mockReturnValueOnce(before.promise);
    const oldReload = store.refreshUsage();
    const conversion = store.convertAllInviteBalanceToPlatformBalance();
    await flush();
    before.resolve({ platform_balance: { balance: 100 } });
    ports.wallet.getWallet.mockResolvedValueOnce({ platform_balance: { balance: 136.5 } });
    await Promise.all([oldReload, conversion]);
    expect(ports.wallet.transferCashWalletToBalance).toHaveBeenCalledWith({ amount: 36.5 });
    expect(store.getSnapshot().usage.data.walletOverview).toEqual({ platform_balance: { balance: 136.5 } });
    expect(store.getSnapshot().rewards.data.conversion).toEqual({ status: "idle", amount: null });
  });

  it("reloads the balance after a change made elsewhere rather than joining a reload begun before it", async () => {
    const { store, ports } = await activeStore();
    const before = deferred<unknown>();
    ports.wallet.getWallet.mockReturnValueOnce(before.promise);
    const oldReload = store.refreshUsage();
    // A run ends and spends points while the older read is still on its way.
    const afterRun = store.refreshUsageAfterChange();
    await flush();
    ports.wallet.getWallet.mockResolvedValueOnce({ platform_balance: { balance: 99.5 } });
    before.resolve({ platform_balance: { balance: 100 } });
    await Promise.all([oldReload, afterRun]);
    expect(ports.wallet.getWallet).toHaveBeenCalledTimes(3);
    expect(store.getSnapshot().usage.data.walletOverview).toEqual({ platform_balance: { balance: 99.5 } });
  });

  it("shows a null who-am-I answer as no user and hands nothing to the session", async () => {
    const { store, ports, onUserChanged } = await activeStore();
    onUserChanged.mockClear();
    ports.userAuth.me.mockResolvedValueOnce(null);
    await store.refreshProfile();
    expect(store.getSnapshot().profile).toMatchObject({ issue: null, data: { user: null } });
    expect(store.getSnapshot().profile.data.schools.length).toBeGreaterThan(0);
    expect(onUserChanged).not.toHaveBeenCalled();
  });

  it("fails a withdrawal with the stale error when deactivated meanwhile, publishing nothing", async () => {
    const { store, ports } = await activeStore();
    await store.refreshWithdraw();
    const answer = deferred<unknown>();
    ports.withdraw.createWithdrawRequest.mockReturnValueOnce(answer.promise);
    const pending = store.submitAllWithdrawableBalance(null);
    store.deactivate();
    answer.resolve({ id: 9 });
    const error = await rejection(pending);
    expect(error.issue).toEqual({
      action: "withdraw",
      code: "stale",
      message: "账户会话已变化，本次操作已终止",
      status: null,
    });
    expect(store.getSnapshot().active).toBe(false);
    expect(store.getSnapshot().withdraw.issue).toBeNull();
  });
});

describe("account store: argument checks and single flight", () => {
  it("accepts a 500-character note, refuses 501, joins the same note and refuses another while one runs", async () => {
    const { store, ports } = await activeStore();
    await store.refreshWithdraw();
    expect((await rejection(store.submitAllWithdrawableBalance("x".repeat(501)))).message).toBe(
      "提现备注不能超过 500 个字符",
    );
    const answer = deferred<unknown>();
    ports.withdraw.createWithdrawRequest.mockReturnValueOnce(answer.promise);
    const first = store.submitAllWithdrawableBalance(` ${"x".repeat(500)} `);
    const joined = store.submitAllWithdrawableBalance("x".repeat(500));
    expect((await rejection(store.submitAllWithdrawableBalance("other"))).issue.code).toBe("busy");
    answer.resolve({ id: 1 });
    expect(await first).toBe(await joined);
    expect(ports.withdraw.createWithdrawRequest).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["ftp://pay.example.test/confirm", "确认收款链接无效"],
    ["https://user:pw@pay.example.test/confirm", "确认收款链接无效"],
    ["  ", "确认收款链接无效"],
  ])("refuses the confirm URL %j", async (url, text) => {
    const { store, ports } = await activeStore();
    ports.withdraw.createWithdrawWechatConfirmUrl.mockResolvedValueOnce({ confirm_url: url });
    const error = await rejection(store.prepareWithdrawConfirmation(7, { mode: "qr" }));
    expect(error.issue).toMatchObject({ action: "withdraw_confirm", code: "invalid_response", message: text });
    expect(store.getSnapshot().withdraw.data.confirmation.status).toBe("idle");
  });

  it("prepares a confirmation and a binding with trimmed URLs, and refuses request id 0", async () => {
    const { store, ports } = await activeStore();
    ports.withdraw.createWithdrawWechatConfirmUrl.mockResolvedValueOnce({
      confirm_url: " https://pay.example.test/c/7 ",
    });
    expect(await store.prepareWithdrawConfirmation(7, { mode: "qr" })).toEqual({
      mode: "qr",
      confirmUrl: "https://pay.example.test/c/7",
    });
    expect(await store.prepareWeChatBinding()).toBe("https://open.example.test/bind?state=1");
    expect(store.getSnapshot().withdraw.data.binding).toEqual({
      status: "idle",
      authUrl: "https://open.example.test/bind?state=1",
    });
    expect((await rejection(store.prepareWithdrawConfirmation(0, { mode: "qr" }))).message).toBe("提现申请编号无效");
  });

  it("saves no school as null, refuses a school outside the list, and hands the new user on", async () => {
    const { store, ports, onUserChanged } = await activeStore();
    const user = await store.updateSchool(null);
    expect(ports.userAuth.updateMe).toHaveBeenCalledWith({ school_id: null });
    expect(onUserChanged).toHaveBeenLastCalledWith(user);
    expect(store.getSnapshot().profile.data.user).toMatchObject({ school_id: null });
    expect((await rejection(store.updateSchool(99))).message).toBe("请选择有效学校");
  });

  it("refuses blank feedback and joins an identical payload", async () => {
    const { store, ports } = await activeStore();
    expect((await rejection(store.submitFeedback({ category: "general", content: "   " }))).message).toBe(
      "留言内容不能为空",
    );
    const a = store.submitFeedback({ category: "general", content: "hi", contact: null });
    const b = store.submitFeedback({ category: "general", content: " hi ", contact: " " });
    expect(await a).toBe(await b);
    expect(ports.feedback.createFeedback).toHaveBeenCalledTimes(1);
  });
});
