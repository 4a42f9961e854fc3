import type { ApiClient } from "../apiClient";
import { jsonInit } from "./operations";

export interface PasswordLoginBody {
  username: string;
  password: string;
  school_id?: number | null;
}

export interface SmsLoginBody {
  phone_number: string;
  code: string;
  invite_code: string | null;
  school_id?: number | null;
}

/** Sign-in: built over the public client, which never sends a token and never signs out. */
export interface PublicAuthClient {
  login(body: PasswordLoginBody): Promise<unknown>;
  sendSmsCode(body: { phone_number: string }): Promise<unknown>;
  smsLogin(body: SmsLoginBody): Promise<unknown>;
}

export interface UserAuthClient {
  me(): Promise<unknown>;
  updateMe(body: { school_id: number | null }): Promise<unknown>;
  getWeChatBindStatus(): Promise<unknown>;
  createWeChatBindUrl(): Promise<unknown>;
  createWeChatJsapiSignature(url: string): Promise<unknown>;
}

export interface SchoolClient {
  listAcademicSchools(): Promise<unknown>;
}

export function createPublicAuthClient(api: ApiClient): PublicAuthClient {
  return {
    login: (body) => api.request("/api/auth/login", jsonInit("POST", body)),
    sendSmsCode: (body) => api.request("/api/auth/sms/send-code", jsonInit("POST", body)),
    smsLogin: (body) => api.request("/api/auth/sms/login", jsonInit("POST", body)),
  };
}

export function createUserAuthClient(api: ApiClient): UserAuthClient {
  return {
    me: () => api.request("/api/auth/me", { method: "GET" }),
    updateMe: (body) => api.request("/api/auth/me", jsonInit("PATCH", body)),
    getWeChatBindStatus: () => api.request("/api/wechat/bind-status", { method: "GET" }),
    createWeChatBindUrl: () => api.request("/api/wechat/bind-url", { method: "POST" }),
    createWeChatJsapiSignature: (url) => api.request("/api/wechat/jsapi-signature", jsonInit("POST", { url })),
  };
}

export function createSchoolClient(api: ApiClient): SchoolClient {
  return {
    listAcademicSchools: () => api.request("/api/academic/schools", { method: "GET" }),
  };
}
