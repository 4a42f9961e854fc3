import { createHash } from "node:crypto";

import { HttpError } from "../http/errors.js";
import { readJsonObject } from "../http/body.js";
import { json } from "../http/reply.js";
import type { Router } from "../http/router.js";
import type { PaperScript } from "../papers/space.js";
import { RunExecution } from "../runs/engine.js";
import { parseRunScript } from "../runs/runScript.js";
import { accountRecords, registerAccountControlRoutes } from "./accountControl.js";
import { parseFault } from "./faults.js";
import { seedConversation, seedConversations } from "./seedConversation.js";
import { seedFiles } from "./seedFiles.js";
import { registerSendControlRoutes } from "./sendRoutes.js";

// Seeded files travel as base64 inside the JSON body: room for a few megabytes of fixtures.
const SEED_BODY_LIMIT = 64 * 1024 * 1024;
// A scripted answer may be a reply of a megabyte or more (the streaming benches send one).
const SCRIPT_BODY_LIMIT = 16 * 1024 * 1024;

export interface ServiceControls {
  reset(): void;
  /** Refuses connections for that many milliseconds. */
  goOffline(ms: number): void;
}

/** Test-only routes; mounted only when the service runs with --control. */
export function registerControlRoutes(router: Router, service: ServiceControls): void {
  registerSendControlRoutes(router);
  router.public("POST", "/__control/reset", () => {
    service.reset();
    return json({ ok: true });
  });

  // The answer goes out first; then the service is gone for the time asked.
  router.public("POST", "/__control/offline", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const ms = body.ms;
    if (typeof ms !== "number" || !Number.isInteger(ms) || ms < 1 || ms > 600_000) {
      throw new HttpError(422, "ms must be a whole number of milliseconds from 1 to 600000");
    }
    ctx.res.once("finish", () => setTimeout(() => service.goOffline(ms), 20));
    return json({ ok: true });
  });

  router.public("POST", "/__control/faults", async (ctx) => {
    const fault = parseFault(await readJsonObject(ctx.req));
    ctx.state.faults.push(fault);
    return json({ ok: true, pending: ctx.state.faults.length });
  });

  router.public("POST", "/__control/release-held", (ctx) => json({ ok: true, released: ctx.state.releaseHeld() }));

  router.public("DELETE", "/__control/faults", (ctx) => {
    ctx.state.faults = [];
    return json({ ok: true });
  });

  router.public("GET", "/__control/receipts", (ctx) => json({ receipts: ctx.state.receipts }));

  // Counts a request body of any size without keeping it: for measuring what an upload costs the
  // program, where the service's own upload limit would stop a larger file.
  router.public("POST", "/__control/sink", async (ctx) => {
    const hash = createHash("sha256");
    let bytes = 0;
    for await (const chunk of ctx.req) {
      const piece = chunk as Buffer;
      bytes += piece.length;
      hash.update(piece);
    }
    return json({ bytes, sha256: hash.digest("hex") });
  });

  router.public("POST", "/__control/seed-files", async (ctx) =>
    json(seedFiles(ctx.state, await readJsonObject(ctx.req, SEED_BODY_LIMIT))),
  );

  router.public("POST", "/__control/seed-conversation", async (ctx) =>
    json(seedConversation(ctx.state, await readJsonObject(ctx.req))),
  );

  router.public("POST", "/__control/seed-conversations", async (ctx) =>
    json(seedConversations(ctx.state, await readJsonObject(ctx.req))),
  );

  router.public("POST", "/__control/run-script", async (ctx) => {
    const body = await readJsonObject(ctx.req, SCRIPT_BODY_LIMIT);
    const script = parseRunScript(body);
    if (body.persist === true) ctx.state.persistentRunScript = script;
    else ctx.state.nextRunScript = script;
    return json({ ok: true, script });
  });

  router.public("DELETE", "/__control/run-script", (ctx) => {
    ctx.state.nextRunScript = null;
    ctx.state.persistentRunScript = null;
    return json({ ok: true });
  });

  router.public("POST", "/__control/resume-runs", (ctx) => {
    let resumed = 0;
    for (const run of ctx.state.runs.values()) {
      if (!(run instanceof RunExecution) || !run.isActive()) continue;
      run.resume();
      resumed++;
    }
    return json({ ok: true, resumed });
  });

  router.public("POST", "/__control/request-script", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const reads = body.interpretingReads ?? 0;
    if (typeof reads !== "number" || !Number.isInteger(reads) || reads < 0) {
      throw new HttpError(422, "interpretingReads must be an integer >= 0");
    }
    let question: { text: string; options: string[] } | null = null;
    if (body.question !== undefined && body.question !== null) {
      const options = body.options ?? [];
      if (
        typeof body.question !== "string" ||
        body.question.trim() === "" ||
        !Array.isArray(options) ||
        options.some((o) => typeof o !== "string")
      ) {
        throw new HttpError(422, "question must be a non-blank string and options a list of strings");
      }
      question = { text: body.question, options: options as string[] };
    }
    for (const flag of ["researchThenPaper", "chapterSelection"] as const) {
      if (body[flag] !== undefined && typeof body[flag] !== "boolean")
        throw new HttpError(422, `${flag} must be a boolean`);
    }
    let rejectWith: { status: number; message: string } | null = null;
    if (body.rejectWith !== undefined && body.rejectWith !== null) {
      const r = body.rejectWith as Record<string, unknown>;
      if (
        typeof r !== "object" ||
        Array.isArray(r) ||
        typeof r.status !== "number" ||
        !Number.isInteger(r.status) ||
        r.status < 400 ||
        r.status > 499 ||
        typeof r.message !== "string"
      ) {
        throw new HttpError(422, "rejectWith must be {status: 4xx, message: string}");
      }
      rejectWith = { status: r.status, message: r.message };
    }
    const failWith = body.failWith ?? null;
    if (failWith !== null && (typeof failWith !== "string" || failWith.trim() === ""))
      throw new HttpError(422, "failWith must be a non-blank string");
    ctx.state.nextRequestScript = {
      interpretingReads: reads,
      question,
      researchThenPaper: body.researchThenPaper === true,
      chapterSelection: body.chapterSelection === true,
      rejectWith,
      failWith: failWith as string | null,
    };
    return json({ ok: true, script: ctx.state.nextRequestScript });
  });

  router.public("POST", "/__control/paper-script", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const delay = body.stepDelayMs ?? null;
    if (delay !== null && (typeof delay !== "number" || !Number.isInteger(delay) || delay < 0)) {
      throw new HttpError(422, "stepDelayMs must be an integer >= 0");
    }
    const stage = body.failAtStage ?? null;
    if (stage !== null && typeof stage !== "string") throw new HttpError(422, "failAtStage must be a stage name");
    const unwritten = body.unwrittenChapters ?? {};
    if (
      typeof unwritten !== "object" ||
      unwritten === null ||
      Array.isArray(unwritten) ||
      Object.values(unwritten).some((reason) => typeof reason !== "string")
    ) {
      throw new HttpError(422, "unwrittenChapters must map section keys to reasons");
    }
    const handoff = body.handoff ?? null;
    if (handoff !== null && handoff !== "pending" && handoff !== "failed")
      throw new HttpError(422, "handoff must be pending or failed");
    const flags = [
      "referenceProgress",
      "incompleteBibliography",
      "commandPhase",
      "organizationTail",
      "completionMessage",
    ] as const;
    for (const flag of flags) {
      if (body[flag] !== undefined && typeof body[flag] !== "boolean")
        throw new HttpError(422, `${flag} must be a boolean`);
    }
    ctx.state.nextPaperScript = {
      stepDelayMs: delay as number | null,
      failAtStage: stage as string | null,
      unwrittenChapters: unwritten as Record<string, string>,
      referenceProgress: body.referenceProgress === true,
      incompleteBibliography: body.incompleteBibliography === true,
      handoff: (handoff ?? undefined) as PaperScript["handoff"],
      commandPhase: body.commandPhase === true,
      organizationTail: body.organizationTail === true,
      completionMessage: body.completionMessage === true,
    };
    return json({ ok: true, script: ctx.state.nextPaperScript });
  });

  router.public("POST", "/__control/wallet", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const username = body.username ?? "demo";
    const account = typeof username === "string" ? ctx.state.findAccountByUsername(username) : undefined;
    if (!account) throw new HttpError(404, "no such user");
    for (const key of ["balance", "cashWalletBalance"] as const) {
      const value = body[key];
      if (value === undefined) continue;
      if (typeof value !== "number" || !Number.isFinite(value)) throw new HttpError(422, `${key} must be a number`);
    }
    if (typeof body.balance === "number") account.platformBalance = body.balance;
    if (typeof body.cashWalletBalance === "number") account.cashWalletBalance = body.cashWalletBalance;
    return json({ ok: true, balance: account.platformBalance, cashWalletBalance: account.cashWalletBalance });
  });

  registerAccountControlRoutes(router);

  router.public("POST", "/__control/revoke-token", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    if (body.token !== undefined && typeof body.token !== "string") throw new HttpError(422, "token must be a string");
    return json({ ok: true, revoked: ctx.state.revokeTokens(body.token as string | undefined) });
  });

  router.public("POST", "/__control/update-policy", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const { required, minimum_version, reason } = body;
    if (typeof required !== "boolean" || typeof (reason ?? "") !== "string") {
      throw new HttpError(422, "required must be a boolean and reason a string");
    }
    if (minimum_version !== undefined && minimum_version !== null && typeof minimum_version !== "string") {
      throw new HttpError(422, "minimum_version must be a string or null");
    }
    ctx.state.updatePolicy = {
      required,
      minimum_version: (minimum_version as string | null | undefined) ?? null,
      reason: (reason as string | undefined) ?? "",
    };
    return json({ ok: true, policy: ctx.state.updatePolicy });
  });

  router.public("GET", "/__control/state", (ctx) => {
    const s = ctx.state;
    return json({
      users: [...s.accounts.values()].map((a) => ({
        id: a.user.id,
        username: a.user.username,
        phone_number: a.user.phone_number,
        school_id: a.user.school_id,
        school_selection_confirmed: a.user.school_selection_confirmed,
        platform_balance: a.platformBalance,
        cash_wallet_balance: a.cashWalletBalance,
        wechat_bound: a.wechatBound,
        ...accountRecords(a),
      })),
      activeTokens: s.activeTokenCount(),
      conversations: [...s.conversations.values()].map((c) => ({
        id: c.id,
        user_id: c.userId,
        title: c.title,
        messages: c.messages.length,
        tasks: c.tasks.length,
      })),
      runs: [...s.runs.values()]
        .filter((r) => r instanceof RunExecution)
        .map((r) => {
          const run = (r as RunExecution).run;
          return {
            run_id: run.run_id,
            conversation_id: run.conversation_id,
            transport: run.transport,
            status: run.status,
            last_event_seq: run.last_event_seq,
            finished_at: run.finished_at,
          };
        }),
      requests: [...s.requests.values()].map((r) => ({
        request_id: r.record.request_id,
        conversation_id: r.record.conversation_id,
        status: r.record.status,
        revision: r.record.revision,
        task_id: r.record.task_id,
        retry_of_task_id: (r.record.input as { retry_of_task_id?: string } | null)?.retry_of_task_id ?? null,
        input: r.record.input,
        reads: r.reads,
      })),
      papers: [...s.papers.values()].map((p) => ({
        conversation_id: p.conversationId,
        project_id: p.projectId,
        state_version: p.project.state_version,
        latest_job: p.latestJob() && {
          job_id: p.latestJob()!.job_id,
          status: p.latestJob()!.status,
          stage: p.latestJob()!.stage,
        },
        artifacts: p.artifacts.length,
        word_exports: p.wordExports.length,
      })),
      faults: s.faults,
      held: s.heldCount,
      nextRunScript: s.nextRunScript,
      persistentRunScript: s.persistentRunScript,
      updatePolicy: s.updatePolicy,
    });
  });
}
