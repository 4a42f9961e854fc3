import { payOrder } from "../account/routes.js";
import { addTransaction } from "../account/charges.js";
import { readJsonObject } from "../http/body.js";
import { HttpError } from "../http/errors.js";
import { json } from "../http/reply.js";
import type { Router } from "../http/router.js";
import { isoNow } from "../clock.js";
import type { ServiceState } from "../state/store.js";
import type { Account } from "../state/types.js";

function accountOf(state: ServiceState, username: unknown): Account {
  const account = typeof (username ?? "demo") === "string" ? state.findAccountByUsername((username ?? "demo") as string) : undefined;
  if (!account) throw new HttpError(404, "no such user");
  return account;
}

function optionalString(body: Record<string, unknown>, key: string): string | null | undefined {
  const value = body[key];
  if (value === undefined || value === null) return value;
  if (typeof value !== "string") throw new HttpError(422, `${key} must be a string`);
  return value;
}

function optionalBoolean(body: Record<string, unknown>, key: string): boolean | undefined {
  const value = body[key];
  if (value === undefined) return undefined;
  if (typeof value !== "boolean") throw new HttpError(422, `${key} must be a boolean`);
  return value;
}

/** Test-only levers over recharge orders, WeChat binding and withdrawals. */
export function registerAccountControlRoutes(router: Router): void {
  router.public("POST", "/__control/recharge", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const script = { ...ctx.state.rechargeScript };
    if (body.paidAfterReads !== undefined) {
      const reads = body.paidAfterReads;
      if (reads !== null && (typeof reads !== "number" || !Number.isInteger(reads) || reads < 0)) {
        throw new HttpError(422, "paidAfterReads must be an integer >= 0 or null");
      }
      script.paidAfterReads = reads as number | null;
    }
    if (body.ttlMs !== undefined) {
      if (typeof body.ttlMs !== "number" || !Number.isInteger(body.ttlMs) || body.ttlMs <= 0) throw new HttpError(422, "ttlMs must be an integer > 0");
      script.ttlMs = body.ttlMs;
    }
    ctx.state.rechargeScript = script;
    return json({ ok: true, recharge: script });
  });

  router.public("POST", "/__control/recharge-order", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const account = accountOf(ctx.state, body.username);
    const orderNo = optionalString(body, "orderNo");
    const order = orderNo ? account.orders.find((o) => o.order_no === orderNo) : account.orders[0];
    if (!order) throw new HttpError(404, "no such order");
    const status = optionalString(body, "status");
    const expiredAt = optionalString(body, "expiredAt");
    if (expiredAt) order.expired_at = expiredAt;
    // The status is answered exactly as given; "paid" credits the wallet and the inviter once.
    if (status === "paid") payOrder(account, order, ctx.state);
    else if (typeof status === "string") order.status = status;
    const { polls: _polls, credited: _credited, ...view } = order;
    return json({ ok: true, order: view });
  });

  router.public("POST", "/__control/wechat", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const account = accountOf(ctx.state, body.username);
    const bound = optionalBoolean(body, "bound");
    const configured = optionalBoolean(body, "configured");
    const holdBinding = optionalBoolean(body, "holdBinding");
    if (bound !== undefined) {
      account.wechatBound = bound;
      account.wechatBindPending = false;
    }
    if (configured !== undefined) ctx.state.wechatScript.configured = configured;
    if (holdBinding !== undefined) ctx.state.wechatScript.holdBinding = holdBinding;
    return json({ ok: true, bound: account.wechatBound, ...ctx.state.wechatScript });
  });

  router.public("POST", "/__control/withdraw-request", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const account = accountOf(ctx.state, body.username);
    const id = body.id;
    if (id !== undefined && (typeof id !== "number" || !Number.isInteger(id))) throw new HttpError(422, "id must be an integer");
    const request = id === undefined ? account.withdrawals[0] : account.withdrawals.find((w) => w.id === id);
    if (!request) throw new HttpError(404, "no such withdrawal request");
    const status = optionalString(body, "status");
    const transferStatus = optionalString(body, "transfer_status");
    const reasons = body.reasons ?? {};
    if (typeof reasons !== "object" || reasons === null || Array.isArray(reasons)) throw new HttpError(422, "reasons must be an object");
    const rejectReason = optionalString(reasons as Record<string, unknown>, "reject_reason");
    const failReason = optionalString(reasons as Record<string, unknown>, "transfer_fail_reason");
    if (typeof status === "string") request.status = status;
    if (transferStatus !== undefined) request.transfer_status = transferStatus;
    if (rejectReason !== undefined) request.reject_reason = rejectReason;
    if (failReason !== undefined) request.transfer_fail_reason = failReason;
    // A failed or rejected withdrawal gives the points back, once.
    if ((status === "failed" || status === "rejected") && !ctx.state.refundedWithdrawals.has(request.id)) {
      ctx.state.refundedWithdrawals.add(request.id);
      addTransaction(ctx.state, account, { accountType: "cash_wallet", type: "withdraw_refund", note: "提现退回", amount: request.amount, now: isoNow() });
    }
    return json({ ok: true, request });
  });
}

/** Each user's orders, withdrawals and feedback, for the state view. */
export function accountRecords(account: Account) {
  return {
    orders: account.orders.map((o) => ({ order_no: o.order_no, amount: o.amount, channel: o.channel, status: o.status })),
    withdrawals: account.withdrawals.map((w) => ({ id: w.id, amount: w.amount, status: w.status, transfer_status: w.transfer_status })),
    feedback: account.feedback.map((f) => ({ id: f.id, category: f.category, content: f.content, status: f.status })),
  };
}
