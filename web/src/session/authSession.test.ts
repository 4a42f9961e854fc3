// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import { SIGNED_OUT_BY_SERVICE } from "./authSession";
import { createSessionHarness, DEMO_USER, type HarnessOptions, type SessionHarness } from "./testing/sessionHarness";

let harness: SessionHarness | undefined;
function start(options: HarnessOptions) {
  harness = createSessionHarness(options);
  return harness;
}
afterEach(() => harness?.uninstall());

const LOCKED = { operation: "read", message: "Couldn't access platform storage: locked" };

describe("restore (bootstrap)", () => {
  it.each<
    [string, HarnessOptions, { statuses: string[]; message: string | null; commands: string[]; token: string | null }]
  >([
    [
      "no stored credential",
      { storedToken: null },
      { statuses: ["restoring", "unauthenticated"], message: null, commands: ["credential_read"], token: null },
    ],
    [
      "an empty stored text",
      { storedToken: "" },
      { statuses: ["restoring", "unauthenticated"], message: null, commands: ["credential_read"], token: null },
    ],
    [
      "a stored token the service accepts",
      { storedToken: "tok-1", routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } } },
      { statuses: ["restoring", "authenticated"], message: null, commands: ["credential_read"], token: "tok-1" },
    ],
    [
      "a stored token answered 401",
      { storedToken: "tok-1", routes: { "GET /api/auth/me": { status: 401, body: { detail: "Not authenticated" } } } },
      {
        statuses: ["restoring", "unauthenticated"],
        message: null,
        commands: ["credential_read", "credential_clear"],
        token: null,
      },
    ],
    [
      "a stored token answered with the invalid-token text",
      {
        storedToken: "tok-1",
        routes: { "GET /api/auth/me": { status: 400, body: { detail: { message: "无效的访问令牌" } } } },
      },
      {
        statuses: ["restoring", "unauthenticated"],
        message: null,
        commands: ["credential_read", "credential_clear"],
        token: null,
      },
    ],
    [
      "a 401 whose clear fails",
      {
        storedToken: "tok-1",
        routes: { "GET /api/auth/me": { status: 401 } },
        credentialFailures: { credential_clear: { message: "Platform failure: boom", operation: "clear" } },
      },
      {
        statuses: ["restoring", "error"],
        message: "清除系统凭据失败：clear: Platform failure: boom",
        commands: ["credential_read", "credential_clear"],
        token: null,
      },
    ],
    [
      "a failing credential read",
      { credentialFailures: { credential_read: LOCKED } },
      {
        statuses: ["restoring", "error"],
        message: "读取系统凭据失败：read: Couldn't access platform storage: locked",
        commands: ["credential_read"],
        token: null,
      },
    ],
    [
      "a service failure other than unauthorized",
      { storedToken: "tok-1", routes: { "GET /api/auth/me": { status: 503, body: { detail: "维护中" } } } },
      { statuses: ["restoring", "error"], message: "维护中", commands: ["credential_read"], token: null },
    ],
    [
      "a current-user answer that is not a user record",
      { storedToken: "tok-1", routes: { "GET /api/auth/me": { status: 200, body: null } } },
      {
        statuses: ["restoring", "error"],
        message: "服务返回的用户信息无效。",
        commands: ["credential_read"],
        token: null,
      },
    ],
  ])("%s", async (_name, options, expected) => {
    const { session, statuses, credentialCommands, tokens } = start(options);
    await session.bootstrap();
    expect(statuses).toEqual(expected.statuses);
    expect(session.getSnapshot().message).toBe(expected.message);
    expect(credentialCommands()).toEqual(expected.commands);
    expect(tokens.getToken()).toBe(expected.token);
  });

  it("signs the current-user request with the stored token", async () => {
    const { session, requests } = start({
      storedToken: "tok-9",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    await session.bootstrap();
    expect(requests).toEqual([{ route: "GET /api/auth/me", body: undefined, authorization: "Bearer tok-9" }]);
    expect(session.getSnapshot()).toEqual({ status: "authenticated", user: DEMO_USER, message: null });
  });

  it("joins a running restore instead of starting another", async () => {
    const { session, credentialCommands } = start({
      storedToken: "tok-1",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    const first = session.bootstrap();
    expect(session.bootstrap()).toBe(first);
    await first;
    expect(credentialCommands()).toEqual(["credential_read"]);
  });

  it("restores again on 重试 after a failed read", async () => {
    const h = start({
      storedToken: "tok-1",
      credentialFailures: { credential_read: LOCKED },
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    await h.session.bootstrap();
    delete h.failures.credential_read;
    await h.session.retry();
    expect(h.statuses).toEqual(["restoring", "error", "restoring", "authenticated"]);
  });

  it("clears again on 重试 after a failed clear", async () => {
    const h = start({
      storedToken: "tok-1",
      routes: { "GET /api/auth/me": { status: 401 } },
      credentialFailures: { credential_clear: "denied" },
    });
    await h.session.bootstrap();
    delete h.failures.credential_clear;
    await h.session.retry();
    expect(h.statuses).toEqual(["restoring", "error", "unauthenticated"]);
    expect(h.credentialCommands()).toEqual(["credential_read", "credential_clear", "credential_clear"]);
    expect(h.keyring.token).toBeNull();
  });
});

describe("sign-in", () => {
  const signedIn = { status: 200, body: { access_token: "tok-new", user: DEMO_USER } };

  it("stores the token, keeps it in memory and shows the user", async () => {
    const { session, statuses, keyring, tokens, credentialCalls, requests } = start({
      routes: { "POST /api/auth/login": signedIn },
    });
    await session.login({ username: "demo", password: " pw ", school_id: null });
    expect(statuses).toEqual(["authenticating", "authenticated"]);
    expect(session.getSnapshot()).toEqual({ status: "authenticated", user: DEMO_USER, message: null });
    expect(requests).toEqual([
      {
        route: "POST /api/auth/login",
        body: { username: "demo", password: " pw ", school_id: null },
        authorization: null,
      },
    ]);
    expect(credentialCalls()).toEqual([{ cmd: "credential_write", payload: { accessToken: "tok-new" } }]);
    expect(keyring.token).toBe("tok-new");
    expect(tokens.getToken()).toBe("tok-new");
  });

  it("signs in by SMS in the production build", async () => {
    const { session, requests } = start({ method: "sms", routes: { "POST /api/auth/sms/login": signedIn } });
    await session.smsLogin({ phone_number: "13800000000", code: "123456", invite_code: null });
    expect(session.getSnapshot().status).toBe("authenticated");
    expect(requests[0]!.body).toEqual({ phone_number: "13800000000", code: "123456", invite_code: null });
  });

  it.each<[string, { status: number; body?: unknown }, string]>([
    ["a refusal with the service's detail", { status: 400, body: { detail: "账号或密码错误" } }, "账号或密码错误"],
    ["a 401 of the public client (no sign-out)", { status: 401, body: { detail: "Invalid token" } }, "Invalid token"],
    ["an answer without a token", { status: 200, body: { user: DEMO_USER } }, "登录失败：服务未返回有效的访问令牌。"],
    [
      "an answer with a blank token",
      { status: 200, body: { access_token: "  ", user: DEMO_USER } },
      "登录失败：服务未返回有效的访问令牌。",
    ],
    ["an answer without a user", { status: 200, body: { access_token: "tok" } }, "登录失败：服务返回的用户信息无效。"],
    [
      "an answer whose user has no id",
      { status: 200, body: { access_token: "tok", user: { username: "x" } } },
      "登录失败：服务返回的用户信息无效。",
    ],
    ["an answer that is null", { status: 200, body: null }, "登录失败：服务未返回有效的访问令牌。"],
  ])("shows %s on the login screen and stores nothing", async (_name, reply, message) => {
    const { session, statuses, credentialCommands, tokens } = start({ routes: { "POST /api/auth/login": reply } });
    await session.login({ username: "demo", password: "pw" });
    expect(statuses).toEqual(["authenticating", "unauthenticated"]);
    expect(session.getSnapshot().message).toBe(message);
    expect(credentialCommands()).toEqual([]);
    expect(tokens.getToken()).toBeNull();
  });

  it("drops the token when it cannot be stored, and 重试 returns to the login with the notice", async () => {
    const h = start({
      method: "sms",
      routes: { "POST /api/auth/sms/login": signedIn },
      credentialFailures: { credential_write: { operation: "write", message: "Platform failure: full" } },
    });
    await h.session.smsLogin({ phone_number: "13800000000", code: "1234", invite_code: null });
    expect(h.session.getSnapshot()).toEqual({
      status: "error",
      user: null,
      message: "写入系统凭据失败：write: Platform failure: full",
    });
    expect(h.tokens.getToken()).toBeNull();

    await h.session.retry();
    expect(h.session.getSnapshot()).toEqual({
      status: "unauthenticated",
      user: null,
      message: "系统凭据未能保存，请重新登录。",
    });
    expect(h.credentialCommands()).toEqual(["credential_write"]);
    expect(h.keyring.token).toBeNull();
    expect(h.tokens.getToken()).toBeNull();
  });

  it("ignores a second sign-in while one is running", async () => {
    let release: () => void = () => {};
    const pending = new Promise<{ status: number; body: unknown }>((resolve) => (release = () => resolve(signedIn)));
    const { session, requests } = start({ routes: { "POST /api/auth/login": () => pending } });
    const first = session.login({ username: "demo", password: "pw" });
    await session.login({ username: "other", password: "pw" });
    release();
    await first;
    expect(requests.map((r) => r.route)).toEqual(["POST /api/auth/login"]);
    expect(session.getSnapshot().user).toEqual(DEMO_USER);
  });

  it.each([
    ["sms", "login", "正式版本使用手机号验证码登录。"],
    ["password", "smsLogin", "本地版本使用账号密码登录。"],
    ["password", "sendSmsCode", "本地版本使用账号密码登录。"],
  ] as const)("in the %s build %s fails at once with %s", async (method, action, message) => {
    const { session, requests, statuses } = start({ method });
    const body = { username: "u", password: "p", phone_number: "13800000000", code: "1234", invite_code: null };
    await expect(session[action](body)).rejects.toThrow(message);
    expect(requests).toEqual([]);
    expect(statuses).toEqual([]);
  });
});

describe("sendSmsCode", () => {
  it.each([
    [{ success: false, message: "发送过于频繁" }, "发送过于频繁"],
    [{ message: "手机号已停用" }, "手机号已停用"],
    [{ success: false }, "验证码发送失败，请稍后重试。"],
    [null, "验证码发送失败，请稍后重试。"],
  ])("refuses the answer %j with %s", async (body, message) => {
    const { session } = start({ method: "sms", routes: { "POST /api/auth/sms/send-code": { status: 200, body } } });
    await expect(session.sendSmsCode({ phone_number: "13800000000" })).rejects.toThrow(message);
  });

  it("passes a service failure on", async () => {
    const { session } = start({
      method: "sms",
      routes: { "POST /api/auth/sms/send-code": { status: 429, body: { detail: "请稍后再试" } } },
    });
    await expect(session.sendSmsCode({ phone_number: "13800000000" })).rejects.toMatchObject({
      name: "ApiError",
      status: 429,
      message: "请稍后再试",
    });
  });

  it("sends the body and resolves on success", async () => {
    const { session, requests } = start({
      method: "sms",
      routes: { "POST /api/auth/sms/send-code": { status: 200, body: { success: true, message: "ok" } } },
    });
    await session.sendSmsCode({ phone_number: "13800000000" });
    expect(requests[0]!.body).toEqual({ phone_number: "13800000000" });
  });
});

describe("sign-out", () => {
  async function signedInHarness(options: HarnessOptions = {}) {
    const h = start({
      storedToken: "tok-1",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
      ...options,
    });
    await h.session.bootstrap();
    h.statuses.length = 0;
    return h;
  }

  it("shows the signing-out card, clears the credential and returns to the login", async () => {
    const h = await signedInHarness();
    await h.session.logout();
    expect(h.statuses).toEqual(["signingOut", "unauthenticated"]);
    expect(h.credentialCalls()).toEqual([
      { cmd: "credential_read", payload: undefined },
      { cmd: "credential_clear", payload: undefined },
    ]);
    expect(h.keyring.token).toBeNull();
    expect(h.tokens.getToken()).toBeNull();
  });

  it("shows the clear failure as an error that 重试 clears again", async () => {
    const h = await signedInHarness({ credentialFailures: { credential_clear: new Error("bus closed") } });
    await h.session.logout();
    expect(h.session.getSnapshot()).toEqual({ status: "error", user: null, message: "清除系统凭据失败：bus closed" });
    delete h.failures.credential_clear;
    await h.session.retry();
    expect(h.statuses).toEqual(["signingOut", "error", "unauthenticated"]);
  });

  it("clears exactly once for a burst of unauthorized answers, without the signing-out card", async () => {
    const h = await signedInHarness();
    h.routes.set("GET /api/conversations", { status: 401, body: { detail: "Could not validate credentials" } });
    const calls = [1, 2, 3].map(() => h.signedRequest().catch(() => undefined));
    await Promise.all(calls);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(h.credentialCommands()).toEqual(["credential_read", "credential_clear"]);
    expect(h.statuses).toEqual(["unauthenticated"]);
    expect(h.tokens.getToken()).toBeNull();
  });

  it("says on the sign-in screen why a signed-in user was signed out, and nothing for a sign-out by choice", async () => {
    const refused = await signedInHarness();
    refused.routes.set("GET /api/conversations", { status: 401 });
    await refused.signedRequest().catch(() => undefined);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(refused.session.getSnapshot()).toEqual({
      status: "unauthenticated",
      user: null,
      message: SIGNED_OUT_BY_SERVICE,
    });
    refused.uninstall();

    // The user signs out while the clear the refusal started still runs: a sign-out by choice.
    let releaseClear: () => void = () => {};
    const both = await signedInHarness();
    const held = new Promise<void>((resolve) => (releaseClear = resolve));
    const bridgeClear = window.__TESSARY_IPC__!.invoke.bind(window.__TESSARY_IPC__);
    window.__TESSARY_IPC__!.invoke = async (cmd, payload, options) => {
      if (cmd === "credential_clear") await held;
      return bridgeClear(cmd, payload, options);
    };
    both.routes.set("GET /api/conversations", { status: 401 });
    await both.signedRequest().catch(() => undefined);
    const out = both.session.logout();
    releaseClear();
    await out;
    expect(both.session.getSnapshot()).toEqual({ status: "unauthenticated", user: null, message: null });
  });

  it("still says why after a failed clear is retried", async () => {
    const h = await signedInHarness({ credentialFailures: { credential_clear: new Error("bus closed") } });
    h.routes.set("GET /api/conversations", { status: 401 });
    await h.signedRequest().catch(() => undefined);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(h.session.getSnapshot().status).toBe("error");
    delete h.failures.credential_clear;
    await h.session.retry();
    expect(h.session.getSnapshot().message).toBe(SIGNED_OUT_BY_SERVICE);
  });

  it("keeps the signed-in screen until the clear has finished", async () => {
    let releaseClear: () => void = () => {};
    const h = await signedInHarness();
    // Hold the clear open: the snapshot must stay authenticated meanwhile, with the token already dropped.
    const held = new Promise<void>((resolve) => (releaseClear = resolve));
    const bridgeClear = window.__TESSARY_IPC__!.invoke.bind(window.__TESSARY_IPC__);
    window.__TESSARY_IPC__!.invoke = async (cmd, payload, options) => {
      if (cmd === "credential_clear") await held;
      return bridgeClear(cmd, payload, options);
    };
    h.routes.set("GET /api/conversations", { status: 401 });
    await h.signedRequest().catch(() => undefined);
    expect(h.session.getSnapshot().status).toBe("authenticated");
    expect(h.tokens.getToken()).toBeNull();
    releaseClear();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(h.session.getSnapshot().status).toBe("unauthenticated");
  });
});

describe("the signed-in user", () => {
  it("is replaced by a record of the same id and kept for another id", async () => {
    const h = start({ storedToken: "tok-1", routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } } });
    await h.session.bootstrap();
    h.session.updateAuthenticatedUser({ ...DEMO_USER, id: 8, username: "intruder" });
    expect(h.session.getSnapshot().user).toEqual(DEMO_USER);
    h.session.updateAuthenticatedUser({ ...DEMO_USER, username: "renamed" });
    expect(h.session.getSnapshot().user?.username).toBe("renamed");
  });

  it("is not set while signed out", () => {
    const h = start({});
    h.session.updateAuthenticatedUser(DEMO_USER);
    expect(h.session.getSnapshot()).toEqual({ status: "idle", user: null, message: null });
  });

  it("takes the saved school from the PATCH answer", async () => {
    const unconfirmed = { ...DEMO_USER, school_id: null, school_selection_confirmed: false };
    const h = start({
      storedToken: "tok-1",
      routes: {
        "GET /api/auth/me": { status: 200, body: unconfirmed },
        "PATCH /api/auth/me": { status: 200, body: { ...unconfirmed, school_selection_confirmed: true } },
      },
    });
    await h.session.bootstrap();
    await h.session.selectSchool(null);
    expect(h.requests.at(-1)).toEqual({
      route: "PATCH /api/auth/me",
      body: { school_id: null },
      authorization: "Bearer tok-1",
    });
    expect(h.session.getSnapshot().user?.school_selection_confirmed).toBe(true);
  });

  it.each([
    [{ status: 500, body: { detail: "保存失败" } }, "保存失败"],
    [{ status: 200, body: "ok" }, "服务返回的用户信息无效。"],
  ])("rejects a failed school save (%j) and keeps the user", async (reply, message) => {
    const unconfirmed = { ...DEMO_USER, school_selection_confirmed: false };
    const h = start({
      storedToken: "tok-1",
      routes: { "GET /api/auth/me": { status: 200, body: unconfirmed }, "PATCH /api/auth/me": reply },
    });
    await h.session.bootstrap();
    await expect(h.session.selectSchool(3)).rejects.toThrow(message);
    expect(h.session.getSnapshot().user).toEqual(unconfirmed);
  });
});

describe("listSchools", () => {
  it.each([
    [[{ id: 1, name: "甲大学", extra: true }], [{ id: 1, name: "甲大学" }]],
    [[], []],
  ])("answers %j as %j", async (body, expected) => {
    const h = start({ routes: { "GET /api/academic/schools": { status: 200, body } } });
    await expect(h.session.listSchools()).resolves.toEqual(expected);
  });

  it.each([[{ items: [] }], [[{ id: "1", name: "甲" }]], [[{ id: 1 }]], [null]])(
    "refuses the malformed list %j",
    async (body) => {
      const h = start({ routes: { "GET /api/academic/schools": { status: 200, body } } });
      await expect(h.session.listSchools()).rejects.toThrow("学校列表格式无效");
    },
  );
});
