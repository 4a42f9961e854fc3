import { isoNow } from "../clock.js";
import { activeRunOf, ownConversation } from "../conversations/views.js";
import { HttpError } from "../http/errors.js";
import { readJsonObject } from "../http/body.js";
import { json, noContent } from "../http/reply.js";
import { intParam, type Ctx, type Router } from "../http/router.js";
import { chooseKind } from "../runs/script.js";
import { PAPER_TEMPLATES, SKILLS } from "../state/seed.js";
import type { Account, ClarificationRequest, Conversation, Json } from "../state/types.js";
import { createPaper } from "../papers/create.js";

const OPEN = new Set(["interpreting", "waiting", "ready", "paper_confirmation"]);
const INPUT_KEYS = [
  "content",
  "attachments",
  "skill_codes",
  "retry_of_task_id",
  "task_intent",
  "template_id",
  "reference_material",
  "section_keys",
  "chapter_action",
  "paper_context",
];

/** A refusal the page can tell apart from an unknown outcome: the request was not taken. */
function rejected(status: number, requestId: string, message: string): HttpError {
  return new HttpError(status, { message, request_acceptance: "rejected", request_id: requestId });
}

function requestsOf(ctx: Ctx, account: Account, conversation: Conversation): Json[] {
  return [...ctx.state.requests.values()]
    .filter((r) => r.userId === account.user.id && r.record.conversation_id === conversation.id)
    .map((r) => r.record);
}

/** Each read of an interpreting request brings it one step closer to waiting or ready. */
function advance(ctx: Ctx, record: Json): void {
  const pending = ctx.state.interpreting.get(record.request_id as string);
  if (!pending || record.status !== "interpreting") return;
  if (pending.readsLeft > 0) {
    pending.readsLeft--;
    return;
  }
  ctx.state.interpreting.delete(record.request_id as string);
  const decision = pending.decision;
  if (pending.question) {
    if (pending.failWith !== null) ctx.state.failOnAnswer.set(record.request_id as string, pending.failWith);
    bump(record, {
      status: "waiting",
      decision: { ...decision, question: pending.question.text, options: pending.question.options },
    });
  } else if (pending.failWith !== null) {
    bump(record, { status: "failed", error: { message: pending.failWith } });
  } else {
    bump(record, { status: "ready", decision });
  }
}

/** Creates the request's paper from the conversation's finished research, else from its text. */
function createPaperFor(
  ctx: Ctx,
  account: Account,
  record: Json,
  choice: { templateId: unknown; topic: unknown; sectionIds: unknown },
): void {
  const conversation = ownConversation(ctx.state, account, record.conversation_id as number);
  const input = record.input as Json;
  const researched = conversation.tasks
    .filter((t) => t.task_kind === "research" && t.status === "succeeded")
    .map((t) => t.task_id);
  createPaper(ctx.state, ctx.options, conversation, {
    templateId: choice.templateId,
    topic: choice.topic,
    sourceTaskIds: researched,
    referenceMaterial: input.reference_material || (researched.length === 0 ? input.content : ""),
    sectionIds: choice.sectionIds,
    requestId: record.request_id as string,
  });
}

function heldRequest(ctx: Ctx, account: Account): ClarificationRequest {
  const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
  const held = ctx.state.requests.get(ctx.params.r ?? "");
  if (!held || held.userId !== account.user.id || held.record.conversation_id !== conversation.id) {
    throw new HttpError(404, "请求不存在");
  }
  return held;
}

function ownRequest(ctx: Ctx, account: Account): Json {
  return heldRequest(ctx, account).record;
}

async function mutation(ctx: Ctx, record: Json): Promise<Json> {
  const body = await readJsonObject(ctx.req);
  if (body.revision !== record.revision) throw new HttpError(409, "请求已更新，请重新同步。");
  return body;
}

function bump(record: Json, changes: Json): Json {
  Object.assign(record, changes, { revision: (record.revision as number) + 1, updated_at: isoNow() });
  return structuredClone(record);
}

/** The template the request chose: none when it chose none, "unrecorded" when its name is not known. */
function selectedTemplate(input: Json): Json | null {
  const id = input.template_id;
  if (id === undefined || id === null) return null;
  const template = PAPER_TEMPLATES.find((t) => t.template_id === id);
  return template
    ? { status: "recorded", template_id: template.template_id, name: template.name, source: "request" }
    : { status: "unrecorded" };
}

export function registerRequestRoutes(router: Router): void {
  router.user("POST", "/api/conversations/:c/requests", async (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const body = await readJsonObject(ctx.req);
    const key = body.request_key;
    if (typeof key !== "string" || key.trim() === "" || key.length > 128) {
      throw new HttpError(422, [
        { loc: ["body", "request_key"], msg: "request_key 必须是非空字符串", type: "string_type" },
      ]);
    }
    const existing = ctx.state.requests.get(key);
    if (existing) {
      // A repeated prepare with the same key answers the request it already made.
      if (existing.userId !== account.user.id || existing.record.conversation_id !== conversation.id) {
        throw rejected(409, key, "请求编号已被使用");
      }
      return json(structuredClone(existing.record));
    }
    const content = typeof body.content === "string" ? body.content : "";
    const attachments = Array.isArray(body.attachments) ? body.attachments : [];
    const codes = Array.isArray(body.skill_codes)
      ? body.skill_codes.filter((c): c is string => typeof c === "string")
      : [];
    if (content.trim() === "" && attachments.length === 0) throw rejected(422, key, "消息内容和附件不能同时为空");
    if (activeRunOf(conversation)) throw rejected(409, key, "当前会话已有任务正在运行");
    const unknown = codes.find((c) => !SKILLS.some((s) => s.code === c));
    if (unknown) throw rejected(422, key, `未知技能：${unknown}`);
    const retryOf = body.retry_of_task_id;
    if (retryOf !== undefined) {
      const task = conversation.tasks.find((t) => t.task_id === retryOf);
      if (!task || (task.status !== "failed" && task.status !== "cancelled")) {
        throw rejected(409, key, "只能重新生成已失败或已停止的回复");
      }
    }
    const input: Json = {};
    for (const k of INPUT_KEYS) if (body[k] !== undefined) input[k] = body[k];
    const kind = chooseKind(content, codes);
    const paper = ctx.state.papers.get(conversation.id);
    const script = ctx.state.nextRequestScript;
    ctx.state.nextRequestScript = null;
    if (script?.rejectWith) throw rejected(script.rejectWith.status, key, script.rejectWith.message);
    const action =
      script?.researchThenPaper && !paper
        ? "research_then_paper"
        : input.template_id !== undefined && !paper
          ? "paper_create"
          : paper && input.paper_context !== undefined && paper.continuation
            ? "paper_continue"
            : kind === "research"
              ? "research"
              : "chat";
    const summaries: Record<string, string> = {
      research_then_paper: "将先完成研究，再询问是否据此撰写论文。",
      paper_create: "将按所选模板创建论文并开始撰写。",
      paper_continue: "将从中断处继续撰写论文。",
      research: "将按研究任务执行：读取资料、运行分析并整理结论。",
      chat: "将直接回答这个问题。",
    };
    const flat = content.replace(/\s+/g, " ").trim();
    const now = isoNow();
    const record: Json = {
      request_id: key,
      conversation_id: conversation.id,
      revision: 1,
      status: "ready",
      input,
      decision: {
        action,
        summary: summaries[action],
        question: null,
        options: [],
        suggested_title:
          action === "paper_create" || action === "research_then_paper"
            ? Array.from(flat).slice(0, 40).join("") || "论文"
            : null,
      },
      chapter_selection: null,
      selected_skills: codes.map((code) => {
        const s = SKILLS.find((k) => k.code === code)!;
        return { code: s.code, name: s.name, version: s.version };
      }),
      selected_template: selectedTemplate(input),
      task_id: null,
      error: null,
      created_at: now,
      updated_at: now,
    };
    if (script?.chapterSelection) ctx.state.chapterSelecting.add(key);
    if (script && (script.interpretingReads > 0 || script.question)) {
      // Nothing is decided while the service is still reading the question.
      ctx.state.interpreting.set(key, {
        readsLeft: script.interpretingReads,
        question: script.question,
        failWith: script.failWith,
        decision: record.decision as Json,
      });
      Object.assign(record, { status: "interpreting", decision: null });
    } else if (script?.failWith) {
      Object.assign(record, { status: "failed", error: { message: script.failWith } });
    }
    ctx.state.requests.set(key, { userId: account.user.id, record, reads: 0 });
    return json(structuredClone(record), 201);
  });

  router.user("GET", "/api/conversations/:c/requests", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const list = requestsOf(ctx, account, conversation);
    const latest = list[list.length - 1];
    if (latest) {
      ctx.state.requests.get(latest.request_id as string)!.reads++;
      advance(ctx, latest);
    }
    return json(latest ? structuredClone(latest) : null);
  });

  router.user("GET", "/api/conversations/:c/requests/for-task/:t", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const found = requestsOf(ctx, account, conversation).find((r) => r.task_id === ctx.params.t);
    if (!found) throw new HttpError(404, "没有找到该任务的请求");
    return json(structuredClone(found));
  });

  router.user("GET", "/api/conversations/:c/requests/:r", (ctx, account) => {
    const held = heldRequest(ctx, account);
    held.reads++;
    const record = held.record;
    advance(ctx, record);
    return json(structuredClone(record));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/answer", async (ctx, account) => {
    const record = ownRequest(ctx, account);
    const body = await mutation(ctx, record);
    if (record.status !== "waiting") throw new HttpError(409, "该请求当前不需要回答");
    const answer = typeof body.answer === "string" ? body.answer.trim() : "";
    if (answer === "") throw new HttpError(422, "回答不能为空");
    const decision = { ...(record.decision as Json), question: null, options: [] };
    const failure = ctx.state.failOnAnswer.get(record.request_id as string);
    if (failure !== undefined) {
      ctx.state.failOnAnswer.delete(record.request_id as string);
      return json(bump(record, { status: "failed", decision, error: { message: failure } }));
    }
    return json(bump(record, { status: "ready", decision }));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/chapters", async (ctx, account) => {
    const record = ownRequest(ctx, account);
    const body = await mutation(ctx, record);
    const selection = record.chapter_selection as Json | null;
    if (record.status !== "waiting" || !selection) throw new HttpError(409, "该请求当前不需要选择章节");
    const keys = body.section_keys;
    const known = new Set((selection.sections as Json[]).map((s) => s.section_key));
    if (!Array.isArray(keys) || keys.length === 0 || keys.some((k) => !known.has(k))) {
      throw new HttpError(422, "请选择有效章节");
    }
    const chapter_selection = {
      ...selection,
      selected_section_keys: keys,
      revision: (selection.revision as number) + 1,
    };
    const decision = record.decision as Json;
    if (["paper_create", "research_then_paper"].includes(decision.action as string)) {
      createPaperFor(ctx, account, record, {
        templateId: (record.input as Json).template_id,
        topic: decision.suggested_title,
        sectionIds: keys,
      });
      return json(bump(record, { status: "completed", chapter_selection }));
    }
    return json(bump(record, { status: "ready", chapter_selection }));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/create-paper", async (ctx, account) => {
    const record = ownRequest(ctx, account);
    const body = await mutation(ctx, record);
    const decision = record.decision as Json | null;
    if (
      !OPEN.has(record.status as string) ||
      !decision ||
      !["paper_create", "research_then_paper"].includes(decision.action as string)
    ) {
      throw new HttpError(409, "该请求不能创建论文");
    }
    const input = record.input as Json;
    const templateId = body.template_id ?? input.template_id;
    const topic = body.topic ?? decision.suggested_title;
    const template = PAPER_TEMPLATES.find((t) => t.template_id === templateId);
    if (!template) throw new HttpError(422, "请选择有效的论文模板");
    if (ctx.state.chapterSelecting.has(record.request_id as string) && body.section_keys === undefined) {
      // Ask which chapters to write first; the answer to it creates the paper.
      ctx.state.chapterSelecting.delete(record.request_id as string);
      const chapter_selection = {
        sections: template.sections.map((s) => ({ section_key: s.id, title: s.title })),
        selected_section_keys: null,
        mode: "write",
        revision: 1,
      };
      const paperDecision = { ...decision, suggested_title: topic, template_id: template.template_id };
      return json(
        bump(record, {
          status: "waiting",
          chapter_selection,
          decision: paperDecision,
          input: { ...input, template_id: template.template_id },
        }),
      );
    }
    createPaperFor(ctx, account, record, { templateId, topic, sectionIds: body.section_keys ?? input.section_keys });
    return json(bump(record, { status: "completed" }));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/continue-paper", async (ctx, account) => {
    const record = ownRequest(ctx, account);
    await mutation(ctx, record);
    const decision = record.decision as Json | null;
    const space = ctx.state.papers.get(record.conversation_id as number);
    if (!OPEN.has(record.status as string) || decision?.action !== "paper_continue" || !space?.continuation) {
      throw new HttpError(409, "当前论文没有可继续的任务");
    }
    space.continueFailedJob();
    return json(bump(record, { status: "completed" }));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/cancel", async (ctx, account) => {
    const record = ownRequest(ctx, account);
    await mutation(ctx, record);
    if (!OPEN.has(record.status as string)) throw new HttpError(409, "该请求已无法取消");
    return json(bump(record, { status: "cancelled" }));
  });

  router.user("POST", "/api/conversations/:c/requests/:r/resume-chapter-handoff", (ctx, account) => {
    const record = ownRequest(ctx, account);
    ctx.state.papers.get(record.conversation_id as number)?.resumeHandoff(record.request_id as string);
    return noContent();
  });
}
