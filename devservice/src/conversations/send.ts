import { isoNow, opaqueId } from "../clock.js";
import { HttpError, invalidField } from "../http/errors.js";
import { objectList, optionalText, text, textList } from "../http/fields.js";
import { readJsonObject } from "../http/body.js";
import { json, taken, type Reply } from "../http/reply.js";
import type { Ctx } from "../http/router.js";
import { RunExecution } from "../runs/engine.js";
import { newAssistantMessage, newRun, newTask, newUserMessage } from "../runs/records.js";
import { defaultRunScript } from "../runs/runScript.js";
import { chooseKind, planRun } from "../runs/script.js";
import { relayRunAsStream } from "../runs/stream.js";
import { SKILLS } from "../state/seed.js";
import type { Account, Conversation, Json } from "../state/types.js";
import { attachmentView } from "./fileViews.js";
import { activeRunOf } from "./views.js";
import { isPreviewable } from "./files.js";

export const DEFAULT_TITLE = "新对话";

function resolveSkills(codes: string[]): Json[] {
  const seen = new Set<string>();
  return codes.map((code) => {
    if (seen.has(code)) throw invalidField(["skill_codes"], `技能重复：${code}`);
    seen.add(code);
    const skill = SKILLS.find((s) => s.code === code);
    if (!skill) throw invalidField(["skill_codes"], `未知技能：${code}`);
    return { code: skill.code, name: skill.name, version: skill.version };
  });
}

function titleFrom(content: string, fallback: string): string {
  const flat = content.replace(/\s+/g, " ").trim();
  if (flat === "") return fallback;
  const chars = Array.from(flat);
  return chars.length > 24 ? `${chars.slice(0, 24).join("")}…` : flat;
}

/** Posts a message as the user; `given` is the body when a control call posts on the user's behalf. */
export async function postMessage(
  ctx: Ctx,
  account: Account,
  conversation: Conversation,
  given?: Record<string, unknown>,
): Promise<Reply> {
  const state = ctx.state;
  const body = given ?? (await readJsonObject(ctx.req));
  const content = text(body, "content", { allowBlank: true });
  const uploads = objectList(body, "attachments");
  const skills = resolveSkills(textList(body, "skill_codes", { optional: true }));
  const requestId = optionalText(body, "request_id");
  const paperContext = body.paper_context;
  if (
    paperContext !== undefined &&
    paperContext !== null &&
    (typeof paperContext !== "object" || Array.isArray(paperContext))
  ) {
    throw invalidField(["paper_context"], "paper_context 必须是对象");
  }
  if (content.trim() === "" && uploads.length === 0) throw invalidField(["content"], "消息内容和附件不能同时为空");
  if (activeRunOf(conversation)) throw new HttpError(409, "当前会话已有任务正在运行");
  if (account.platformBalance <= 0) throw new HttpError(402, "积分不足，请购买积分");

  const files = uploads.map((u, i) => {
    const path = typeof u.stored_path === "string" ? u.stored_path : "";
    const upload = state.uploads.get(path);
    if (!upload || upload.ownerId !== account.user.id) {
      throw invalidField(["attachments", String(i), "stored_path"], "附件不存在或已过期，请重新上传");
    }
    return upload;
  });

  let request: Json | null = null;
  if (requestId !== null) {
    const held = state.requests.get(requestId);
    if (!held || held.userId !== account.user.id || held.record.conversation_id !== conversation.id) {
      throw new HttpError(404, "请求不存在");
    }
    if (held.record.status !== "ready") throw new HttpError(409, "请求状态已变化，请重新同步。");
    request = held.record;
  }

  const script = state.nextRunScript ?? state.persistentRunScript ?? defaultRunScript();
  state.nextRunScript = null;
  const now = isoNow();
  const attachments = files.map((upload) => {
    const file = state.keepFile("attachment", {
      ownerId: account.user.id,
      filename: upload.originalFilename,
      mimeType: upload.mimeType,
      bytes: upload.bytes,
      previewable: isPreviewable(upload.mimeType),
      createdAt: now,
    });
    return attachmentView(file, {
      storedFilename: upload.storedPath.split("/").pop()!,
      relativePath: upload.storedPath,
    });
  });

  const requestInput = (request?.input ?? {}) as Json;
  const decision = request?.decision as Json | null | undefined;
  const kind =
    script.kind ??
    (requestInput.task_intent === "image_generation" ? "image_generation" : null) ??
    (decision?.action === "chat" ? "assistant" : null) ??
    (decision?.action === "research" || decision?.action === "research_then_paper" ? "research" : null) ??
    chooseKind(
      content,
      skills.map((s) => s.code as string),
    );
  const userMessage = newUserMessage({
    id: state.nextId("message"),
    conversationId: conversation.id,
    content,
    attachments,
    selectedSkills: skills,
    selectedTemplate: (request?.selected_template as Json | undefined) ?? null,
    now,
  });
  const assistantMessage = newAssistantMessage({ id: state.nextId("message"), conversationId: conversation.id, now });
  const runId = script.runId ?? opaqueId("run");
  const taskId = opaqueId("task");
  const transport = script.mode;
  const task = newTask({
    id: state.nextId("task"),
    taskId,
    runId,
    userId: account.user.id,
    conversationId: conversation.id,
    userMessageId: userMessage.id as number,
    assistantMessageId: assistantMessage.id as number,
    kind,
    retryOfTaskId: typeof requestInput.retry_of_task_id === "string" ? requestInput.retry_of_task_id : null,
    queuedAhead: 0,
    now,
  });
  const run = newRun({
    runId,
    taskId,
    conversationId: conversation.id,
    userMessageId: userMessage.id as number,
    assistantMessageId: assistantMessage.id as number,
    transport,
    now,
  });
  conversation.messages.push(userMessage, assistantMessage);
  conversation.tasks.push(task);
  conversation.runs.push(run);
  conversation.updated_at = now;
  if (conversation.title === DEFAULT_TITLE) conversation.title = titleFrom(content, DEFAULT_TITLE);
  if (request) {
    request.status = "dispatched";
    request.task_id = taskId;
    request.revision = (request.revision as number) + 1;
    request.updated_at = now;
  }

  const planInput = {
    kind,
    outcome: script.outcome,
    transport,
    userMessageId: userMessage.id as number,
    assistantMessageId: assistantMessage.id as number,
    content,
    attachmentNames: files.map((f) => f.originalFilename),
    skillNames: skills.map((s) => s.name as string),
    deltaCount: script.deltaCount,
    answer: script.answer,
    terminalReason: script.terminalReason,
    errorMessage: script.errorMessage,
  };
  const delay = script.eventDelayMs ?? ctx.options.eventDelayMs;
  const execution = new RunExecution(
    state,
    account,
    conversation,
    run,
    task,
    userMessage,
    assistantMessage,
    planRun(planInput),
    planInput,
    script,
    delay,
    requestId,
  );
  state.runs.set(runId, execution);

  if (transport === "stream") {
    relayRunAsStream(ctx.res, execution);
    execution.start(0);
    return taken();
  }
  execution.start(delay);
  return json(
    structuredClone({
      conversation_id: conversation.id,
      run,
      task,
      user_message: userMessage,
      assistant_message: assistantMessage,
    }),
    202,
  );
}
