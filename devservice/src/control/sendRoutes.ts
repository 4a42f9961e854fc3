// Control calls that act inside a user's conversations: post a message on the user's behalf (by the
// ordinary send path) and overwrite a stored message's fields (to serve records that break their rules).
import { isoNow, opaqueId } from "../clock.js";
import { HttpError } from "../http/errors.js";
import { readJsonObject } from "../http/body.js";
import { json } from "../http/reply.js";
import type { Router } from "../http/router.js";
import { parseRunScript } from "../runs/runScript.js";
import { createConversation, SOURCES } from "../conversations/routes.js";
import { postMessage } from "../conversations/send.js";
import type { Json } from "../state/types.js";

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function registerSendControlRoutes(router: Router): void {
  router.public("POST", "/__control/send", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const username = body.username ?? "demo";
    const account = typeof username === "string" ? ctx.state.findAccountByUsername(username) : undefined;
    if (!account) throw new HttpError(404, "no such user");
    if (typeof body.content !== "string") throw new HttpError(422, "content must be a string");
    const script = body.script ?? {};
    if (!isObject(script)) throw new HttpError(422, "script must be an object");
    // The control call can't relay an event stream, so its run goes on in the background.
    if (script.mode !== undefined && script.mode !== "background") throw new HttpError(422, 'script.mode must be "background"');
    const runScript = parseRunScript({ ...script, mode: "background" });

    const attachments = body.attachments ?? [];
    if (!Array.isArray(attachments) || !attachments.every(isObject)) throw new HttpError(422, "attachments must be a list of objects");
    const uploads = attachments.map((item, i) => {
      const name = item.filename;
      const text = item.text ?? "";
      const mimeType = item.mimeType ?? "text/plain";
      if (typeof name !== "string" || name.trim() === "" || typeof text !== "string" || typeof mimeType !== "string") {
        throw new HttpError(422, `attachments[${i}] needs filename, and text and mimeType as strings`);
      }
      const storedPath = `uploads/${account.user.id}/${opaqueId("f", 8)}/${name}`;
      ctx.state.uploads.set(storedPath, {
        storedPath,
        ownerId: account.user.id,
        originalFilename: name,
        mimeType,
        bytes: new TextEncoder().encode(text || " "),
        createdAt: isoNow(),
      });
      return { stored_path: storedPath };
    });

    let conversation;
    if (body.conversationId !== undefined && body.conversationId !== null) {
      conversation = ctx.state.conversations.get(body.conversationId as number);
      if (!conversation || conversation.userId !== account.user.id) throw new HttpError(404, "no such conversation of that user");
    } else {
      const source = body.source ?? "academic";
      if (typeof source !== "string" || !SOURCES.has(source)) throw new HttpError(422, "source must be clinical or academic");
      conversation = createConversation(ctx.state, account, { title: null, source, schoolName: account.user.school_name });
    }

    const saved = { next: ctx.state.nextRunScript };
    ctx.state.nextRunScript = runScript;
    try {
      const reply = await postMessage(ctx, account, conversation, { content: body.content, attachments: uploads, skill_codes: body.skillCodes ?? [] });
      const accepted = reply.kind === "json" ? (reply.body as { run: Json }) : null;
      return json({ conversationId: conversation.id, runId: accepted?.run.run_id ?? null });
    } finally {
      if (ctx.state.nextRunScript === runScript) ctx.state.nextRunScript = saved.next;
    }
  });

  router.public("POST", "/__control/patch-message", async (ctx) => {
    const body = await readJsonObject(ctx.req);
    const conversation = ctx.state.conversations.get(body.conversationId as number);
    if (!conversation) throw new HttpError(404, "no such conversation");
    const message = conversation.messages.find((m) => m.id === body.messageId);
    if (!message) throw new HttpError(404, "no such message");
    if (!isObject(body.set)) throw new HttpError(422, "set must be an object");
    Object.assign(message, structuredClone(body.set));
    // The task of an assistant message can be bent too, to break a retry chain.
    if (body.taskSet !== undefined) {
      if (!isObject(body.taskSet)) throw new HttpError(422, "taskSet must be an object");
      const task = conversation.tasks.find((t) => t.assistant_message_id === message.id);
      if (!task) throw new HttpError(404, "the message has no task");
      Object.assign(task, structuredClone(body.taskSet));
    }
    return json({ ok: true, message });
  });
}
