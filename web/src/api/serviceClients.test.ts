import { describe, expect, it, vi } from "vitest";
import { expectFollows } from "../test/abortSignals";

import { detail, runEvent, runRecord } from "../runs/testing/fixtures";
import { ApiError } from "./apiError";
import type { FetchLike } from "./apiClient";
import { RefusedPathError } from "./clients/operations";
import { RequestAcceptanceError, type ClarificationRequest } from "./clients/requestClient";
import { createServiceClients, type ServiceClients } from "./serviceClients";

const BASE = "http://127.0.0.1:18000";

interface Call {
  url: string;
  method: string;
  headers: Headers;
  body: BodyInit | null | undefined;
  init: RequestInit;
}

type Reply = (call: Call) => Response | Promise<Response>;

function harness(reply: Reply = () => Response.json({})) {
  const calls: Call[] = [];
  let next = reply;
  const fetch: FetchLike = async (input, init = {}) => {
    const call = {
      url: String(input),
      method: init.method ?? "GET",
      headers: new Headers(init.headers),
      body: init.body,
      init,
    };
    calls.push(call);
    return next(call);
  };
  const onRequired = vi.fn();
  const clients = createServiceClients(BASE, { getToken: () => "tok" }, fetch, { version: "0.1.48", onRequired });
  return {
    clients,
    calls,
    onRequired,
    reply(r: Reply) {
      next = r;
    },
  };
}

const requestRecord = (overrides: Partial<ClarificationRequest> = {}): ClarificationRequest => ({
  request_id: "req-1",
  conversation_id: 10,
  revision: 2,
  status: "waiting",
  input: { content: "写综述", attachments: [], skill_codes: [] },
  decision: null,
  selected_skills: [],
  selected_template: null,
  task_id: null,
  error: null,
  ...overrides,
});

const json =
  (value: unknown, status = 200) =>
  () =>
    new Response(JSON.stringify(value), { status });
const noContent = () => new Response(null, { status: 204 });
const catalog = { items: [] };
const wordBody = { idempotency_key: "k", export_mode: "draft", placements: [] };

type Row = [string, (c: ServiceClients) => Promise<unknown>, string, string, unknown, Reply?];

// operation, call, method, path, body (undefined: none; "form": multipart), answer
const catalogue: Row[] = [
  [
    "publicAuth.login",
    (c) => c.publicAuth.login({ username: "u", password: "p", school_id: 3 }),
    "POST",
    "/api/auth/login",
    { username: "u", password: "p", school_id: 3 },
  ],
  [
    "publicAuth.sendSmsCode",
    (c) => c.publicAuth.sendSmsCode({ phone_number: "13800000000" }),
    "POST",
    "/api/auth/sms/send-code",
    { phone_number: "13800000000" },
  ],
  [
    "publicAuth.smsLogin",
    (c) => c.publicAuth.smsLogin({ phone_number: "1", code: "2", invite_code: null }),
    "POST",
    "/api/auth/sms/login",
    { phone_number: "1", code: "2", invite_code: null },
  ],
  ["userAuth.me", (c) => c.userAuth.me(), "GET", "/api/auth/me", undefined],
  ["userAuth.updateMe", (c) => c.userAuth.updateMe({ school_id: null }), "PATCH", "/api/auth/me", { school_id: null }],
  [
    "userAuth.getWeChatBindStatus",
    (c) => c.userAuth.getWeChatBindStatus(),
    "GET",
    "/api/wechat/bind-status",
    undefined,
  ],
  ["userAuth.createWeChatBindUrl", (c) => c.userAuth.createWeChatBindUrl(), "POST", "/api/wechat/bind-url", undefined],
  [
    "userAuth.createWeChatJsapiSignature",
    (c) => c.userAuth.createWeChatJsapiSignature("https://x/y"),
    "POST",
    "/api/wechat/jsapi-signature",
    { url: "https://x/y" },
  ],
  ["school.listAcademicSchools", (c) => c.school.listAcademicSchools(), "GET", "/api/academic/schools", undefined],
  ["conversation.listConversations", (c) => c.conversation.listConversations(), "GET", "/api/conversations", undefined],
  [
    "conversation.createConversation",
    (c) => c.conversation.createConversation("t", "academic"),
    "POST",
    "/api/conversations",
    { title: "t", source: "academic", school_name: null },
  ],
  [
    "conversation.createConversation (nothing given)",
    (c) => c.conversation.createConversation(),
    "POST",
    "/api/conversations",
    { title: null, source: null, school_name: null },
  ],
  [
    "conversation.getConversation",
    (c) => c.conversation.getConversation(10),
    "GET",
    "/api/conversations/10",
    undefined,
    json(detail()),
  ],
  [
    "conversation.renameConversation",
    (c) => c.conversation.renameConversation(10, { title: "新" }),
    "PATCH",
    "/api/conversations/10",
    { title: "新" },
  ],
  [
    "conversation.deleteConversation",
    (c) => c.conversation.deleteConversation(10),
    "DELETE",
    "/api/conversations/10",
    undefined,
    () => new Response(""),
  ],
  [
    "conversation.unlockResearchResult",
    (c) => c.conversation.unlockResearchResult(10, "task/1"),
    "POST",
    "/api/conversations/10/tasks/task%2F1/delivery",
    undefined,
    noContent,
  ],
  ["artifact.uploadFile", (c) => c.artifact.uploadFile(new File(["abc"], "a.txt")), "POST", "/api/upload", "form"],
  [
    "artifact.getFileBlob",
    (c) => c.artifact.getFileBlob("  /api/files/1/download  "),
    "GET",
    "/api/files/1/download",
    undefined,
  ],
  ["run.getRun", (c) => c.run.getRun("run/1"), "GET", "/api/runs/run%2F1", undefined, json(runRecord())],
  [
    "run.listRunEvents",
    (c) => c.run.listRunEvents("run 1", 0),
    "GET",
    "/api/runs/run%201/events?after=0",
    undefined,
    json([runEvent("run.started", 1)]),
  ],
  ["run.cancelRun", (c) => c.run.cancelRun("run-1"), "POST", "/api/runs/run-1/cancel", undefined, json(runRecord())],
  [
    "request.prepare",
    (c) => c.request.prepare(10, { content: " 写 ", attachments: [], skill_codes: ["a"] }, "req-1"),
    "POST",
    "/api/conversations/10/requests",
    { content: " 写 ", attachments: [], skill_codes: ["a"], request_key: "req-1" },
    json(requestRecord()),
  ],
  [
    "request.get",
    (c) => c.request.get(10, "req-1"),
    "GET",
    "/api/conversations/10/requests/req-1",
    undefined,
    json(requestRecord()),
  ],
  [
    "request.latest",
    (c) => c.request.latest(10),
    "GET",
    "/api/conversations/10/requests",
    undefined,
    json(requestRecord()),
  ],
  [
    "request.forTask",
    (c) => c.request.forTask(10, "task/1"),
    "GET",
    "/api/conversations/10/requests/for-task/task%2F1",
    undefined,
    json(requestRecord()),
  ],
  [
    "request.answer",
    (c) => c.request.answer(requestRecord(), "B"),
    "POST",
    "/api/conversations/10/requests/req-1/answer",
    { revision: 2, answer: "B" },
    json(requestRecord()),
  ],
  [
    "request.selectChapters",
    (c) => c.request.selectChapters(requestRecord(), ["s1"]),
    "POST",
    "/api/conversations/10/requests/req-1/chapters",
    { revision: 2, section_keys: ["s1"] },
    json(requestRecord()),
  ],
  [
    "request.createPaper",
    (c) => c.request.createPaper(requestRecord(), 4, "题目", ["s1"]),
    "POST",
    "/api/conversations/10/requests/req-1/create-paper",
    { revision: 2, template_id: 4, topic: "题目", section_keys: ["s1"] },
    json(requestRecord()),
  ],
  [
    "request.createPaper (only the revision)",
    (c) => c.request.createPaper(requestRecord()),
    "POST",
    "/api/conversations/10/requests/req-1/create-paper",
    { revision: 2 },
    json(requestRecord()),
  ],
  [
    "request.continuePaper",
    (c) => c.request.continuePaper(requestRecord()),
    "POST",
    "/api/conversations/10/requests/req-1/continue-paper",
    { revision: 2 },
    json(requestRecord()),
  ],
  [
    "request.cancel",
    (c) => c.request.cancel(requestRecord()),
    "POST",
    "/api/conversations/10/requests/req-1/cancel",
    { revision: 2 },
    json(requestRecord()),
  ],
  [
    "request.resumeChapterHandoff",
    (c) => c.request.resumeChapterHandoff(10, "r/1"),
    "POST",
    "/api/conversations/10/requests/r%2F1/resume-chapter-handoff",
    undefined,
    noContent,
  ],
  ["skill.list", (c) => c.skill.list(), "GET", "/api/skills", undefined, json(catalog)],
  [
    "paper.getPaperWorkspace",
    (c) => c.paper.getPaperWorkspace(10),
    "GET",
    "/api/papers/conversations/10/workspace",
    undefined,
  ],
  ["paper.getPaperOptions", (c) => c.paper.getPaperOptions(), "GET", "/api/papers/options", undefined],
  [
    "paper.getPaperResearchInputs",
    (c) => c.paper.getPaperResearchInputs(10),
    "GET",
    "/api/papers/conversations/10/research-inputs",
    undefined,
  ],
  [
    "paper.createPaperProject",
    (c) => c.paper.createPaperProject({ conversation_id: 10, topic: "t" }),
    "POST",
    "/api/papers",
    { conversation_id: 10, topic: "t" },
  ],
  [
    "paper.startPaperChapterWriting",
    (c) => c.paper.startPaperChapterWriting(5, { section_keys: ["a"] }),
    "POST",
    "/api/papers/5/chapter-writing",
    { section_keys: ["a"] },
  ],
  [
    "paper.assemblePaper",
    (c) => c.paper.assemblePaper(5, { idempotency_key: "k" }),
    "POST",
    "/api/papers/5/assemble",
    { idempotency_key: "k" },
  ],
  [
    "paper.continuePaperGeneration",
    (c) => c.paper.continuePaperGeneration(5, { failed_job_id: "j" }),
    "POST",
    "/api/papers/5/continue-generation",
    { failed_job_id: "j" },
  ],
  [
    "paper.cancelPaperAutoDraftJob",
    (c) => c.paper.cancelPaperAutoDraftJob(5, "j1", 3),
    "POST",
    "/api/papers/5/auto-draft-jobs/j1/cancel",
    { expected_job_version: 3 },
  ],
  [
    "paper.resumePaperDelivery",
    (c) => c.paper.resumePaperDelivery("p 5", "j/1"),
    "POST",
    "/api/papers/p%205/jobs/j%2F1/delivery",
    undefined,
    noContent,
  ],
  ["paper.listPaperArtifacts", (c) => c.paper.listPaperArtifacts(5), "GET", "/api/papers/5/artifacts", undefined],
  [
    "paper.getPaperWordExportReadiness",
    (c) => c.paper.getPaperWordExportReadiness(5, "a1"),
    "GET",
    "/api/papers/5/artifacts/a1/word-export-readiness",
    undefined,
  ],
  [
    "paper.downloadPaperArtifactWord",
    (c) => c.paper.downloadPaperArtifactWord(5, "a1", wordBody),
    "POST",
    "/api/papers/5/artifacts/a1/word-download",
    wordBody,
    () => new Response("PK"),
  ],
  [
    "paper.confirmPaperOutline",
    (c) => c.paper.confirmPaperOutline(5, { sections: [] }),
    "POST",
    "/api/papers/5/outline/confirm",
    { sections: [] },
  ],
  [
    "paper.processPaperReferences",
    (c) => c.paper.processPaperReferences(5, { actions: [] }),
    "POST",
    "/api/papers/5/references/process",
    { actions: [] },
  ],
  [
    "paper.getPaperWordExportBlob",
    (c) => c.paper.getPaperWordExportBlob(5, "e1"),
    "GET",
    "/api/papers/5/word-exports/e1/download",
    undefined,
  ],
  [
    "paper.getPaperDocumentBlob",
    (c) => c.paper.getPaperDocumentBlob(5, "d1"),
    "GET",
    "/api/papers/5/document-versions/d1/blob",
    undefined,
  ],
  ["wallet.getWallet", (c) => c.wallet.getWallet(), "GET", "/api/wallet", undefined],
  [
    "wallet.transferCashWalletToBalance",
    (c) => c.wallet.transferCashWalletToBalance({ amount: 10 }),
    "POST",
    "/api/wallet/cash-wallet/transfer-to-balance",
    { amount: 10 },
  ],
  ["usage.listUsage", (c) => c.usage.listUsage(), "GET", "/api/usage?limit=50", undefined],
  ["payment.getRechargeConfig", (c) => c.payment.getRechargeConfig(), "GET", "/api/wallet/recharge-config", undefined],
  [
    "payment.listRechargeOrders",
    (c) => c.payment.listRechargeOrders(),
    "GET",
    "/api/wallet/recharge-orders?limit=20",
    undefined,
  ],
  [
    "payment.getRechargeOrder",
    (c) => c.payment.getRechargeOrder("R1"),
    "GET",
    "/api/wallet/recharge-orders/R1",
    undefined,
  ],
  [
    "payment.getRechargeOrder of an order number with separators",
    (c) => c.payment.getRechargeOrder("R/1?x#2 %"),
    "GET",
    "/api/wallet/recharge-orders/R%2F1%3Fx%232%20%25",
    undefined,
  ],
  [
    "payment.createRechargeOrder",
    (c) => c.payment.createRechargeOrder({ amount: 50, channel: "alipay" }),
    "POST",
    "/api/wallet/recharge-orders",
    { amount: 50, channel: "alipay" },
  ],
  [
    "payment.startWeChatPay",
    (c) => c.payment.startWeChatPay("R1"),
    "POST",
    "/api/wallet/recharge-orders/R1/wechat-pay",
    undefined,
  ],
  [
    "payment.startAlipayPay",
    (c) => c.payment.startAlipayPay("R1"),
    "POST",
    "/api/wallet/recharge-orders/R1/alipay-pay",
    undefined,
  ],
  ["invite.getInviteSummary", (c) => c.invite.getInviteSummary(), "GET", "/api/wallet/invite-summary", undefined],
  ["withdraw.getWithdrawRules", (c) => c.withdraw.getWithdrawRules(), "GET", "/api/wallet/withdraw-rules", undefined],
  [
    "withdraw.listWithdrawRequests",
    (c) => c.withdraw.listWithdrawRequests(),
    "GET",
    "/api/wallet/withdraw-requests?limit=20",
    undefined,
  ],
  [
    "withdraw.createWithdrawRequest",
    (c) => c.withdraw.createWithdrawRequest({ amount: 20, channel: "wechat", note: "" }),
    "POST",
    "/api/wallet/withdraw-requests",
    { amount: 20, channel: "wechat", note: "" },
  ],
  [
    "withdraw.createWithdrawWechatConfirmUrl",
    (c) => c.withdraw.createWithdrawWechatConfirmUrl(7),
    "POST",
    "/api/wallet/withdraw-requests/7/wechat-confirm-url",
    undefined,
  ],
  [
    "withdraw.getWithdrawWechatConfirm",
    (c) => c.withdraw.getWithdrawWechatConfirm(7),
    "GET",
    "/api/wallet/withdraw-requests/7/wechat-confirm",
    undefined,
  ],
  [
    "feedback.createFeedback",
    (c) => c.feedback.createFeedback({ category: "bug", content: "x", contact: null }),
    "POST",
    "/api/feedback",
    { category: "bug", content: "x", contact: null },
  ],
  ["feedback.listMyFeedback", (c) => c.feedback.listMyFeedback(), "GET", "/api/feedback/my?limit=20", undefined],
];

describe("service endpoint catalogue", () => {
  it.each(catalogue)("%s -> %s %s", async (_name, call, method, path, body, reply) => {
    const h = harness(reply);
    await call(h.clients);
    expect(h.calls).toHaveLength(1);
    const [sent] = h.calls as [Call];
    expect(sent.method).toBe(method);
    expect(sent.url).toBe(BASE + path);
    expect(sent.headers.get("X-Tessary-Desktop-Version")).toBe("0.1.48");
    if (body === undefined) {
      expect(sent.body ?? null).toBeNull();
    } else if (body === "form") {
      expect(sent.body).toBeInstanceOf(FormData);
      expect((sent.body as FormData).get("file")).toBeInstanceOf(Blob);
      expect(sent.headers.has("Content-Type")).toBe(false);
    } else {
      expect(JSON.parse(sent.body as string)).toStrictEqual(body);
      expect(sent.headers.get("Content-Type")).toBe("application/json");
    }
    const isPublic = _name.startsWith("publicAuth.");
    expect(sent.headers.get("Authorization")).toBe(isPublic ? null : "Bearer tok");
  });

  // Refused as what it is, never as a TypeError: that is a failed transfer, which callers retry.
  it.each([".", ".."])("refuses the order number %j before sending anything", async (orderNo) => {
    const h = harness();
    await expect(h.clients.payment.getRechargeOrder(orderNo)).rejects.toBeInstanceOf(RefusedPathError);
    await expect(h.clients.payment.startWeChatPay(orderNo)).rejects.toBeInstanceOf(RefusedPathError);
    await expect(h.clients.payment.getRechargeOrder(orderNo)).rejects.not.toBeInstanceOf(TypeError);
    expect(h.calls).toHaveLength(0);
  });

  // An id stays one path segment in every group: ".." would otherwise climb out of it ("/api/runs/../cancel").
  it.each(
    [".", ".."].flatMap((dots) =>
      (
        [
          ["run.getRun", (c) => c.run.getRun(dots)],
          ["run.listRunEvents", (c) => c.run.listRunEvents(dots, 0)],
          ["run.cancelRun", (c) => c.run.cancelRun(dots)],
          ["paper.resumePaperDelivery (project)", (c) => c.paper.resumePaperDelivery(dots, 1)],
          ["paper.resumePaperDelivery (job)", (c) => c.paper.resumePaperDelivery(1, dots)],
          ["paper.listPaperArtifacts", (c) => c.paper.listPaperArtifacts(dots)],
          ["paper.getPaperDocumentBlob", (c) => c.paper.getPaperDocumentBlob(1, dots)],
          ["conversation.unlockResearchResult", (c) => c.conversation.unlockResearchResult(10, dots)],
          ["request.get", (c) => c.request.get(10, dots)],
          ["request.forTask", (c) => c.request.forTask(10, dots)],
          ["withdraw.getWithdrawWechatConfirm", (c) => c.withdraw.getWithdrawWechatConfirm(dots)],
        ] as [string, (c: ServiceClients) => Promise<unknown>][]
      ).map(([name, call]) => [name, dots, call] as const),
    ),
  )("%s refuses the id %j before sending anything", async (_name, _dots, call) => {
    const h = harness();
    await expect(call(h.clients)).rejects.toThrow("is not an identifier");
    await expect(call(h.clients)).rejects.toBeInstanceOf(RefusedPathError);
    expect(h.calls).toHaveLength(0);
  });

  it("covers every operation of every group", () => {
    const { clients } = harness();
    const listed = new Set(catalogue.map(([name]) => name.split(" ")[0]));
    const groups = [
      "publicAuth",
      "userAuth",
      "school",
      "wallet",
      "usage",
      "payment",
      "invite",
      "withdraw",
      "feedback",
      "conversation",
      "artifact",
      "run",
      "request",
      "skill",
      "paper",
    ] as const;
    const missing = groups.flatMap((group) =>
      Object.keys(clients[group])
        .filter((op) => !listed.has(`${group}.${op}`))
        .map((op) => `${group}.${op}`),
    );
    expect(missing).toEqual([]);
  });
});

describe("answer checks", () => {
  it("refuses a conversation detail that breaks its envelope", async () => {
    const h = harness(json({ ...detail(), runs: null }));
    await expect(h.clients.conversation.getConversation(10)).rejects.toMatchObject({
      name: "RunContractError",
      message: "conversation messages, tasks, and runs must be arrays",
    });
  });

  it.each([
    ["getRun", (c: ServiceClients) => c.run.getRun("run-1"), { ...runRecord(), status: "paused" }],
    ["cancelRun", (c: ServiceClients) => c.run.cancelRun("run-1"), { ...runRecord(), run_id: "" }],
    [
      "listRunEvents",
      (c: ServiceClients) => c.run.listRunEvents("run-1", 0),
      [{ ...runEvent("run.started", 1), seq: 0 }],
    ],
  ])("run.%s answers pass the run validators", async (_name, call, answer) => {
    const h = harness(json(answer));
    await expect(call(h.clients)).rejects.toMatchObject({ name: "RunContractError" });
  });

  it.each([-1, 1.5, Number.NaN, Number.POSITIVE_INFINITY])(
    "listRunEvents refuses the cursor %s before any request",
    async (after) => {
      const h = harness();
      const failure = h.clients.run.listRunEvents("run-1", after);
      await expect(failure).rejects.toBeInstanceOf(RangeError);
      await expect(failure).rejects.toThrow("Run replay cursor must be an integer greater than or equal to zero.");
      expect(h.calls).toHaveLength(0);
    },
  );

  it("skill.list answers the checked catalogue", async () => {
    const h = harness(
      json({
        items: [{ code: "t", name: "n", version: "1", description: "", research_only: false, guidance_group: null }],
      }),
    );
    await expect(h.clients.skill.list()).rejects.toThrow("skills[0] must identify a tool or a reviewed guidance group");
  });
});

describe("file reads", () => {
  it.each([
    ["/api/files/3/preview", true, "/api/files/3/preview?active=true"],
    [" /api/files/3/preview?v=2 ", false, "/api/files/3/preview?v=2&active=false"],
  ])("a preview of %j (active %s) asks for %s", async (path, active, expected) => {
    const h = harness(() => new Response("img", { headers: { "Content-Type": "image/png" } }));
    const blob = await h.clients.artifact.getFileBlob(path, undefined, { active });
    expect(h.calls[0]!.url).toBe(BASE + expected);
    expect(blob.type).toBe("image/png");
  });

  // The URL would resolve a dot segment away, plain or percent-encoded, and ask for another path with the
  // token; a path that is not absolute would change the address's host.
  it.each([
    "/../../../x",
    "/%2e%2e/x",
    "/api/files/%2E%2e/%2e/../x",
    "/api/files/.%2E/x",
    "/api/files/..\\x",
    "/api/files/.\t./x",
    "/api/files/./3",
    "@evil.example/x",
    "api/files/3",
  ])("refuses the service's file path %j before sending anything", async (path) => {
    const h = harness(() => new Response("x"));
    await expect(h.clients.artifact.getFileBlob(path)).rejects.toBeInstanceOf(RefusedPathError);
    await expect(h.clients.artifact.getFileBlob(path, undefined, { active: true })).rejects.toBeInstanceOf(
      RefusedPathError,
    );
    expect(h.calls).toHaveLength(0);
  });

  it("takes dots that are no segment of their own, and dots in the query", async () => {
    const h = harness(() => new Response("x"));
    await h.clients.artifact.getFileBlob("/api/files/a..b/.x/%2e%2ey?next=../..");
    expect(h.calls[0]!.url).toBe(`${BASE}/api/files/a..b/.x/%2e%2ey?next=../..`);
  });

  it("reads without caching, with the caller's signal, and without a Content-Type", async () => {
    const h = harness(() => new Response("x"));
    const caller = new AbortController();
    const signal = caller.signal;
    await h.clients.artifact.getFileBlob("/f", { signal, cache: "default" });
    expect(h.calls[0]!.init.cache).toBe("no-store");
    expectFollows(h.calls[0]!.init.signal, caller);
    expect(h.calls[0]!.headers.has("Content-Type")).toBe(false);
  });

  it("passes the paper workspace read its abort signal", async () => {
    const h = harness();
    const caller = new AbortController();
    const signal = caller.signal;
    await h.clients.paper.getPaperWorkspace(10, { signal });
    expectFollows(h.calls[0]!.init.signal, caller);
  });
});

describe("request group", () => {
  it.each([
    ["another conversation", { conversation_id: 11 }],
    ["another request", { request_id: "req-2" }],
  ])("get refuses a record of %s", async (_name, overrides) => {
    const h = harness(json(requestRecord(overrides)));
    await expect(h.clients.request.get(10, "req-1")).rejects.toThrow(
      new Error("请求状态与当前会话不匹配，请重新同步。"),
    );
  });

  it("normalises the template of every returned record, leaving an absent one absent", async () => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    const h = harness(json(requestRecord({ selected_template: { status: "recorded" } as never })));
    expect((await h.clients.request.get(10, "req-1")).selected_template).toEqual({ status: "unavailable" });
    const { selected_template: _dropped, ...withoutTemplate } = requestRecord();
    h.reply(json(withoutTemplate));
    expect("selected_template" in (await h.clients.request.cancel(requestRecord()))).toBe(false);
  });

  it.each([
    ["204", noContent],
    ["null", json(null)],
  ])("latest answers null for %s", async (_name, reply) => {
    await expect(harness(reply).clients.request.latest(10)).resolves.toBeNull();
  });

  describe("prepare acceptance", () => {
    const input = { content: "c", attachments: [], skill_codes: [] };

    it("is rejected when the service refuses this very request", async () => {
      const h = harness(
        json({ detail: { message: "余额不足", request_acceptance: "rejected", request_id: "req-1" } }, 402),
      );
      const error = await h.clients.request.prepare(10, input, "req-1").catch((e: unknown) => e);
      expect(error).toBeInstanceOf(RequestAcceptanceError);
      expect(error).toMatchObject({
        name: "RequestAcceptanceError",
        acceptance: "rejected",
        message: "请求未受理，输入已保留：余额不足",
      });
      expect((error as RequestAcceptanceError).cause).toBeInstanceOf(ApiError);
      expect(h.calls).toHaveLength(1);
    });

    it("puts a refusal given only as its English name in words the user can act on", async () => {
      const h = harness(
        json({ detail: { message: "Bad Request", request_acceptance: "rejected", request_id: "req-1" } }, 400),
      );
      const error = await h.clients.request.prepare(10, input, "req-1").catch((e: unknown) => e);
      expect(error).toMatchObject({
        acceptance: "rejected",
        message: "请求未受理，输入已保留：服务未能接受这次请求，请检查填写的内容后重试（HTTP 400：Bad Request）",
      });
    });

    it("answers the record a re-read finds after any other failure", async () => {
      const h = harness(({ method }) =>
        method === "POST"
          ? json({ detail: { request_acceptance: "rejected", request_id: "other" } }, 409)()
          : json(requestRecord())(),
      );
      await expect(h.clients.request.prepare(10, input, "req-1")).resolves.toMatchObject({ request_id: "req-1" });
      expect(h.calls.map((c) => `${c.method} ${c.url.slice(BASE.length)}`)).toEqual([
        "POST /api/conversations/10/requests",
        "GET /api/conversations/10/requests/req-1",
      ]);
    });

    it("is unknown, carrying the first failure, when the re-read fails too", async () => {
      const h = harness(({ method }) =>
        method === "POST" ? Promise.reject("error sending request") : json({}, 404)(),
      );
      const error = await h.clients.request.prepare(10, input, "req-1").catch((e: unknown) => e);
      expect(error).toMatchObject({
        acceptance: "unknown",
        cause: "error sending request",
        message: "提交结果尚未确认，输入已保留。请同步原请求状态。原始错误：error sending request",
      });
    });
    it.each([
      ["a 422 whose key is not on record", 422, 404, "rejected"],
      ["a 409 whose key is not on record", 409, 404, "rejected"],
      ["a 429 whose key is not on record", 429, 404, "unknown"],
      ["a 503 whose key is not on record", 503, 404, "unknown"],
      ["a 422 whose re-read fails otherwise", 422, 500, "unknown"],
    ])("is %s: %s", async (_name, postStatus, rereadStatus, acceptance) => {
      const h = harness(({ method }) =>
        method === "POST" ? json({ detail: "拒绝" }, postStatus)() : json({ detail: "无" }, rereadStatus)(),
      );
      const error = await h.clients.request.prepare(10, input, "req-1").catch((e: unknown) => e);
      expect(error).toMatchObject({ name: "RequestAcceptanceError", acceptance });
      expect((error as RequestAcceptanceError).cause).toMatchObject({ status: postStatus });
    });
  });

  it("percent-encodes the request id in mutation and cancel paths", async () => {
    const hostile = requestRecord({ request_id: "../../x?y" });
    const h = harness(() => json(hostile)());
    await h.clients.request.answer(hostile, "A");
    await h.clients.request.cancel(hostile);
    expect(h.calls.map((c) => c.url.slice(BASE.length))).toEqual([
      "/api/conversations/10/requests/..%2F..%2Fx%3Fy/answer",
      "/api/conversations/10/requests/..%2F..%2Fx%3Fy/cancel",
    ]);
  });

  describe("mutation rule", () => {
    const failThenReread = (reread: () => Response) => (call: Call) =>
      call.method === "POST" ? json({ detail: "冲突" }, 409)() : reread();

    it.each([
      ["a higher revision", requestRecord({ revision: 3, status: "waiting" })],
      ["a status that moved on", requestRecord({ revision: 2, status: "dispatched" })],
    ])("answers the re-read record when it shows %s", async (_name, reread) => {
      const h = harness(failThenReread(json(reread)));
      await expect(h.clients.request.answer(requestRecord(), "A")).resolves.toEqual(reread);
    });

    it.each([
      ["the same revision still open", json(requestRecord({ revision: 2, status: "ready" }))],
      ["a lower revision", json(requestRecord({ revision: 1, status: "paper_confirmation" }))],
      ["a failed re-read", json({}, 500)],
    ])("raises the first error for %s", async (_name, reread) => {
      const h = harness(failThenReread(reread));
      await expect(h.clients.request.continuePaper(requestRecord())).rejects.toMatchObject({
        status: 409,
        message: "冲突",
      });
      expect(h.calls).toHaveLength(2);
    });

    it("never re-reads after a failed cancel", async () => {
      const h = harness(json({ detail: "冲突" }, 409));
      await expect(h.clients.request.cancel(requestRecord())).rejects.toMatchObject({ status: 409 });
      expect(h.calls).toHaveLength(1);
    });
  });
});

describe("unauthorized handling", () => {
  it("signs nobody out before a handler is stored, then calls the stored one", async () => {
    const h = harness(() => new Response("", { status: 401 }));
    await expect(h.clients.userAuth.me()).rejects.toMatchObject({ status: 401 });
    const handler = vi.fn();
    h.clients.setUnauthorizedHandler(handler);
    await expect(h.clients.wallet.getWallet()).rejects.toMatchObject({ status: 401 });
    expect(handler).toHaveBeenCalledOnce();
    expect(handler.mock.calls[0]![0]).toBeInstanceOf(ApiError);
  });

  it("never signs out from the public client", async () => {
    const h = harness(json({ detail: { message: "无效的访问令牌" } }, 400));
    const handler = vi.fn();
    h.clients.setUnauthorizedHandler(handler);
    await expect(h.clients.publicAuth.login({ username: "u", password: "p" })).rejects.toMatchObject({
      message: "无效的访问令牌",
    });
    expect(handler).not.toHaveBeenCalled();
    await expect(h.clients.userAuth.me()).rejects.toMatchObject({ status: 400 });
    expect(handler).toHaveBeenCalledOnce();
  });

  it("hands out the authorised options themselves for the run stream", async () => {
    const h = harness(() => new Response("", { status: 401 }));
    const handler = vi.fn();
    h.clients.setUnauthorizedHandler(handler);
    const options = h.clients.signedRequests;
    expect(options.baseUrl).toBe(BASE);
    expect(await options.tokenStore.getToken()).toBe("tok");
    options.onUnauthorized?.(new ApiError(401, "x"));
    expect(handler).toHaveBeenCalledOnce();
    await options.fetch(`${BASE}/api/x`);
    expect(h.calls[0]!.headers.get("X-Tessary-Desktop-Version")).toBe("0.1.48");
  });
});

describe("update-required answers through the clients", () => {
  it("hands the policy over and fails the call with its reason", async () => {
    const h = harness(
      json(
        { detail: { code: "desktop_update_required", required: true, minimum_version: "0.2.0", reason: "请升级" } },
        426,
      ),
    );
    await expect(h.clients.publicAuth.login({ username: "u", password: "p" })).rejects.toThrow(new Error("请升级"));
    expect(h.onRequired).toHaveBeenCalledWith({ required: true, minimum_version: "0.2.0", reason: "请升级" });
  });
});
