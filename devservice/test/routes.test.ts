import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { startHarness, type Harness, type Json } from "./support.js";
import { assertTimestamp } from "./shapes.js";

let h: Harness;
let token: string;
let conversationId: number;
before(async () => {
  h = await startHarness();
  token = await h.login();
  conversationId = (
    await h.json("POST", "/api/conversations", { token, body: { title: "t", source: "clinical", school_name: null } })
  ).body.id;
});
after(() => h.close());

const isList = (v: unknown) => Array.isArray(v);
const keys =
  (...names: string[]) =>
  (v: Json) =>
    names.every((n) => n in v);

// Each read route answers 200 with the members the page reads.
const reads: [string, (body: any) => boolean][] = [
  ["/api/auth/me", keys("id", "username", "school_id", "school_name", "school_selection_confirmed")],
  ["/api/academic/schools", isList],
  ["/api/conversations", isList],
  ["/api/skills", (b) => isList(b.items)],
  ["/api/wallet", (b) => typeof b.platform_balance.balance === "number" && isList(b.transactions)],
  ["/api/usage?limit=50", isList],
  ["/api/wallet/recharge-config", (b) => isList(b.allowed_amounts)],
  ["/api/wallet/recharge-orders?limit=20", isList],
  [
    "/api/wallet/invite-summary",
    keys(
      "invite_code",
      "invite_url",
      "cash_wallet_balance",
      "cashback_rate",
      "invited_user_count",
      "inviter_reward_total",
      "invited_reward_total",
      "reward_tiers",
      "rewards",
    ),
  ],
  ["/api/wallet/withdraw-rules", keys("can_apply", "cash_wallet_balance", "withdraw_min_amount", "shortfall_amount")],
  ["/api/wallet/withdraw-requests?limit=20", isList],
  ["/api/wechat/bind-status", (b) => typeof b.is_bound === "boolean" && typeof b.is_configured === "boolean"],
  ["/api/feedback/my?limit=20", isList],
  ["/api/papers/options", (b) => isList(b.templates)],
  ["/api/desktop/update-policy", keys("required", "minimum_version", "reason")],
];

describe("read routes", () => {
  for (const [path, check] of reads) {
    it(`GET ${path}`, async () => {
      const res = await h.json("GET", path, { token });
      assert.equal(res.status, 200);
      assert.ok(check(res.body), JSON.stringify(res.body));
    });
  }

  it("conversation routes answer summaries and details", async () => {
    const c = conversationId;
    const list = await h.json("GET", "/api/conversations", { token });
    assert.deepEqual(Object.keys(list.body[0]).sort(), [
      "created_at",
      "id",
      "school_name",
      "source",
      "title",
      "updated_at",
    ]);
    assertTimestamp(list.body[0].updated_at, "updated_at");
    const d = await h.json("GET", `/api/conversations/${c}`, { token });
    assert.ok(isList(d.body.messages) && isList(d.body.tasks) && isList(d.body.runs));
    const ws = await h.json("GET", `/api/papers/conversations/${c}/workspace`, { token });
    assert.equal(ws.body.project, null);
    assert.ok(isList(ws.body.word_exports));
    assert.ok(isList((await h.json("GET", `/api/papers/conversations/${c}/research-inputs`, { token })).body));
    assert.equal((await h.json("GET", `/api/conversations/${c}/requests`, { token })).body, null);
  });

  for (const path of [
    "/api/conversations/0",
    "/api/conversations/abc",
    "/api/conversations/999",
    "/api/runs/nope",
    "/api/nothing",
  ]) {
    it(`GET ${path} is 404`, async () => {
      assert.equal((await h.json("GET", path, { token })).status, 404);
    });
  }
});

describe("conversation writes", () => {
  it("renames (trimmed, not blank) and deletes", async () => {
    const { body } = await h.json("POST", "/api/conversations", {
      token,
      body: { title: null, source: null, school_name: null },
    });
    assert.deepEqual([body.title, body.source], ["新对话", "academic"]);
    const renamed = await h.json("PATCH", `/api/conversations/${body.id}`, { token, body: { title: "  新标题 " } });
    assert.equal(renamed.body.title, "新标题");
    assert.equal(
      (await h.json("PATCH", `/api/conversations/${body.id}`, { token, body: { title: "  " } })).status,
      422,
    );
    assert.equal((await h.call("DELETE", `/api/conversations/${body.id}`, { token })).status, 204);
    assert.equal((await h.json("GET", `/api/conversations/${body.id}`, { token })).status, 404);
  });

  it("another user's conversation is not found", async () => {
    await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: "13700000001" } });
    const other = (
      await h.json("POST", "/api/auth/sms/login", {
        body: { phone_number: "13700000001", code: "246810", invite_code: null },
      })
    ).body.access_token;
    assert.equal((await h.json("GET", `/api/conversations/${conversationId}`, { token: other })).status, 404);
  });
});

describe("clarification requests", () => {
  it("prepares a ready request, sends its message and links the task", async () => {
    const c = conversationId;
    const key = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "你好", attachments: [], skill_codes: [], request_key: key },
    });
    assert.equal(prepared.status, 201);
    assert.deepEqual(
      [prepared.body.request_id, prepared.body.conversation_id, prepared.body.status],
      [key, c, "ready"],
    );
    // The same key again answers the same request.
    const again = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "你好", request_key: key },
    });
    assert.equal(again.body.revision, prepared.body.revision);
    const res = await h.call("POST", `/api/conversations/${c}/messages`, {
      token,
      body: { content: "你好", attachments: [], skill_codes: [], request_id: key },
    });
    await res.text();
    const read = await h.json("GET", `/api/conversations/${c}/requests/${key}`, { token });
    assert.equal(read.body.status, "completed");
    const forTask = await h.json("GET", `/api/conversations/${c}/requests/for-task/${read.body.task_id}`, { token });
    assert.equal(forTask.body.request_id, key);
    const latest = await h.json("GET", `/api/conversations/${c}/requests`, { token });
    assert.equal(latest.body.request_id, key);
  });

  it("a stopped run ends its request cancelled, without an error", async () => {
    await h.control("run-script", { stallAfterEvents: 3 });
    const c = conversationId;
    const key = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "会停住的问题", attachments: [], skill_codes: [], request_key: key },
    });
    const res = await h.call("POST", `/api/conversations/${c}/messages`, {
      token,
      body: { content: "会停住的问题", attachments: [], skill_codes: [], request_id: key },
    });
    const streamed = res.text();
    const running = await h.json("GET", `/api/conversations/${c}/requests/${key}`, { token });
    const runId = (await h.json("GET", `/api/conversations/${c}`, { token })).body.runs.find(
      (run: { task_id: string }) => run.task_id === running.body.task_id,
    ).run_id;
    assert.equal((await h.json("POST", `/api/runs/${runId}/cancel`, { token })).status, 200);
    await streamed;
    const read = await h.json("GET", `/api/conversations/${c}/requests/${key}`, { token });
    assert.deepEqual([read.body.status, read.body.error ?? null], ["cancelled", null]);
  });

  it("refusals carry the rejected acceptance with the request key", async () => {
    const res = await h.json("POST", `/api/conversations/${conversationId}/requests`, {
      token,
      body: { content: "  ", attachments: [], skill_codes: [], request_key: "k-1" },
    });
    assert.equal(res.status, 422);
    assert.deepEqual([res.body.detail.request_acceptance, res.body.detail.request_id], ["rejected", "k-1"]);
  });

  it("a scripted request interprets for a few reads, asks its question, and is ready once answered", async () => {
    const c = conversationId;
    await h.control("request-script", {
      interpretingReads: 1,
      question: "选择分析类型",
      options: ["A. 描述统计", "B. 回归分析"],
    });
    const prepared = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "分析", request_key: "k-q" },
    });
    assert.equal(prepared.body.status, "interpreting");
    const path = `/api/conversations/${c}/requests/k-q`;
    const statuses = [(await h.json("GET", path, { token })).body.status];
    const waiting = (await h.json("GET", path, { token })).body;
    statuses.push(waiting.status);
    assert.deepEqual(statuses, ["interpreting", "waiting"]);
    assert.deepEqual(
      [waiting.decision.question, waiting.decision.options],
      ["选择分析类型", ["A. 描述统计", "B. 回归分析"]],
    );
    assert.equal(
      (await h.json("POST", `${path}/answer`, { token, body: { revision: waiting.revision - 1, answer: "A" } })).status,
      409,
    );
    const ready = await h.json("POST", `${path}/answer`, {
      token,
      body: { revision: waiting.revision, answer: "A. 描述统计" },
    });
    assert.deepEqual([ready.body.status, ready.body.revision], ["ready", waiting.revision + 1]);
    await h.json("POST", `${path}/cancel`, { token, body: { revision: ready.body.revision } });
  });

  it("a scripted rejection refuses the next prepare in the rejected shape naming its key", async () => {
    await h.control("request-script", { rejectWith: { status: 402, message: "积分不足" } });
    const res = await h.json("POST", `/api/conversations/${conversationId}/requests`, {
      token,
      body: { content: "x", request_key: "k-r" },
    });
    assert.equal(res.status, 402);
    assert.deepEqual(res.body.detail, { message: "积分不足", request_acceptance: "rejected", request_id: "k-r" });
    assert.equal((await h.call("GET", `/api/conversations/${conversationId}/requests/k-r`, { token })).status, 404);
  });

  it("a scripted failure ends the request failed with its message, after its interpreting reads", async () => {
    const c = conversationId;
    await h.control("request-script", { interpretingReads: 1, failWith: "无法理解" });
    await h.json("POST", `/api/conversations/${c}/requests`, { token, body: { content: "x", request_key: "k-f" } });
    const path = `/api/conversations/${c}/requests/k-f`;
    assert.equal((await h.json("GET", path, { token })).body.status, "interpreting");
    const failed = (await h.json("GET", path, { token })).body;
    assert.deepEqual([failed.status, failed.error], ["failed", { message: "无法理解" }]);
    const state = await h.control("state", undefined, "GET");
    const held = state.requests.find((r: Record<string, unknown>) => r.request_id === "k-f");
    assert.deepEqual([held.status, held.task_id, held.reads], ["failed", null, 2]);
  });

  it("a scripted failure with a question asks it first and fails at the answer", async () => {
    const c = conversationId;
    await h.control("request-script", {
      interpretingReads: 0,
      question: "范围？",
      options: ["A"],
      failWith: "答复无法执行",
    });
    await h.json("POST", `/api/conversations/${c}/requests`, { token, body: { content: "x", request_key: "k-qf" } });
    const path = `/api/conversations/${c}/requests/k-qf`;
    const waiting = (await h.json("GET", path, { token })).body;
    assert.deepEqual([waiting.status, waiting.decision.question], ["waiting", "范围？"]);
    const answered = await h.json("POST", `${path}/answer`, {
      token,
      body: { revision: waiting.revision, answer: "A" },
    });
    assert.deepEqual([answered.body.status, answered.body.error], ["failed", { message: "答复无法执行" }]);
  });

  it("mutations check the revision; cancel ends an open request", async () => {
    const c = conversationId;
    const { body } = await h.json("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "x", request_key: "k-2" },
    });
    assert.equal(
      (
        await h.json("POST", `/api/conversations/${c}/requests/k-2/cancel`, {
          token,
          body: { revision: body.revision + 5 },
        })
      ).status,
      409,
    );
    const cancelled = await h.json("POST", `/api/conversations/${c}/requests/k-2/cancel`, {
      token,
      body: { revision: body.revision },
    });
    assert.deepEqual([cancelled.body.status, cancelled.body.revision], ["cancelled", body.revision + 1]);
  });
});

describe("account writes", () => {
  it("a recharge order turns paid after a few status reads and credits the wallet", async () => {
    const before = (await h.json("GET", "/api/wallet", { token })).body.platform_balance.balance;
    const order = await h.json("POST", "/api/wallet/recharge-orders", {
      token,
      body: { amount: 100, channel: "wechat" },
    });
    assert.equal(order.body.status, "pending");
    const start = await h.json("POST", `/api/wallet/recharge-orders/${order.body.order_no}/wechat-pay`, { token });
    assert.ok(start.body.code_url && start.body.order.order_no === order.body.order_no);
    const statuses = [];
    for (let i = 0; i < 3; i++)
      statuses.push((await h.json("GET", `/api/wallet/recharge-orders/${order.body.order_no}`, { token })).body.status);
    assert.deepEqual(statuses, ["pending", "pending", "paid"]);
    assert.equal((await h.json("GET", "/api/wallet", { token })).body.platform_balance.balance, before + 100);
    assert.equal(
      (await h.json("POST", "/api/wallet/recharge-orders", { token, body: { amount: 7, channel: "wechat" } })).status,
      422,
    );
  });

  it("an invited user's first purchase rewards both sides", async () => {
    const inviterBefore = (await h.json("GET", "/api/wallet/invite-summary", { token })).body;
    await h.json("POST", "/api/auth/sms/send-code", { body: { phone_number: "13600000002" } });
    const invited = (
      await h.json("POST", "/api/auth/sms/login", {
        body: { phone_number: "13600000002", code: "246810", invite_code: "tessdemo" },
      })
    ).body.access_token;
    const order = (
      await h.json("POST", "/api/wallet/recharge-orders", { token: invited, body: { amount: 100, channel: "wechat" } })
    ).body;
    for (let i = 0; i < 3; i++)
      await h.json("GET", `/api/wallet/recharge-orders/${order.order_no}`, { token: invited });
    const inviterAfter = (await h.json("GET", "/api/wallet/invite-summary", { token })).body;
    assert.equal(inviterAfter.invited_user_count, inviterBefore.invited_user_count + 1);
    assert.equal(inviterAfter.cash_wallet_balance, inviterBefore.cash_wallet_balance + 10);
    assert.equal(inviterAfter.rewards[0].reward_role, "inviter");
    const invitedSummary = (await h.json("GET", "/api/wallet/invite-summary", { token: invited })).body;
    assert.deepEqual([invitedSummary.rewards[0].reward_role, invitedSummary.invited_reward_total], ["invited", 10]);
    const wallet = (await h.json("GET", "/api/wallet", { token: invited })).body;
    assert.equal(wallet.platform_balance.balance, 10 + 100 + 10);
  });

  it("binds WeChat, withdraws the whole invitation balance and confirms it", async () => {
    const rules = (await h.json("GET", "/api/wallet/withdraw-rules", { token })).body;
    assert.equal(
      (
        await h.json("POST", "/api/wallet/withdraw-requests", {
          token,
          body: { amount: rules.cash_wallet_balance, channel: "wechat", note: null },
        })
      ).status,
      400,
    );
    const bind = await h.json("POST", "/api/wechat/bind-url", { token });
    assert.match(bind.body.auth_url, /^https:\/\//);
    // The code counts as scanned at the next bind-status read.
    assert.equal((await h.json("GET", "/api/wechat/bind-status", { token })).body.is_bound, true);
    const created = await h.json("POST", "/api/wallet/withdraw-requests", {
      token,
      body: { amount: rules.cash_wallet_balance, channel: "wechat", note: " 备注 " },
    });
    assert.equal(created.status, 201);
    assert.equal(created.body.note, "备注");
    const confirmUrl = await h.json("POST", `/api/wallet/withdraw-requests/${created.body.id}/wechat-confirm-url`, {
      token,
    });
    assert.match(confirmUrl.body.confirm_url, /^https:\/\//);
    const confirm = await h.json("GET", `/api/wallet/withdraw-requests/${created.body.id}/wechat-confirm`, { token });
    assert.equal(confirm.body.withdraw_request_id, created.body.id);
    assert.equal((await h.json("GET", "/api/wallet/withdraw-rules", { token })).body.cash_wallet_balance, 0);
  });

  it("feedback is checked, stored and listed newest first", async () => {
    assert.equal(
      (await h.json("POST", "/api/feedback", { token, body: { category: "other", content: "x", contact: null } }))
        .status,
      422,
    );
    const made = await h.json("POST", "/api/feedback", {
      token,
      body: { category: "bug", content: " 崩溃了 ", contact: "" },
    });
    assert.deepEqual([made.body.content, made.body.contact, made.body.status], ["崩溃了", null, "pending"]);
    assert.equal((await h.json("GET", "/api/feedback/my?limit=20", { token })).body[0].id, made.body.id);
  });

  it("transfers invitation points into the platform balance", async () => {
    const summary = (await h.json("GET", "/api/wallet/invite-summary", { token })).body;
    if (summary.cash_wallet_balance > 0) {
      const res = await h.json("POST", "/api/wallet/cash-wallet/transfer-to-balance", {
        token,
        body: { amount: summary.cash_wallet_balance },
      });
      assert.equal(res.status, 200);
    }
    assert.equal(
      (await h.json("POST", "/api/wallet/cash-wallet/transfer-to-balance", { token, body: { amount: 1 } })).status,
      400,
    );
  });
});
