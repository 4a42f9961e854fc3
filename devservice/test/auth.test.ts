import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { startHarness, type Harness } from "./support.js";
import { assertTimestamp } from "./shapes.js";

let h: Harness;
before(async () => (h = await startHarness()));
after(() => h.close());
beforeEach(() => h.control("reset"));

describe("password sign-in", () => {
  it("signs in the seeded demo user, whose school is not confirmed yet", async () => {
    const res = await h.json("POST", "/api/auth/login", { body: { username: " demo ", password: "demo-pass" } });
    assert.equal(res.status, 200);
    assert.ok(typeof res.body.access_token === "string" && res.body.access_token.length >= 32);
    assert.equal(res.body.user.username, "demo");
    assert.equal(res.body.user.school_selection_confirmed, false);
    assertTimestamp(res.body.user.created_at, "user.created_at");
  });

  for (const [name, body, status] of [
    ["wrong password", { username: "demo", password: "nope" }, 401],
    ["unknown user", { username: "ghost", password: "demo-pass" }, 401],
    ["password with spaces is not trimmed", { username: "demo", password: " demo-pass" }, 401],
    ["missing username", { password: "demo-pass" }, 422],
    ["unknown school", { username: "demo", password: "demo-pass", school_id: 999 }, 422],
  ] as const) {
    it(`refuses: ${name}`, async () => {
      const res = await h.json("POST", "/api/auth/login", { body });
      assert.equal(res.status, status);
      assert.ok(res.body.detail);
    });
  }

  it("takes the school of a first sign-in and keeps a confirmed one afterwards", async () => {
    let res = await h.json("POST", "/api/auth/login", {
      body: { username: "demo", password: "demo-pass", school_id: 2 },
    });
    assert.equal(res.body.user.school_id, 2);
    assert.equal(res.body.user.school_selection_confirmed, true);
    res = await h.json("POST", "/api/auth/login", {
      body: { username: "demo", password: "demo-pass", school_id: null },
    });
    assert.equal(res.body.user.school_id, 2);
  });
});

describe("tokens", () => {
  it("answers 401 for a missing, unknown or revoked token", async () => {
    const token = await h.login();
    assert.equal((await h.json("GET", "/api/auth/me", { token })).status, 200);
    const missing = await h.json("GET", "/api/auth/me");
    assert.equal(missing.status, 401);
    const unknown = await h.json("GET", "/api/auth/me", { token: "not-a-token" });
    assert.deepEqual([unknown.status, unknown.body.detail], [401, "无效的访问令牌"]);
    assert.equal((await h.control("revoke-token", { token })).revoked, 1);
    const revoked = await h.json("GET", "/api/conversations", { token });
    assert.deepEqual([revoked.status, revoked.body.detail], [401, "无效的访问令牌"]);
  });

  it("PATCH /api/auth/me saves the school and confirms it", async () => {
    const token = await h.login();
    const res = await h.json("PATCH", "/api/auth/me", { token, body: { school_id: 3 } });
    assert.equal(res.status, 200);
    assert.deepEqual(
      [res.body.school_id, res.body.school_name, res.body.school_selection_confirmed],
      [3, "南屿理工大学", true],
    );
    const none = await h.json("PATCH", "/api/auth/me", { token, body: { school_id: null } });
    assert.deepEqual(
      [none.body.school_id, none.body.school_name, none.body.school_selection_confirmed],
      [null, null, true],
    );
    assert.equal((await h.json("PATCH", "/api/auth/me", { token, body: { school_id: 77 } })).status, 422);
  });

  it("lists schools as {id, name}, signed in or not (the sign-in screen asks first)", async () => {
    const anonymous = await h.json("GET", "/api/academic/schools");
    assert.equal(anonymous.status, 200);
    const res = await h.json("GET", "/api/academic/schools", { token: await h.login() });
    assert.ok(res.body.length > 0);
    for (const s of res.body) assert.deepEqual(Object.keys(s).sort(), ["id", "name"]);
  });
});

describe("SMS sign-in", () => {
  const phone = "13912345678";

  it("sends a code, then signs in (and registers) with the fixed test code", async () => {
    const sent = await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: phone } });
    assert.deepEqual(sent.body, { success: true, message: "验证码已发送" });
    const again = await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: phone } });
    assert.equal(again.body.success, false);
    const res = await h.json("POST", "/api/auth/sms/login", {
      body: { phone_number: phone, code: "246810", invite_code: "TESSDEMO" },
    });
    assert.equal(res.status, 200);
    assert.equal(res.body.user.phone_number, phone);
    assert.equal(res.body.user.school_selection_confirmed, false);
    // The code is used up.
    const reuse = await h.json("POST", "/api/auth/sms/login", {
      body: { phone_number: phone, code: "246810", invite_code: null },
    });
    assert.equal(reuse.status, 400);
  });

  for (const [name, prepare, body, status] of [
    ["no code was sent", false, { phone_number: phone, code: "246810", invite_code: null }, 400],
    ["wrong code", true, { phone_number: phone, code: "111111", invite_code: null }, 400],
    ["unknown invitation code", true, { phone_number: phone, code: "246810", invite_code: "NOPE" }, 400],
    ["ten-digit phone", false, { phone_number: "1391234567", code: "246810", invite_code: null }, 422],
  ] as const) {
    it(`refuses: ${name}`, async () => {
      if (prepare) await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: phone } });
      assert.equal((await h.json("POST", "/api/auth/sms/login", { body })).status, status);
    });
  }

  it("the demo phone signs in as the demo user", async () => {
    await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: "13800000000" } });
    const res = await h.json("POST", "/api/auth/sms/login", {
      body: { phone_number: "13800000000", code: "246810", invite_code: null },
    });
    assert.equal(res.body.user.username, "demo");
  });
});
