import { vi } from "vitest";

import type { AccountPorts, AccountScheduler } from "../store/accountTypes";

export const DEMO_ACCOUNT_USER = { id: 1, username: "demo", school_id: 2, school_selection_confirmed: true };
export const DEMO_SCHOOLS = [
  { id: 1, name: "北京大学" },
  { id: 2, name: "清华大学" },
];
export const ORDER_EXPIRY = "2099-01-01T00:00:00.000Z";

export function pendingOrder(orderNo = "R1", status = "pending") {
  return {
    id: 1,
    order_no: orderNo,
    channel: "wechat",
    amount: 100,
    status,
    expired_at: ORDER_EXPIRY,
    created_at: "2025-03-05T06:07:00.000Z",
  };
}

/** Ports answering the demo account; each is a mock the test can re-script. */
export function fakeAccountPorts() {
  return {
    userAuth: {
      me: vi.fn(async (): Promise<unknown> => DEMO_ACCOUNT_USER),
      updateMe: vi.fn(async (body: { school_id: number | null }): Promise<unknown> => ({
        ...DEMO_ACCOUNT_USER,
        school_id: body.school_id,
      })),
      getWeChatBindStatus: vi.fn(async (): Promise<unknown> => ({
        is_bound: true,
        is_configured: true,
        openid_masked: "o6_b***Yx2",
      })),
      createWeChatBindUrl: vi.fn(async (): Promise<unknown> => ({
        auth_url: "https://open.example.test/bind?state=1",
      })),
      createWeChatJsapiSignature: vi.fn(async (_url: string): Promise<unknown> => ({})),
    },
    school: { listAcademicSchools: vi.fn(async (): Promise<unknown> => DEMO_SCHOOLS) },
    wallet: {
      getWallet: vi.fn(async (): Promise<unknown> => ({ platform_balance: { balance: 100 }, transactions: [] })),
      transferCashWalletToBalance: vi.fn(async (body: { amount: number | string }): Promise<unknown> => ({
        amount: body.amount,
      })),
    },
    usage: { listUsage: vi.fn(async (_limit?: number): Promise<unknown> => []) },
    payment: {
      getRechargeConfig: vi.fn(async (): Promise<unknown> => ({ allowed_amounts: [30, 100, 300] })),
      listRechargeOrders: vi.fn(async (_limit?: number): Promise<unknown> => []),
      getRechargeOrder: vi.fn(async (orderNo: string): Promise<unknown> => pendingOrder(orderNo)),
      createRechargeOrder: vi.fn(async (_body: { amount: number | string; channel: string }): Promise<unknown> =>
        pendingOrder(),
      ),
      startWeChatPay: vi.fn(async (orderNo: string): Promise<unknown> => ({
        order: pendingOrder(orderNo),
        code_url: "weixin://wxpay/1",
      })),
      startAlipayPay: vi.fn(async (orderNo: string): Promise<unknown> => ({
        order: pendingOrder(orderNo),
        payment_url: "https://pay.example.test/1",
      })),
    },
    invite: {
      getInviteSummary: vi.fn(async (): Promise<unknown> => ({ invite_code: "TESSDEMO", cash_wallet_balance: 36.5 })),
    },
    withdraw: {
      getWithdrawRules: vi.fn(async (): Promise<unknown> => ({
        cash_wallet_balance: 36.5,
        withdraw_min_amount: 10,
        shortfall_amount: 0,
        can_apply: true,
      })),
      listWithdrawRequests: vi.fn(async (_limit?: number): Promise<unknown> => []),
      createWithdrawRequest: vi.fn(
        async (body: { amount: number | string; note: string | null }): Promise<unknown> => ({
          id: 7,
          amount: body.amount,
          status: "pending",
          note: body.note,
        }),
      ),
      createWithdrawWechatConfirmUrl: vi.fn(async (_id: number | string): Promise<unknown> => ({
        confirm_url: "https://pay.example.test/confirm/7",
      })),
      getWithdrawWechatConfirm: vi.fn(async (_id: number | string): Promise<unknown> => ({})),
    },
    feedback: {
      createFeedback: vi.fn(async (body: object): Promise<unknown> => ({ id: 3, ...body, status: "pending" })),
      listMyFeedback: vi.fn(async (_limit?: number): Promise<unknown> => []),
    },
  } satisfies AccountPorts;
}

export type FakeAccountPorts = ReturnType<typeof fakeAccountPorts>;

/** A clock and timers the test moves by hand. */
export function fakeScheduler(start = Date.parse("2025-03-05T06:00:00.000Z")) {
  let now = start;
  let nextId = 1;
  const timers = new Map<number, { at: number; callback: () => void }>();
  const scheduler: AccountScheduler & { advance(ms: number): void; pending(): number[] } = {
    now: () => now,
    setTimeout: (callback, ms) => {
      const id = nextId++;
      timers.set(id, { at: now + ms, callback });
      return id;
    },
    clearTimeout: (handle) => void timers.delete(handle as number),
    advance(ms) {
      now += ms;
      for (const [id, timer] of [...timers].sort((a, b) => a[1].at - b[1].at)) {
        if (timer.at > now || !timers.has(id)) continue;
        timers.delete(id);
        timer.callback();
      }
    },
    /** Delays of the armed timers, from now. */
    pending: () => [...timers.values()].map((timer) => timer.at - now),
  };
  return scheduler;
}

/** Lets every settled promise run its continuations. */
export async function flush(): Promise<void> {
  await new Promise((resolve) => setTimeout(resolve, 0));
}
