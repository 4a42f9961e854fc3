import { isoNow } from "../clock.js";
import { HttpError, invalidField } from "../http/errors.js";
import { has, optionalText } from "../http/fields.js";
import { readJsonObject } from "../http/body.js";
import { json, noContent } from "../http/reply.js";
import { intParam, type Router } from "../http/router.js";
import type { ServiceState } from "../state/store.js";
import type { Account, Conversation } from "../state/types.js";
import { RunExecution } from "../runs/engine.js";
import { DEFAULT_TITLE, postMessage } from "./send.js";
import { detail, ownConversation, summary } from "./views.js";

export const SOURCES = new Set(["clinical", "academic"]);

export function createConversation(
  state: ServiceState,
  account: Account,
  input: { title: string | null; source: string; schoolName: string | null },
): Conversation {
  const now = isoNow();
  const conversation: Conversation = {
    id: state.nextId("conversation"),
    userId: account.user.id,
    title: input.title?.trim() || DEFAULT_TITLE,
    source: input.source,
    school_name: input.schoolName,
    created_at: now,
    updated_at: now,
    messages: [],
    tasks: [],
    runs: [],
  };
  state.conversations.set(conversation.id, conversation);
  return conversation;
}

export function registerConversationRoutes(router: Router): void {
  router.user("GET", "/api/conversations", (ctx, account) => {
    const list = [...ctx.state.conversations.values()]
      .filter((c) => c.userId === account.user.id)
      // One timestamp format: the texts order as the times do (a locale comparison is slow over long lists).
      .sort((a, b) => (a.updated_at < b.updated_at ? 1 : a.updated_at > b.updated_at ? -1 : b.id - a.id))
      .map(summary);
    return json(list);
  });

  router.user("POST", "/api/conversations", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    const title = optionalText(body, "title");
    const source = optionalText(body, "source") ?? "academic";
    if (!SOURCES.has(source)) throw invalidField(["source"], "source 只能是 clinical 或 academic");
    const schoolName = optionalText(body, "school_name") ?? account.user.school_name;
    return json(summary(createConversation(ctx.state, account, { title, source, schoolName })), 201);
  });

  router.user("GET", "/api/conversations/:c", (ctx, account) =>
    json(detail(ownConversation(ctx.state, account, intParam(ctx, "c")))),
  );

  router.user("PATCH", "/api/conversations/:c", async (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const body = await readJsonObject(ctx.req);
    if (!has(body, "title")) throw invalidField(["title"], "缺少 title", "missing");
    const title = optionalText(body, "title")?.trim() ?? "";
    if (title === "") throw invalidField(["title"], "会话标题不能为空");
    if (Array.from(title).length > 200) throw invalidField(["title"], "会话标题不能超过 200 个字符");
    conversation.title = title;
    conversation.updated_at = isoNow();
    return json(summary(conversation));
  });

  router.user("DELETE", "/api/conversations/:c", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    for (const run of [...ctx.state.runs.values()]) {
      if (run.conversationId !== conversation.id) continue;
      run.dispose();
      ctx.state.runs.delete(run.runId);
    }
    ctx.state.papers.get(conversation.id)?.dispose();
    ctx.state.papers.delete(conversation.id);
    ctx.state.conversations.delete(conversation.id);
    return noContent();
  });

  router.user("POST", "/api/conversations/:c/tasks/:t/delivery", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const task = conversation.tasks.find((t) => t.task_id === ctx.params.t);
    if (!task) throw new HttpError(404, "任务不存在");
    const run = ctx.state.runs.get(task.run_id as string);
    if (run instanceof RunExecution) run.release();
    return noContent();
  });

  router.user("POST", "/api/conversations/:c/messages", (ctx, account) =>
    postMessage(ctx, account, ownConversation(ctx.state, account, intParam(ctx, "c"))),
  );
}
