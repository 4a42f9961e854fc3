import { HttpError } from "../http/errors.js";
import { json } from "../http/reply.js";
import { intParam, type Router } from "../http/router.js";
import { ownConversation } from "../conversations/views.js";
import { PAPER_TEMPLATES } from "../state/seed.js";

export function emptyWorkspace() {
  return {
    project: null,
    latest_auto_draft_job: null,
    latest_artifact: null,
    word_exports: [],
    active_paper_command_phase: null,
    chapter_contents: [],
    chapter_handoff_pending: false,
    chapter_handoff_error: null,
    organization_job_active: false,
    continuation: null,
    current_document: null,
  };
}

export function registerPaperRoutes(router: Router): void {
  router.user("GET", "/api/papers/options", () => json({ templates: PAPER_TEMPLATES }));

  router.user("GET", "/api/papers/conversations/:c/workspace", (ctx, account) => {
    ownConversation(ctx.state, account, intParam(ctx, "c"));
    return json(emptyWorkspace());
  });

  router.user("GET", "/api/papers/conversations/:c/research-inputs", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    const inputs = conversation.tasks
      .filter((t) => t.task_kind === "research" && t.status === "succeeded")
      .map((t) => {
        const question = conversation.messages.find((m) => m.id === t.user_message_id);
        return {
          task_id: t.task_id,
          title: typeof question?.content === "string" ? question.content.slice(0, 64) : "研究结果",
          finished_at: t.finished_at,
        };
      });
    return json(inputs);
  });

  const missing = () => {
    throw new HttpError(404, "论文项目不存在");
  };
  for (const [method, path] of [
    ["POST", "/api/papers"],
    ["POST", "/api/papers/:p/chapter-writing"],
    ["POST", "/api/papers/:p/assemble"],
    ["POST", "/api/papers/:p/continue-generation"],
    ["POST", "/api/papers/:p/auto-draft-jobs/:j/cancel"],
    ["POST", "/api/papers/:p/jobs/:j/delivery"],
    ["GET", "/api/papers/:p/artifacts"],
    ["GET", "/api/papers/:p/artifacts/:a/word-export-readiness"],
    ["POST", "/api/papers/:p/artifacts/:a/word-download"],
    ["POST", "/api/papers/:p/outline/confirm"],
    ["POST", "/api/papers/:p/references/process"],
    ["GET", "/api/papers/:p/word-exports/:e/download"],
    ["GET", "/api/papers/:p/document-versions/:d/blob"],
  ] as const) {
    router.user(method, path, missing);
  }
}
