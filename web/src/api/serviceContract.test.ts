// @vitest-environment node
// The stand-in service's answers, route by route, through the page's own clients and parsers, with
// Node's fetch as the transport.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { parseUpdatePolicy } from "./contracts/updatePolicy";
import type { RunEvent } from "../runs/protocol/records";
import { createRunReplayFollower, type RunReplayFollower } from "../runs/transport/runReplayFollower";
import { createRunStreamClient, type RunStreamClient } from "../runs/transport/runStreamClient";
import { timerScheduler } from "../runs/transport/timerScheduler";
import { createStandInClients, type StandInClients } from "../test/standInClients";
import { startStandInService, type StandInService } from "../test/standInService";
import { ApiError } from "./apiError";
import type { ServiceClients } from "./serviceClients";

let service: StandInService;
let clients: ServiceClients;
// The run stream as the composition builds it, over the clients' signed requests.
let stream: RunStreamClient;
let background: RunReplayFollower;
let standIn: StandInClients;
const onRequired = vi.fn();

const ISO = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

beforeAll(async () => {
  service = await startStandInService(["--event-delay-ms", "2"]);
  standIn = createStandInClients(service.url, onRequired);
  clients = standIn.clients;
  stream = createRunStreamClient(clients.signedRequests);
  background = createRunReplayFollower(clients.run, timerScheduler);
}, 20_000);

afterAll(() => service?.stop());

// One sign-in for the file (password hashing is deliberately slow); a test that changes shared state
// puts it back itself.
beforeAll(() => standIn.signIn());

beforeEach(() => {
  onRequired.mockReset();
});

const isHttpUrl = (value: unknown) => typeof value === "string" && /^https?:\/\//.test(value);

async function newConversation(title = "契约检查"): Promise<number> {
  const created = (await clients.conversation.createConversation(title, "academic")) as { id: number };
  expect(Number.isInteger(created.id)).toBe(true);
  return created.id;
}

describe("sign-in and the current user", () => {
  it("password sign-in answers a token and the user, whose school is not confirmed yet", async () => {
    const answer = (await clients.publicAuth.login({ username: "demo", password: "demo-pass" })) as Record<
      string,
      unknown
    >;
    expect(typeof answer.access_token).toBe("string");
    expect(answer.user).toMatchObject({ username: "demo", school_selection_confirmed: false });
  });

  it("a wrong password is an ApiError with the service's text", async () => {
    await expect(clients.publicAuth.login({ username: "demo", password: "nope" })).rejects.toMatchObject({
      name: "ApiError",
      status: 401,
      message: "账号或密码错误",
    });
  });

  it("SMS sign-in with the test code", async () => {
    const sent = (await clients.publicAuth.sendSmsCode({ phone_number: "13900000001" })) as Record<string, unknown>;
    expect(sent).toMatchObject({ success: true });
    expect(typeof sent.message).toBe("string");
    const answer = (await clients.publicAuth.smsLogin({
      phone_number: "13900000001",
      code: "246810",
      invite_code: null,
    })) as Record<string, unknown>;
    expect(typeof answer.access_token).toBe("string");
    expect(answer.user).toBeTypeOf("object");
  });

  it("me, the school list and saving the school", async () => {
    const me = (await clients.userAuth.me()) as Record<string, unknown>;
    expect(me).toMatchObject({ username: "demo" });
    expect(Number.isInteger(me.id)).toBe(true);
    const schools = (await clients.school.listAcademicSchools()) as { id: number; name: string }[];
    expect(schools.length).toBeGreaterThan(0);
    for (const school of schools)
      expect(school).toEqual(expect.objectContaining({ id: expect.any(Number), name: expect.any(String) }));
    const updated = (await clients.userAuth.updateMe({ school_id: schools[0]!.id })) as Record<string, unknown>;
    expect(updated).toMatchObject({
      school_id: schools[0]!.id,
      school_name: schools[0]!.name,
      school_selection_confirmed: true,
    });
  });

  it("WeChat binding answers an http(s) address and the signature members", async () => {
    expect(await clients.userAuth.getWeChatBindStatus()).toBeTypeOf("object");
    const bind = (await clients.userAuth.createWeChatBindUrl()) as Record<string, unknown>;
    expect(isHttpUrl(bind.auth_url)).toBe(true);
    const signature = (await clients.userAuth.createWeChatJsapiSignature("https://tessary.tech/wx")) as Record<
      string,
      unknown
    >;
    for (const member of ["appid", "timestamp", "nonce_str", "signature"]) expect(signature).toHaveProperty(member);
  });
});

describe("unauthorized and update-required answers", () => {
  it("a revoked token reaches the stored handler; sign-in errors never do", async () => {
    const handler = vi.fn();
    clients.setUnauthorizedHandler(handler);
    try {
      await service.control("POST", "revoke-token", {});
      await expect(clients.userAuth.me()).rejects.toMatchObject({ status: 401, message: "无效的访问令牌" });
      expect(handler).toHaveBeenCalledOnce();
      standIn.signOut();
      await expect(clients.publicAuth.login({ username: "demo", password: "x" })).rejects.toBeInstanceOf(ApiError);
      expect(handler).toHaveBeenCalledOnce();
    } finally {
      clients.setUnauthorizedHandler(null);
      await standIn.signIn();
    }
  });

  it("a required update older than this version hands the policy over and fails with its reason", async () => {
    await service.control("POST", "update-policy", {
      required: true,
      minimum_version: "9.0.0",
      reason: "请更新到最新版本",
    });
    try {
      await expect(clients.conversation.listConversations()).rejects.toThrow(new Error("请更新到最新版本"));
      expect(onRequired).toHaveBeenCalledWith({ required: true, minimum_version: "9.0.0", reason: "请更新到最新版本" });
    } finally {
      await service.control("POST", "update-policy", { required: false, minimum_version: null, reason: "" });
    }
  });

  it("the update-policy endpoint answers a policy the page accepts", async () => {
    const response = await fetch(`${service.url}/api/desktop/update-policy`, {
      headers: { "X-Tessary-Desktop-Version": "0.1.48" },
    });
    expect(parseUpdatePolicy(await response.json())).toEqual({ required: false, minimum_version: null, reason: "" });
  });

  it("a service error body of every shape reads as a message", async () => {
    await service.control("POST", "faults", { path: "/api/wallet", status: 503, body: "" });
    await expect(clients.wallet.getWallet()).rejects.toMatchObject({ status: 503, message: "请求失败: 503" });
    await service.control("POST", "faults", { path: "/api/wallet", status: 502, body: "<html>bad gateway</html>" });
    await expect(clients.wallet.getWallet()).rejects.toMatchObject({
      status: 502,
      message: "<html>bad gateway</html>",
    });
    await expect(clients.userAuth.updateMe({ school_id: 999_999 })).rejects.toMatchObject({
      status: 422,
      message: "请选择有效学校",
    });
  });
});

describe("conversations, files and runs", () => {
  it("create, list, rename and delete", async () => {
    const id = await newConversation();
    const list = (await clients.conversation.listConversations()) as Record<string, unknown>[];
    const summary = list.find((item) => item.id === id)!;
    expect(summary).toMatchObject({ title: "契约检查", source: "academic" });
    expect(summary.updated_at).toMatch(ISO);
    const renamed = (await clients.conversation.renameConversation(id, { title: "新标题" })) as Record<string, unknown>;
    expect(renamed.title).toBe("新标题");
    expect(renamed.updated_at).toMatch(ISO);
    await clients.conversation.deleteConversation(id);
    await expect(clients.conversation.getConversation(id)).rejects.toMatchObject({ status: 404 });
  });

  it("an inline research run streams valid events and leaves a detail that passes the envelope check", async () => {
    const id = await newConversation();
    const upload = await clients.artifact.uploadFile(new File(["a,b\n1,2\n"], "data.csv", { type: "text/csv" }));
    expect(upload).toMatchObject({ original_filename: "data.csv", size_bytes: 8 });
    expect(typeof upload.stored_path).toBe("string");

    const events: RunEvent[] = [];
    const result = await stream.sendConversationMessage(
      id,
      { content: "请分析这份数据", attachments: [upload], skill_codes: [] },
      (batch) => void events.push(...batch),
    );
    expect(result.mode).toBe("stream");
    expect(events[0]!.type).toBe("run.started");
    expect(events.at(-1)!.type).toBe("run.completed");
    expect(events.map((event) => event.seq)).toEqual(events.map((_, index) => index + 1));

    const detail = await clients.conversation.getConversation(id);
    expect(detail.messages.length).toBe(2);
    expect(detail.runs.map((run) => run.status)).toEqual(["completed"]);
    expect(detail.tasks.length).toBe(1);

    const runId = result.mode === "stream" ? result.runId : "";
    const run = await clients.run.getRun(runId);
    expect(run.last_event_seq).toBe(events.length);
    const replay = await clients.run.listRunEvents(runId, 2);
    expect(replay.map((event) => event.seq)).toEqual(events.slice(2).map((event) => event.seq));

    // Files named by the detail are readable; a preview asks with the active flag.
    const attachment = (detail.messages[0]!.attachments as Record<string, unknown>[])[0]!;
    const download = await clients.artifact.getFileBlob(attachment.download_url as string);
    expect(await download.text()).toBe("a,b\n1,2\n");
    const artifacts = detail.messages[1]!.artifacts as Record<string, unknown>[];
    const previewable = artifacts.find((artifact) => artifact.is_previewable === true);
    expect(previewable).toBeDefined();
    const preview = await clients.artifact.getFileBlob(previewable!.preview_url as string, undefined, {
      active: false,
    });
    expect(preview.size).toBeGreaterThan(0);

    const research = detail.tasks[0]!;
    await clients.conversation.unlockResearchResult(id, research.task_id);
  });

  it("a background run is accepted and followed by replay to its terminal event, and can be cancelled", async () => {
    const id = await newConversation();
    await service.control("POST", "run-script", { mode: "background", kind: "assistant" });
    const result = await stream.sendConversationMessage(
      id,
      { content: "你好", attachments: [], skill_codes: [] },
      () => {},
    );
    expect(result.mode).toBe("background");
    if (result.mode !== "background") return;
    const followed: RunEvent[] = [];
    const end = await background.follow(result.accepted.run.run_id, (events) => void followed.push(...events));
    expect(end.terminalEvent.type).toBe("run.completed");
    expect(followed.map((event) => event.seq)).toEqual(followed.map((_, index) => index + 1));

    await service.control("POST", "run-script", { mode: "background", stallAfterEvents: 2 });
    const stalled = await stream.sendConversationMessage(
      id,
      { content: "再来", attachments: [], skill_codes: [] },
      () => {},
    );
    if (stalled.mode !== "background") throw new Error("expected a background run");
    const cancelled = await clients.run.cancelRun(stalled.accepted.run.run_id);
    expect(cancelled.cancel_requested_at).toMatch(ISO);
  });

  it("run ids travel percent-encoded and the cursor is checked before any request", async () => {
    await expect(clients.run.getRun("run/../x")).rejects.toMatchObject({ status: 404 });
    await expect(clients.run.listRunEvents("run-1", -1)).rejects.toBeInstanceOf(RangeError);
  });

  it("the skill catalogue passes its check", async () => {
    const catalog = await clients.skill.list();
    expect(catalog.items.some((item) => item.research_only)).toBe(true);
    expect(catalog.items.some((item) => !item.research_only)).toBe(true);
  });
});

describe("clarification requests", () => {
  it("prepare, get, latest, a stale change and cancel", async () => {
    const id = await newConversation();
    const input = { content: "帮我研究文献", attachments: [], skill_codes: [] };
    const prepared = await clients.request.prepare(id, input, "3b8c1f1e-0d1c-4f55-9d38-6f3e2b1d0a11");
    expect(prepared).toMatchObject({
      request_id: "3b8c1f1e-0d1c-4f55-9d38-6f3e2b1d0a11",
      conversation_id: id,
      status: "ready",
    });
    expect(await clients.request.get(id, prepared.request_id)).toEqual(prepared);
    expect(await clients.request.latest(id)).toEqual(prepared);
    // Answering a ready request is refused and the re-read shows nothing changed: the first error stands.
    await expect(clients.request.answer(prepared, "A")).rejects.toMatchObject({ status: 409 });
    const cancelled = await clients.request.cancel(prepared);
    expect(cancelled).toMatchObject({ status: "cancelled", revision: prepared.revision + 1 });
    await clients.request.resumeChapterHandoff(id, prepared.request_id);
  });

  it("an interpreting request asks its question, takes the answer and runs its message", async () => {
    const id = await newConversation();
    await service.control("POST", "request-script", {
      interpretingReads: 1,
      question: "侧重哪一方面？",
      options: ["A. 方法", "B. 结果"],
    });
    const prepared = await clients.request.prepare(
      id,
      { content: "写一段综述", attachments: [], skill_codes: [] },
      "req-question",
    );
    expect(prepared.status).toBe("interpreting");
    expect((await clients.request.get(id, prepared.request_id)).status).toBe("interpreting");
    const waiting = await clients.request.get(id, prepared.request_id);
    expect(waiting).toMatchObject({
      status: "waiting",
      decision: { question: "侧重哪一方面？", options: ["A. 方法", "B. 结果"] },
    });
    const ready = await clients.request.answer(waiting, "A. 方法");
    expect(ready).toMatchObject({ status: "ready", revision: waiting.revision + 1 });
    // A stale revision is refused; the re-read shows the change already took, so it is the answer.
    expect(await clients.request.answer(waiting, "A. 方法")).toMatchObject({
      status: "ready",
      revision: ready.revision,
    });

    const sent = await stream.sendConversationMessage(
      id,
      { content: "写一段综述", attachments: [], skill_codes: [], request_id: ready.request_id },
      () => {},
    );
    expect(sent.mode).toBe("stream");
    const done = await clients.request.get(id, ready.request_id);
    expect(["dispatched", "completed"]).toContain(done.status);
    const detail = await clients.conversation.getConversation(id);
    expect(await clients.request.forTask(id, detail.tasks[0]!.task_id)).toMatchObject({ request_id: ready.request_id });
  });

  it("a refused prepare is rejected, not unknown", async () => {
    const id = await newConversation();
    await expect(
      clients.request.prepare(id, { content: " ", attachments: [], skill_codes: [] }, "key-1"),
    ).rejects.toMatchObject({
      name: "RequestAcceptanceError",
      acceptance: "rejected",
      message: "请求未受理，输入已保留：消息内容和附件不能同时为空",
    });
  });

  it("latest answers null for a conversation without requests", async () => {
    expect(await clients.request.latest(await newConversation())).toBeNull();
  });
});

describe("papers", () => {
  it("options, research inputs, a whole paper job to its Word files, and the stale-version refusal", async () => {
    const id = await newConversation();
    const options = (await clients.paper.getPaperOptions()) as { templates: { template_id: number }[] };
    expect(options.templates.length).toBeGreaterThan(0);
    expect(Array.isArray(await clients.paper.getPaperResearchInputs(id))).toBe(true);
    expect(await clients.paper.getPaperWorkspace(id)).toMatchObject({ project: null });

    await service.control("POST", "paper-script", { stepDelayMs: 1 });
    const project = (await clients.paper.createPaperProject({
      source_task_ids: [],
      conversation_id: id,
      template_id: options.templates[0]!.template_id,
      reference_material: "既往研究表明……",
      skill_codes: [],
      paper_type: "thesis",
      degree: "master",
      topic: "睡眠与记忆",
      selected_section_ids: [],
    })) as Record<string, unknown>;
    expect(typeof project.project_id).toBe("string");
    expect(Number.isInteger(project.state_version)).toBe(true);

    interface Workspace {
      project: Record<string, unknown>;
      latest_auto_draft_job: Record<string, unknown> | null;
      latest_artifact: Record<string, unknown> | null;
      word_exports: Record<string, unknown>[];
      current_document: { document_id: string } | null;
    }
    let workspace = (await clients.paper.getPaperWorkspace(id)) as Workspace;
    for (let i = 0; i < 400 && workspace.latest_auto_draft_job?.status !== "succeeded"; i++) {
      await new Promise((resolve) => setTimeout(resolve, 10));
      workspace = (await clients.paper.getPaperWorkspace(id, { signal: new AbortController().signal })) as Workspace;
    }
    const job = workspace.latest_auto_draft_job!;
    expect(job.status).toBe("succeeded");
    const p = workspace.project.project_id as string;
    const artifact = workspace.latest_artifact!;
    expect(artifact.artifact_sha256).toMatch(/^[0-9a-f]{64}$/);
    const artifacts = (await clients.paper.listPaperArtifacts(p)) as Record<string, unknown>[];
    expect(artifacts[0]).toMatchObject({ artifact_id: artifact.artifact_id });

    const readiness = (await clients.paper.getPaperWordExportReadiness(p, artifact.artifact_id as string)) as Record<
      string,
      unknown
    >;
    expect(readiness).toMatchObject({ draft_allowed: true, blocked_reasons: [] });
    const exportBody = {
      idempotency_key: "export-1",
      artifact_id: artifact.artifact_id,
      expected_project_version: workspace.project.state_version,
      expected_artifact_version: artifact.version_number,
      expected_artifact_sha256: artifact.artifact_sha256,
      expected_template_snapshot_hash: workspace.project.template_snapshot_hash,
      export_mode: readiness.formal_allowed ? "formal" : "draft",
      placements: [],
    };
    const word = await clients.paper.downloadPaperArtifactWord(p, artifact.artifact_id as string, exportBody);
    const isZip = async (blob: Blob) =>
      new TextDecoder().decode(new Uint8Array(await blob.arrayBuffer()).slice(0, 2)) === "PK";
    expect(word.type).toBe("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    expect(await isZip(word)).toBe(true);
    expect(
      await isZip(await clients.paper.getPaperWordExportBlob(p, workspace.word_exports[0]!.export_id as string)),
    ).toBe(true);
    // An export may make a new current document: read the workspace again for its id.
    workspace = (await clients.paper.getPaperWorkspace(id)) as Workspace;
    expect(await isZip(await clients.paper.getPaperDocumentBlob(p, workspace.current_document!.document_id))).toBe(
      true,
    );
    await clients.paper.resumePaperDelivery(p, job.job_id as string);

    await expect(
      clients.paper.assemblePaper(p, {
        idempotency_key: "a-1",
        expected_project_version: 0,
        expected_template_snapshot_hash: "x",
      }),
    ).rejects.toMatchObject({ status: 409, message: "论文已更新，请刷新后重试。" });
  });
});

describe("wallet, recharge, invitations, withdrawals and feedback", () => {
  it("answers the records the account screens use", async () => {
    const wallet = (await clients.wallet.getWallet()) as { platform_balance: { balance: unknown } };
    expect(wallet.platform_balance).toHaveProperty("balance");
    expect(Array.isArray(await clients.usage.listUsage())).toBe(true);
    const config = (await clients.payment.getRechargeConfig()) as { allowed_amounts: unknown[] };
    expect(Array.isArray(config.allowed_amounts)).toBe(true);
    const order = (await clients.payment.createRechargeOrder({
      amount: config.allowed_amounts[0] as number,
      channel: "alipay",
    })) as Record<string, unknown>;
    expect(typeof order.order_no).toBe("string");
    const start = (await clients.payment.startAlipayPay(order.order_no as string)) as Record<string, unknown>;
    expect(start.order).toMatchObject({ order_no: order.order_no });
    const read = (await clients.payment.getRechargeOrder(order.order_no as string)) as Record<string, unknown>;
    expect(read).toMatchObject({ order_no: order.order_no });
    expect(read).toHaveProperty("status");
    expect(read.expired_at).toMatch(ISO);
    expect(Array.isArray(await clients.payment.listRechargeOrders())).toBe(true);
    expect(await clients.invite.getInviteSummary()).toBeTypeOf("object");
    expect(await clients.withdraw.getWithdrawRules()).toBeTypeOf("object");
    expect(Array.isArray(await clients.withdraw.listWithdrawRequests())).toBe(true);
    const feedback = await clients.feedback.createFeedback({ category: "bug", content: "按钮无响应", contact: null });
    expect(feedback).toBeTypeOf("object");
    expect(Array.isArray(await clients.feedback.listMyFeedback())).toBe(true);
  });

  it("a withdrawal answers a confirmation address and record", async () => {
    await clients.userAuth.createWeChatBindUrl();
    // The stand-in counts the code as scanned at the next bind-status read.
    await clients.userAuth.getWeChatBindStatus();
    const state = (await service.control("GET", "state")) as {
      users: { username: string; cash_wallet_balance: number }[];
    };
    const amount = state.users.find((user) => user.username === "demo")!.cash_wallet_balance;
    const request = (await clients.withdraw.createWithdrawRequest({ amount, channel: "wechat", note: null })) as {
      id: number;
    };
    const confirmUrl = (await clients.withdraw.createWithdrawWechatConfirmUrl(request.id)) as Record<string, unknown>;
    expect(isHttpUrl(confirmUrl.confirm_url)).toBe(true);
    const confirm = (await clients.withdraw.getWithdrawWechatConfirm(request.id)) as Record<string, unknown>;
    for (const member of ["withdraw_request_id", "mchid", "appid", "package_info"])
      expect(confirm).toHaveProperty(member);
  });
});
