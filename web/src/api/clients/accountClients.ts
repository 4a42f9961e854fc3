import type { ApiClient } from "../apiClient";
import { jsonInit, segment } from "./operations";

// The account store checks these answers itself; here they pass through as received.

export interface WalletClient {
  getWallet(): Promise<unknown>;
  transferCashWalletToBalance(body: { amount: number | string }): Promise<unknown>;
}

export interface UsageClient {
  listUsage(limit?: number): Promise<unknown>;
}

export interface PaymentClient {
  getRechargeConfig(): Promise<unknown>;
  listRechargeOrders(limit?: number): Promise<unknown>;
  getRechargeOrder(orderNo: string): Promise<unknown>;
  createRechargeOrder(body: { amount: number | string; channel: "wechat" | "alipay" }): Promise<unknown>;
  startWeChatPay(orderNo: string): Promise<unknown>;
  startAlipayPay(orderNo: string): Promise<unknown>;
}

export interface InviteClient {
  getInviteSummary(): Promise<unknown>;
}

export interface WithdrawClient {
  getWithdrawRules(): Promise<unknown>;
  listWithdrawRequests(limit?: number): Promise<unknown>;
  createWithdrawRequest(body: { amount: number | string; channel: "wechat"; note: string | null }): Promise<unknown>;
  createWithdrawWechatConfirmUrl(withdrawId: number | string): Promise<unknown>;
  getWithdrawWechatConfirm(withdrawId: number | string): Promise<unknown>;
}

export interface FeedbackClient {
  createFeedback(body: { category: string; content: string; contact: string | null }): Promise<unknown>;
  listMyFeedback(limit?: number): Promise<unknown>;
}

const GET: RequestInit = { method: "GET" };

export function createWalletClient(api: ApiClient): WalletClient {
  return {
    getWallet: () => api.request("/api/wallet", GET),
    transferCashWalletToBalance: (body) =>
      api.request("/api/wallet/cash-wallet/transfer-to-balance", jsonInit("POST", body)),
  };
}

export function createUsageClient(api: ApiClient): UsageClient {
  return {
    listUsage: (limit = 50) => api.request(`/api/usage?limit=${limit}`, GET),
  };
}

export function createPaymentClient(api: ApiClient): PaymentClient {
  return {
    getRechargeConfig: () => api.request("/api/wallet/recharge-config", GET),
    listRechargeOrders: (limit = 20) => api.request(`/api/wallet/recharge-orders?limit=${limit}`, GET),
    getRechargeOrder: async (orderNo) => api.request(`/api/wallet/recharge-orders/${segment(orderNo)}`, GET),
    createRechargeOrder: (body) => api.request("/api/wallet/recharge-orders", jsonInit("POST", body)),
    startWeChatPay: async (orderNo) =>
      api.request(`/api/wallet/recharge-orders/${segment(orderNo)}/wechat-pay`, { method: "POST" }),
    startAlipayPay: async (orderNo) =>
      api.request(`/api/wallet/recharge-orders/${segment(orderNo)}/alipay-pay`, { method: "POST" }),
  };
}

export function createInviteClient(api: ApiClient): InviteClient {
  return {
    getInviteSummary: () => api.request("/api/wallet/invite-summary", GET),
  };
}

export function createWithdrawClient(api: ApiClient): WithdrawClient {
  return {
    getWithdrawRules: () => api.request("/api/wallet/withdraw-rules", GET),
    listWithdrawRequests: (limit = 20) => api.request(`/api/wallet/withdraw-requests?limit=${limit}`, GET),
    createWithdrawRequest: (body) => api.request("/api/wallet/withdraw-requests", jsonInit("POST", body)),
    createWithdrawWechatConfirmUrl: async (id) =>
      api.request(`/api/wallet/withdraw-requests/${segment(id)}/wechat-confirm-url`, { method: "POST" }),
    getWithdrawWechatConfirm: async (id) =>
      api.request(`/api/wallet/withdraw-requests/${segment(id)}/wechat-confirm`, GET),
  };
}

export function createFeedbackClient(api: ApiClient): FeedbackClient {
  return {
    createFeedback: (body) => api.request("/api/feedback", jsonInit("POST", body)),
    listMyFeedback: (limit = 20) => api.request(`/api/feedback/my?limit=${limit}`, GET),
  };
}
