import { createHash, randomBytes } from "node:crypto";
import { isoAt, isoNow } from "../clock.js";
import { HttpError, invalidField } from "../http/errors.js";
import { optionalText, positiveNumber, queryLimit, text } from "../http/fields.js";
import { readJsonObject } from "../http/body.js";
import { json } from "../http/reply.js";
import { intParam, type Router } from "../http/router.js";
import { RECHARGE_AMOUNTS } from "../state/seed.js";
import type { ServiceState } from "../state/store.js";
import type { Account, RechargeOrder } from "../state/types.js";
import { addTransaction, round2 } from "./charges.js";

const WITHDRAW_MIN = 10;
const FEEDBACK_CATEGORIES = new Set(["general", "bug", "payment", "withdraw", "feature"]);
const CASHBACK_RATE = 0.1;
/** Platform points an invited user receives with a first purchase of exactly this amount. */
const REWARD_TIERS: Record<string, number> = { "100": 10, "300": 40, "1000": 150 };

function orderView(order: RechargeOrder) {
  const { polls: _polls, credited: _credited, ...view } = order;
  return view;
}

/** An invited user's purchase pays the inviter a share and, the first time, the invited user a bonus. */
function rewardInvitation(state: ServiceState, account: Account, order: RechargeOrder): void {
  const inviter = account.invitedBy === null ? undefined : state.accounts.get(account.invitedBy);
  if (!inviter) return;
  const now = order.paid_at!;
  const share = round2(order.amount * CASHBACK_RATE);
  addTransaction(state, inviter, { accountType: "cash_wallet", type: "invite_reward", note: "受邀用户充值返现", amount: share, now });
  inviter.rewards.unshift({ id: state.nextId("reward"), reward_amount: share, reward_role: "inviter", note: "受邀用户充值返现", created_at: now });
  const firstPurchase = account.orders.filter((o) => o.status === "paid").length === 1;
  const bonus = REWARD_TIERS[String(order.amount)];
  if (firstPurchase && bonus !== undefined) {
    addTransaction(state, account, { accountType: "platform_balance", type: "invite_bonus", note: "受邀首充奖励", amount: bonus, now });
    account.rewards.unshift({ id: state.nextId("reward"), reward_amount: bonus, reward_role: "invited", note: "受邀首充奖励", created_at: now });
  }
}

/** Marks the order paid and credits the wallet and the inviter, once per order. */
export function payOrder(account: Account, order: RechargeOrder, state: ServiceState): void {
  order.status = "paid";
  if (order.credited) return;
  order.credited = true;
  order.paid_at = isoNow();
  addTransaction(state, account, {
    accountType: "platform_balance",
    type: "recharge",
    note: `充值订单 ${order.order_no}`,
    amount: order.amount,
    now: order.paid_at,
  });
  rewardInvitation(state, account, order);
}

function settleOrder(account: Account, order: RechargeOrder, state: ServiceState): void {
  if (order.status !== "pending") return;
  if (Date.parse(order.expired_at) <= Date.now()) {
    order.status = "expired";
    return;
  }
  const reads = state.rechargeScript.paidAfterReads;
  if (reads !== null && order.polls >= reads) payOrder(account, order, state);
}

function ownOrder(account: Account, orderNo: string | undefined): RechargeOrder {
  const order = account.orders.find((o) => o.order_no === orderNo);
  if (!order) throw new HttpError(404, "订单不存在");
  return order;
}

function inviteSummary(account: Account) {
  const rewardsBy = (role: string) =>
    round2(account.rewards.filter((r) => r.reward_role === role).reduce((sum, r) => sum + r.reward_amount, 0));
  return {
    invite_code: account.user.invite_code,
    invite_url: `https://tessary.tech/invite/${encodeURIComponent(account.user.invite_code)}`,
    cash_wallet_balance: account.cashWalletBalance,
    cashback_rate: CASHBACK_RATE,
    invited_user_count: account.invitedUserCount,
    inviter_reward_total: rewardsBy("inviter"),
    invited_reward_total: rewardsBy("invited"),
    reward_tiers: REWARD_TIERS,
    rewards: account.rewards,
  };
}

function withdrawRules(account: Account) {
  const balance = account.cashWalletBalance;
  return {
    cash_wallet_balance: balance,
    withdraw_min_amount: WITHDRAW_MIN,
    shortfall_amount: round2(Math.max(0, WITHDRAW_MIN - balance)),
    can_apply: balance >= WITHDRAW_MIN,
  };
}

export function registerAccountRoutes(router: Router): void {
  router.user("GET", "/api/wallet", (_ctx, account) =>
    json({
      platform_balance: { balance: account.platformBalance, currency: "POINT" },
      cash_wallet: { balance: account.cashWalletBalance, currency: "POINT" },
      transactions: account.transactions.slice(0, 50),
    }),
  );

  router.user("POST", "/api/wallet/cash-wallet/transfer-to-balance", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    const amount = round2(positiveNumber(body, "amount"));
    if (amount > account.cashWalletBalance) throw new HttpError(400, "邀请积分余额不足");
    const now = isoNow();
    addTransaction(ctx.state, account, { accountType: "cash_wallet", type: "transfer_out", note: "转入平台积分", amount: -amount, now });
    addTransaction(ctx.state, account, { accountType: "platform_balance", type: "transfer_in", note: "邀请积分转入", amount, now });
    return json({
      transferred_amount: amount,
      platform_balance: account.platformBalance,
      cash_wallet_balance: account.cashWalletBalance,
    });
  });

  router.user("GET", "/api/usage", (ctx, account) => json(account.usage.slice(0, queryLimit(ctx.query, 50))));

  router.user("GET", "/api/wallet/recharge-config", () =>
    json({ allowed_amounts: RECHARGE_AMOUNTS, currency: "CNY", points_per_yuan: 1, channels: ["wechat", "alipay"] }),
  );

  router.user("GET", "/api/wallet/recharge-orders", (ctx, account) => {
    for (const order of account.orders) settleOrder(account, order, ctx.state);
    return json(account.orders.slice(0, queryLimit(ctx.query, 20)).map(orderView));
  });

  router.user("POST", "/api/wallet/recharge-orders", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    const amount = positiveNumber(body, "amount");
    const channel = body.channel;
    if (channel !== "wechat" && channel !== "alipay") throw invalidField(["channel"], "请选择有效充值渠道");
    if (!RECHARGE_AMOUNTS.includes(amount)) throw invalidField(["amount"], "请选择当前可用的充值积分档位");
    const now = Date.now();
    const order: RechargeOrder = {
      id: ctx.state.nextId("order"),
      order_no: `TS${now}${randomBytes(3).toString("hex").toUpperCase()}`,
      channel,
      amount,
      status: "pending",
      expired_at: isoAt(now + ctx.state.rechargeScript.ttlMs),
      paid_at: null,
      created_at: isoAt(now),
      polls: 0,
      credited: false,
    };
    account.orders.unshift(order);
    return json(orderView(order), 201);
  });

  router.user("GET", "/api/wallet/recharge-orders/:o", (ctx, account) => {
    const order = ownOrder(account, ctx.params.o);
    order.polls++;
    settleOrder(account, order, ctx.state);
    return json(orderView(order));
  });

  router.user("POST", "/api/wallet/recharge-orders/:o/wechat-pay", (ctx, account) => {
    const order = ownOrder(account, ctx.params.o);
    if (order.channel !== "wechat") throw new HttpError(409, "订单渠道不是微信支付");
    if (order.status !== "pending") throw new HttpError(409, "订单已结束");
    const codeUrl = `weixin://wxpay/bizpayurl?pr=${order.order_no}`;
    return json({ order: orderView(order), code_url: codeUrl, display_qr_content: codeUrl });
  });

  router.user("POST", "/api/wallet/recharge-orders/:o/alipay-pay", (ctx, account) => {
    const order = ownOrder(account, ctx.params.o);
    if (order.channel !== "alipay") throw new HttpError(409, "订单渠道不是支付宝");
    if (order.status !== "pending") throw new HttpError(409, "订单已结束");
    return json({ order: orderView(order), payment_url: `https://tessary.tech/pay/alipay/${order.order_no}` });
  });

  router.user("GET", "/api/wallet/invite-summary", (_ctx, account) => json(inviteSummary(account)));

  router.user("GET", "/api/wallet/withdraw-rules", (_ctx, account) => json(withdrawRules(account)));

  router.user("GET", "/api/wallet/withdraw-requests", (ctx, account) =>
    json(account.withdrawals.slice(0, queryLimit(ctx.query, 20))),
  );

  router.user("POST", "/api/wallet/withdraw-requests", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    const amount = round2(positiveNumber(body, "amount"));
    if (body.channel !== "wechat") throw invalidField(["channel"], "提现渠道只能是 wechat");
    const note = optionalText(body, "note");
    if (note !== null && note.length > 500) throw invalidField(["note"], "提现备注不能超过 500 个字符");
    if (!account.wechatBound) throw new HttpError(400, "请先绑定微信后再申请提现");
    const rules = withdrawRules(account);
    if (!rules.can_apply) throw new HttpError(400, "当前邀请积分未达到提现条件");
    if (amount !== rules.cash_wallet_balance) throw new HttpError(400, "提现金额必须等于全部可提现邀请积分");
    const now = isoNow();
    addTransaction(ctx.state, account, { accountType: "cash_wallet", type: "withdraw", note: "积分提现", amount: -amount, now });
    const request = {
      id: ctx.state.nextId("withdraw"),
      amount,
      status: "waiting_user_confirm",
      channel: "wechat" as const,
      note: note?.trim() || null,
      transfer_package_info: `pkg_${randomBytes(8).toString("hex")}`,
      transfer_status: "WAIT_USER_CONFIRM",
      reject_reason: null,
      transfer_fail_reason: null,
      out_bill_no: `WD${Date.now()}`,
      created_at: now,
    };
    account.withdrawals.unshift(request);
    return json(request, 201);
  });

  router.user("POST", "/api/wallet/withdraw-requests/:w/wechat-confirm-url", (ctx, account) => {
    const id = intParam(ctx, "w");
    if (!account.withdrawals.some((w) => w.id === id)) throw new HttpError(404, "提现申请不存在");
    return json({ confirm_url: `https://tessary.tech/wechat/withdraw-confirm?request_id=${id}` });
  });

  router.user("GET", "/api/wallet/withdraw-requests/:w/wechat-confirm", (ctx, account) => {
    const id = intParam(ctx, "w");
    const request = account.withdrawals.find((w) => w.id === id);
    if (!request) throw new HttpError(404, "提现申请不存在");
    return json({
      withdraw_request_id: id,
      mchid: "1900000109",
      appid: "wx_tessary_local",
      package_info: request.transfer_package_info,
    });
  });

  router.user("GET", "/api/wechat/bind-status", (ctx, account) => {
    // A handed-out bind URL counts as scanned at the next read, unless a test holds the binding back.
    if (account.wechatBindPending && !ctx.state.wechatScript.holdBinding) {
      account.wechatBound = true;
      account.wechatBindPending = false;
    }
    return json({
      is_bound: account.wechatBound,
      is_configured: ctx.state.wechatScript.configured,
      ...(account.wechatBound ? { openid_masked: "o6_b***Yx2" } : {}),
    });
  });

  router.user("POST", "/api/wechat/bind-url", (ctx, account) => {
    if (!ctx.state.wechatScript.configured) throw new HttpError(409, "公众号绑定尚未完成配置");
    if (!account.wechatBound) account.wechatBindPending = true;
    return json({ auth_url: `https://tessary.tech/wechat/bind?state=${randomBytes(8).toString("hex")}` });
  });

  router.user("POST", "/api/wechat/jsapi-signature", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const url = text(body, "url").trim();
    const timestamp = Math.floor(Date.now() / 1000);
    const nonce = randomBytes(8).toString("hex");
    const signature = createHash("sha1").update(`noncestr=${nonce}&timestamp=${timestamp}&url=${url}`).digest("hex");
    return json({ appid: "wx_tessary_local", timestamp, nonce_str: nonce, signature });
  });

  router.user("POST", "/api/feedback", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    const category = body.category;
    if (typeof category !== "string" || !FEEDBACK_CATEGORIES.has(category)) {
      throw invalidField(["category"], "请选择有效留言类型");
    }
    const content = text(body, "content").trim();
    if (content.length > 5000) throw invalidField(["content"], "留言内容不能超过 5000 个字符");
    const contact = optionalText(body, "contact")?.trim() || null;
    if (contact !== null && contact.length > 255) throw invalidField(["contact"], "联系方式不能超过 255 个字符");
    const item = { id: ctx.state.nextId("feedback"), category, content, contact, status: "pending", created_at: isoNow() };
    account.feedback.unshift(item);
    return json(item, 201);
  });

  router.user("GET", "/api/feedback/my", (ctx, account) => json(account.feedback.slice(0, queryLimit(ctx.query, 20))));
}
