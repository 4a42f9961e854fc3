import assert from "node:assert/strict";
import { after, before, beforeEach, describe, it } from "node:test";
import { assertMessage } from "./shapes.js";
import { startHarness, type Harness } from "./support.js";

let h: Harness;
let token: string;
before(async () => (h = await startHarness()));
after(() => h.close());
beforeEach(async () => {
  await h.control("reset");
  token = await h.login();
});

describe("faults", () => {
  it("answers the injected status for the next N matching calls, then the real route", async () => {
    await h.control("faults", { path: "/api/skills", status: 503, count: 2 });
    const statuses = [];
    for (let i = 0; i < 3; i++) statuses.push((await h.call("GET", "/api/skills", { token })).status);
    assert.deepEqual(statuses, [503, 503, 200]);
  });

  it("matches by method and by regular expression over path and query", async () => {
    await h.control("faults", { method: "POST", path: "re:^/api/conversations$", status: 500 });
    await h.control("faults", { path: "re:limit=20$", status: 429 });
    assert.equal((await h.call("GET", "/api/conversations", { token })).status, 200);
    assert.equal((await h.call("GET", "/api/feedback/my?limit=20", { token })).status, 429);
    assert.equal((await h.call("POST", "/api/conversations", { token, body: {} })).status, 500);
  });

  for (const [name, body, expectText] of [
    ["an object body as JSON", { detail: { message: "无效的访问令牌" } }, '{"detail":{"message":"无效的访问令牌"}}'],
    ["a text body as sent", "upstream broke", "upstream broke"],
    ["an empty body", "", ""],
  ] as const) {
    it(`answers ${name}`, async () => {
      await h.control("faults", { path: "/api/wallet", status: 502, body });
      const res = await h.call("GET", "/api/wallet", { token });
      assert.equal(res.status, 502);
      assert.equal(await res.text(), expectText);
    });
  }

  it("hands out a 426 update policy answer", async () => {
    const detail = { code: "desktop_update_required", required: true, minimum_version: "2.0.0", reason: "请更新" };
    await h.control("faults", { path: "/api/conversations", status: 426, body: { detail } });
    const res = await h.json("GET", "/api/conversations", { token });
    assert.deepEqual([res.status, res.body.detail], [426, detail]);
  });

  it("an after fault runs the route, then replaces its answer or drops the connection", async () => {
    const created = await h.json("POST", "/api/conversations", { token, body: {} });
    const c = created.body.id;
    await h.control("faults", { method: "POST", path: `/api/conversations/${c}/requests`, status: 503, after: true });
    const res = await h.call("POST", `/api/conversations/${c}/requests`, {
      token,
      body: { content: "x", request_key: "k-a" },
    });
    assert.equal(res.status, 503);
    await h.control("faults", { method: "POST", path: `/api/conversations/${c}/requests`, status: 0, after: true });
    await assert.rejects(
      h.call("POST", `/api/conversations/${c}/requests`, { token, body: { content: "y", request_key: "k-b" } }),
    );
    const state = await h.control("state", undefined, "GET");
    assert.deepEqual(
      state.requests.map((r: Record<string, unknown>) => r.request_id),
      ["k-a", "k-b"],
    );
  });

  it("status 0 drops the connection; a delay alone only slows the call", async () => {
    await h.control("faults", { path: "/api/wallet", status: 0 });
    await assert.rejects(h.call("GET", "/api/wallet", { token }));
    await h.control("faults", { path: "/api/wallet", delayMs: 120 });
    const started = Date.now();
    assert.equal((await h.call("GET", "/api/wallet", { token })).status, 200);
    assert.ok(Date.now() - started >= 100);
  });

  it("receipts count the calls to a path being served at once", async () => {
    await h.control("faults", { path: "/api/wallet", delayMs: 300, count: 2 });
    await Promise.all([h.call("GET", "/api/wallet", { token }), h.call("GET", "/api/wallet", { token })]);
    await h.call("GET", "/api/wallet", { token });
    await h.call("GET", "/api/skills", { token });
    const { receipts } = (await h.json("GET", "/__control/receipts")).body as {
      receipts: { path: string; concurrent: number }[];
    };
    assert.deepEqual(
      receipts.slice(-4).map((r) => [r.path, r.concurrent]),
      [
        ["/api/wallet", 1],
        ["/api/wallet", 2],
        ["/api/wallet", 1],
        ["/api/skills", 1],
      ],
    );
  });

  it("receipts name the cookies a call carried, never their values", async () => {
    await h.call("GET", "/api/skills", { token, headers: { cookie: "session=secret-value; theme=dark" } });
    await h.call("GET", "/api/skills", { token });
    const { receipts } = (await h.json("GET", "/__control/receipts")).body as { receipts: { cookies: string[] }[] };
    assert.deepEqual(
      receipts.slice(-2).map((r) => r.cookies),
      [["session", "theme"], []],
    );
    assert.ok(!JSON.stringify(receipts).includes("secret-value"));
  });

  it("receipts tell a call whose client left before the answer", async () => {
    await h.control("faults", { path: "/api/wallet", delayMs: 5000 });
    const controller = new AbortController();
    const left = fetch(`${h.base}/api/wallet`, {
      headers: { authorization: `Bearer ${token}` },
      signal: controller.signal,
    });
    const receiptsNow = async () =>
      ((await h.json("GET", "/__control/receipts")).body as { receipts: { path: string; abandoned: boolean }[] })
        .receipts;
    while (!(await receiptsNow()).some((r) => r.path === "/api/wallet")) await new Promise((r) => setTimeout(r, 10));
    controller.abort();
    await assert.rejects(left);
    while (!(await receiptsNow()).find((r) => r.path === "/api/wallet")!.abandoned) {
      await new Promise((r) => setTimeout(r, 10));
    }
    await h.call("GET", "/api/skills", { token });
    assert.equal((await receiptsNow()).find((r) => r.path === "/api/skills")!.abandoned, false);
  });

  it("holds a call until it is released, then answers as the rest of the fault says", async () => {
    await h.control("faults", { path: "/api/wallet", hold: true, status: 503 });
    await h.control("faults", { path: "/api/skills", hold: true });
    const wallet = h.call("GET", "/api/wallet", { token });
    const skills = h.call("GET", "/api/skills", { token });
    const held = async () => (await h.control("state", undefined, "GET")).held as number;
    while ((await held()) < 2) await new Promise((r) => setTimeout(r, 10));
    assert.deepEqual(await h.control("release-held"), { ok: true, released: 2 });
    assert.deepEqual([(await wallet).status, (await skills).status, await held()], [503, 200, 0]);
  });

  it("reset lets held calls go on", async () => {
    await h.control("faults", { path: "/api/skills", hold: true });
    const skills = h.call("GET", "/api/skills", { token });
    while (((await h.control("state", undefined, "GET")).held as number) < 1) {
      await new Promise((r) => setTimeout(r, 10));
    }
    await h.control("reset");
    assert.equal((await skills).status, 200);
  });

  for (const bad of [
    {},
    { path: "/x" },
    { path: "/x", status: 42 },
    { path: "re:(", status: 500 },
    { path: "/x", status: 500, count: 0 },
    { path: "/x", hold: "yes" },
  ]) {
    it(`refuses the fault ${JSON.stringify(bad)}`, async () => {
      assert.equal((await h.json("POST", "/__control/faults", { body: bad })).status, 422);
    });
  }
});

describe("update policy", () => {
  it("answers the policy and turns away older versions with 426", async () => {
    await h.control("update-policy", { required: true, minimum_version: "1.4.0", reason: "安全更新" });
    const policy = await h.json("GET", "/api/desktop/update-policy");
    assert.deepEqual(policy.body, { required: true, minimum_version: "1.4.0", reason: "安全更新" });
    const old = await h.call("GET", "/api/skills", { token, headers: { "X-Tessary-Desktop-Version": "1.3.9" } });
    assert.equal(old.status, 426);
    assert.equal(((await old.json()) as { detail: { code: string } }).detail.code, "desktop_update_required");
    const current = await h.call("GET", "/api/skills", { token, headers: { "X-Tessary-Desktop-Version": "1.10.0" } });
    assert.equal(current.status, 200);
  });
});

describe("reset and state", () => {
  it("reset drops conversations, tokens and faults and restores the wallet", async () => {
    await h.json("POST", "/api/conversations", { token, body: {} });
    await h.control("wallet", { balance: 0 });
    await h.control("faults", { path: "/api/wallet", status: 500 });
    let state = await h.control("state", undefined, "GET");
    assert.equal(state.conversations.length, 1);
    assert.equal(state.faults.length, 1);
    await h.control("reset");
    state = await h.control("state", undefined, "GET");
    assert.deepEqual([state.conversations.length, state.faults.length, state.activeTokens], [0, 0, 0]);
    assert.equal(state.users[0].platform_balance, 100);
    assert.equal((await h.call("GET", "/api/wallet", { token })).status, 401);
  });
});

describe("account levers", () => {
  async function newOrder(amount = 100) {
    const order = (await h.json("POST", "/api/wallet/recharge-orders", { token, body: { amount, channel: "wechat" } }))
      .body;
    return order.order_no as string;
  }
  const read = async (orderNo: string) =>
    (await h.json("GET", `/api/wallet/recharge-orders/${orderNo}`, { token })).body;
  const balance = async () => (await h.json("GET", "/api/wallet", { token })).body.platform_balance.balance;

  it("keeps orders pending with paidAfterReads null and sets their lifetime", async () => {
    await h.control("recharge", { paidAfterReads: null, ttlMs: 60_000 });
    const orderNo = await newOrder();
    for (let i = 0; i < 5; i++) assert.equal((await read(orderNo)).status, "pending");
    const order = await read(orderNo);
    const lifetime = Date.parse(order.expired_at) - Date.parse(order.created_at);
    assert.ok(lifetime >= 59_000 && lifetime <= 61_000);
    assert.equal((await h.json("POST", "/__control/recharge", { body: { ttlMs: 0 } })).status, 422);
  });

  it("answers an order status exactly as given and credits a paid order once", async () => {
    await h.control("recharge", { paidAfterReads: null });
    const orderNo = await newOrder();
    const before = await balance();
    for (const status of ["NOTPAY", "weird"]) {
      await h.control("recharge-order", { status });
      assert.equal((await read(orderNo)).status, status);
    }
    await h.control("recharge-order", { orderNo, status: "paid" });
    await h.control("recharge-order", { orderNo, status: "paid" });
    assert.equal((await read(orderNo)).status, "paid");
    assert.equal(await balance(), before + 100);
  });

  it("binds at the first bind-status read after a bind URL, unless held, and can turn binding off", async () => {
    const status = async () => (await h.json("GET", "/api/wechat/bind-status", { token })).body;
    await h.control("wechat", { holdBinding: true });
    await h.json("POST", "/api/wechat/bind-url", { token });
    assert.equal((await status()).is_bound, false);
    await h.control("wechat", { holdBinding: false });
    assert.deepEqual(await status(), { is_bound: true, is_configured: true, openid_masked: "o6_b***Yx2" });
    await h.control("wechat", { bound: false, configured: false });
    assert.deepEqual(await status(), { is_bound: false, is_configured: false });
  });

  it("sets a withdrawal's status and refunds a failed one once; the state lists each user's records", async () => {
    await h.control("wechat", { bound: true });
    const rules = (await h.json("GET", "/api/wallet/withdraw-rules", { token })).body;
    const made = (
      await h.json("POST", "/api/wallet/withdraw-requests", {
        token,
        body: { amount: rules.cash_wallet_balance, channel: "wechat", note: null },
      })
    ).body;
    await h.control("withdraw-request", {
      status: "failed",
      transfer_status: "FAIL",
      reasons: { transfer_fail_reason: "收款账户异常" },
    });
    await h.control("withdraw-request", { id: made.id, status: "failed" });
    const listed = (await h.json("GET", "/api/wallet/withdraw-requests?limit=20", { token })).body[0];
    assert.deepEqual(
      [listed.status, listed.transfer_status, listed.transfer_fail_reason],
      ["failed", "FAIL", "收款账户异常"],
    );
    assert.equal(
      (await h.json("GET", "/api/wallet/withdraw-rules", { token })).body.cash_wallet_balance,
      rules.cash_wallet_balance,
    );
    await h.json("POST", "/api/feedback", { token, body: { category: "bug", content: "x", contact: null } });
    const state = (await h.json("GET", "/__control/state")).body;
    const demo = state.users.find((u: { username: string }) => u.username === "demo");
    assert.deepEqual(
      demo.withdrawals.map((w: { status: string }) => w.status),
      ["failed"],
    );
    assert.equal(demo.feedback[0].content, "x");
    assert.ok(Array.isArray(demo.orders));
  });
});

describe("posting and patching on a user's behalf", () => {
  it("posts by the ordinary path into a new conversation with attachments, and the run goes on", async () => {
    const sent = await h.json("POST", "/__control/send", {
      body: {
        source: "clinical",
        content: "分析这些数据",
        attachments: [1, 2, 3].map((n) => ({ filename: `data-${n}.csv`, mimeType: "text/csv", text: "a,b\n1,2" })),
        script: { kind: "research", eventDelayMs: 1 },
      },
    });
    assert.equal(sent.status, 200);
    const { conversationId, runId } = sent.body as { conversationId: number; runId: string };
    assert.equal(typeof runId, "string");
    const detail = await h.json("GET", `/api/conversations/${conversationId}`, { token });
    assert.equal(detail.body.source, "clinical");
    assert.equal(detail.body.messages[0].attachments.length, 3);
    assert.equal(detail.body.runs[0].run_id, runId);
  });

  it("overwrites a stored message's fields and its task's", async () => {
    const { conversationId } = (
      await h.json("POST", "/__control/send", { body: { content: "你好", script: { eventDelayMs: 1 } } })
    ).body;
    const before = await h.json("GET", `/api/conversations/${conversationId}`, { token });
    const reply = before.body.messages[1];
    const patched = await h.json("POST", "/__control/patch-message", {
      body: {
        conversationId,
        messageId: reply.id,
        set: { structured_result: { version: "v9" } },
        taskSet: { retry_of_task_id: "nothing" },
      },
    });
    assert.equal(patched.status, 200);
    const after = await h.json("GET", `/api/conversations/${conversationId}`, { token });
    assert.deepEqual(after.body.messages[1].structured_result, { version: "v9" });
    assert.equal(after.body.tasks[0].retry_of_task_id, "nothing");
  });

  it("refuses a stream script and an unknown user", async () => {
    assert.equal(
      (await h.call("POST", "/__control/send", { body: { content: "x", script: { mode: "stream" } } })).status,
      422,
    );
    assert.equal((await h.call("POST", "/__control/send", { body: { username: "nobody", content: "x" } })).status, 404);
  });
});

describe("a seeded long conversation", () => {
  it("holds the asked number of finished exchanges, in order, in the user's list", async () => {
    const seeded = await h.json("POST", "/__control/seed-conversation", {
      body: { title: "长对话", exchanges: 3, reply: "同一段回答" },
    });
    assert.equal(seeded.status, 200);
    const { conversationId } = seeded.body as { conversationId: number };
    const detail = await h.json("GET", `/api/conversations/${conversationId}`, { token });
    detail.body.messages.forEach(assertMessage);
    assert.deepEqual(
      detail.body.messages.map((m: { role: string; content: string }) => [m.role, m.content]),
      [
        ["user", "问题 1"],
        ["assistant", "1 同一段回答"],
        ["user", "问题 2"],
        ["assistant", "2 同一段回答"],
        ["user", "问题 3"],
        ["assistant", "3 同一段回答"],
      ],
    );
    const list = await h.json("GET", "/api/conversations", { token });
    assert.ok(list.body.some((c: { id: number; title: string }) => c.id === conversationId && c.title === "长对话"));
  });

  it("builds a reply far larger than a control body from a repeated text and its tail", async () => {
    const words = "效应量约为 0.42。The difference holds.\n\n";
    const times = Math.ceil(2_000_000 / words.length);
    const seeded = await h.json("POST", "/__control/seed-conversation", {
      body: { title: "长回答", exchanges: 1, reply: words, repeat: times, head: "开头：", tail: "全文完" },
    });
    assert.equal(seeded.status, 200);
    const { conversationId } = seeded.body as { conversationId: number };
    const detail = await h.json("GET", `/api/conversations/${conversationId}`, { token });
    const [question, answer] = detail.body.messages as { role: string; content: string }[];
    assert.equal(question!.content, "问题 1");
    assert.equal(answer!.role, "assistant");
    assert.equal(answer!.content, `1 开头：${words.repeat(times)}全文完`);
    assert.ok(answer!.content.length > 2_000_000);
  });

  for (const [name, body, status] of [
    ["no title", { exchanges: 2 }, 422],
    ["a repeat that is not a whole number", { title: "t", exchanges: 1, reply: "x", repeat: 2.5 }, 422],
    ["a repeat of none", { title: "t", exchanges: 1, reply: "x", repeat: 0 }, 422],
    ["a tail that is not text", { title: "t", exchanges: 1, reply: "x", repeat: 2, tail: 3 }, 422],
    ["a head that is not text", { title: "t", exchanges: 1, reply: "x", repeat: 2, head: [] }, 422],
    ["a reply past the bound", { title: "t", exchanges: 1, reply: "0123456789", repeat: 5_000_001 }, 422],
    ["no exchanges", { title: "t", exchanges: 0 }, 422],
    ["a fraction of an exchange", { title: "t", exchanges: 1.5 }, 422],
    ["too many exchanges", { title: "t", exchanges: 50_001 }, 422],
    ["a reply that is not text", { title: "t", exchanges: 1, reply: 7 }, 422],
    ["an unknown user", { username: "nobody", title: "t", exchanges: 1 }, 404],
  ] as const) {
    it(`refuses ${name}`, async () => {
      assert.equal((await h.call("POST", "/__control/seed-conversation", { body })).status, status);
    });
  }
});

describe("a seeded conversation list", () => {
  it("holds the asked number of conversations, the last made first", async () => {
    const seeded = await h.json("POST", "/__control/seed-conversations", { body: { title: "会话", count: 1200 } });
    assert.equal(seeded.status, 200);
    const list = await h.json("GET", "/api/conversations", { token });
    const titles = (list.body as { title: string }[]).map((c) => c.title).filter((t) => t.startsWith("会话 "));
    assert.equal(titles.length, 1200);
    assert.deepEqual(titles.slice(0, 2), ["会话 1200", "会话 1199"]);
    assert.equal(titles.at(-1), "会话 1");
  });

  for (const [name, body, status] of [
    ["no title", { count: 2 }, 422],
    ["no conversations", { title: "t", count: 0 }, 422],
    ["too many", { title: "t", count: 200_001 }, 422],
    ["an unknown user", { username: "nobody", title: "t", count: 1 }, 404],
  ] as const) {
    it(`refuses ${name}`, async () => {
      assert.equal((await h.call("POST", "/__control/seed-conversations", { body })).status, status);
    });
  }
});

describe("offline", () => {
  it("refuses connections for the time asked, then answers again; a live stream is cut", async () => {
    const conversation = await h.json("POST", "/api/conversations", { token, body: {} });
    await h.control("run-script", { stallAfterEvents: 1 });
    const stream = await h.call("POST", `/api/conversations/${conversation.body.id}/messages`, {
      token,
      body: { content: "你好" },
    });
    assert.equal(stream.status, 200);
    const reading = stream.text().then(
      () => "ended",
      () => "cut",
    );
    assert.deepEqual(await h.control("offline", { ms: 400 }), { ok: true });
    assert.equal(await reading, "cut");
    await assert.rejects(h.call("GET", "/api/skills", { token }));
    await new Promise((resolve) => setTimeout(resolve, 600));
    assert.equal((await h.call("GET", "/api/skills", { token })).status, 200);
  });

  it("refuses a time that is not a whole number of milliseconds", async () => {
    const res = await h.call("POST", "/__control/offline", { body: { ms: "soon" } });
    assert.equal(res.status, 422);
  });
});
