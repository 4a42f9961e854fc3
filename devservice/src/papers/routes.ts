import { HttpError, invalidField } from "../http/errors.js";
import { readJsonObject } from "../http/body.js";
import { bytes, json, noContent, type Reply } from "../http/reply.js";
import { intParam, type Ctx, type Router } from "../http/router.js";
import { ownConversation } from "../conversations/views.js";
import { PAPER_TEMPLATES } from "../state/seed.js";
import type { Account, Json } from "../state/types.js";
import { createPaper } from "./create.js";
import { emptyWorkspace, WORD_TYPE, type PaperSpace } from "./space.js";

function ownPaper(ctx: Ctx, account: Account): PaperSpace {
  for (const space of ctx.state.papers.values()) {
    if (space.projectId === ctx.params.p && space.userId === account.user.id) return space;
  }
  throw new HttpError(404, "论文项目不存在");
}

function idempotencyKey(body: Json): string {
  const key = body.idempotency_key;
  if (typeof key !== "string" || key.trim() === "" || key.length > 128)
    throw invalidField(["idempotency_key"], "idempotency_key 必须是非空字符串");
  return key;
}

/** A repeated key answers what the first call answered, without doing the work again. */
async function once(space: PaperSpace, scope: string, key: string, work: () => Json | Promise<Json>): Promise<Json> {
  const id = `${scope}:${key}`;
  const done = space.idempotent.get(id);
  if (done) return structuredClone(done);
  const result = await work();
  space.idempotent.set(id, result);
  return structuredClone(result);
}

/**
 * A paper command under an idempotency key: checked against the project's version, done once, and
 * answered the same for a repeated key.
 */
async function paperCommand(
  ctx: Ctx,
  account: Account,
  scope: string,
  work: (space: PaperSpace, body: Json) => Json | Promise<Json>,
): Promise<Reply> {
  const space = ownPaper(ctx, account);
  const body = await readJsonObject(ctx.req);
  const key = idempotencyKey(body);
  return json(
    await once(space, scope, key, () => {
      space.checkProjectVersion(body.expected_project_version);
      return work(space, body);
    }),
  );
}

function artifactOf(space: PaperSpace, id: string | undefined): Json {
  const artifact = space.artifacts.find((a) => a.artifact_id === id);
  if (!artifact) throw new HttpError(404, "论文内容版本不存在");
  return artifact;
}

function sectionKeys(space: PaperSpace, value: unknown): string[] {
  const known = new Set(space.sections.map((s) => s.section_key));
  if (
    !Array.isArray(value) ||
    value.length === 0 ||
    value.some((k) => typeof k !== "string" || !known.has(k)) ||
    new Set(value).size !== value.length
  ) {
    throw invalidField(["section_keys"], "请选择要撰写的章节。");
  }
  return value as string[];
}

export function registerPaperRoutes(router: Router): void {
  router.user("GET", "/api/papers/options", () => json({ templates: PAPER_TEMPLATES }));

  router.user("GET", "/api/papers/conversations/:c/workspace", (ctx, account) => {
    const conversation = ownConversation(ctx.state, account, intParam(ctx, "c"));
    return json(ctx.state.papers.get(conversation.id)?.workspace() ?? emptyWorkspace());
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

  router.user("POST", "/api/papers", async (ctx, account) => {
    const body = await readJsonObject(ctx.req);
    if (typeof body.conversation_id !== "number") throw invalidField(["conversation_id"], "conversation_id 必须是整数");
    const conversation = ownConversation(ctx.state, account, body.conversation_id);
    const space = createPaper(ctx.state, ctx.options, conversation, {
      templateId: body.template_id,
      topic: body.topic,
      sourceTaskIds: body.source_task_ids,
      referenceMaterial: body.reference_material,
      sectionIds: body.selected_section_ids,
    });
    return json(structuredClone(space.project), 201);
  });

  router.user("POST", "/api/papers/:p/chapter-writing", (ctx, account) =>
    paperCommand(ctx, account, "chapters", (space, body) => {
      const keys = sectionKeys(space, body.section_keys);
      const script = ctx.state.nextPaperScript;
      ctx.state.nextPaperScript = null;
      return space.startJob("draft_sections", keys, script);
    }),
  );

  router.user("POST", "/api/papers/:p/assemble", (ctx, account) =>
    paperCommand(ctx, account, "assemble", (space, body) => {
      if (body.expected_template_snapshot_hash !== space.project.template_snapshot_hash) {
        throw new HttpError(409, "论文模板已更新，请刷新后重试。");
      }
      if (space.isWorking()) throw new HttpError(409, "当前任务仍在运行，请稍后再生成论文。");
      return space.assemble();
    }),
  );

  router.user("POST", "/api/papers/:p/continue-generation", (ctx, account) =>
    paperCommand(ctx, account, "continue", (space, body) => {
      const c = space.continuation;
      if (!c || c.failed_job_id !== body.failed_job_id || c.expected_job_version !== body.expected_job_version) {
        throw new HttpError(409, "当前论文不能继续生成，请先同步论文进度。");
      }
      return space.continueFailedJob();
    }),
  );

  router.user("POST", "/api/papers/:p/auto-draft-jobs/:j/cancel", async (ctx, account) => {
    const space = ownPaper(ctx, account);
    const body = await readJsonObject(ctx.req);
    return json(space.cancel(ctx.params.j ?? "", body.expected_job_version));
  });

  router.user("POST", "/api/papers/:p/jobs/:j/delivery", (ctx, account) => {
    ownPaper(ctx, account).resumeDelivery(ctx.params.j ?? "");
    return noContent();
  });

  router.user("GET", "/api/papers/:p/artifacts", (ctx, account) =>
    json(structuredClone([...ownPaper(ctx, account).artifacts].reverse())),
  );

  router.user("GET", "/api/papers/:p/artifacts/:a/word-export-readiness", (ctx, account) => {
    const artifact = artifactOf(ownPaper(ctx, account), ctx.params.a);
    const unwritten = (artifact.artifact as Json).unwritten_sections as Json[];
    return json({
      draft_allowed: true,
      formal_allowed: unwritten.length === 0,
      blocked_reasons: [],
    });
  });

  router.user("POST", "/api/papers/:p/artifacts/:a/word-download", async (ctx, account) => {
    const space = ownPaper(ctx, account);
    const artifact = artifactOf(space, ctx.params.a);
    const body = await readJsonObject(ctx.req);
    const key = idempotencyKey(body);
    const mode = body.export_mode;
    if (mode !== "formal" && mode !== "draft")
      throw invalidField(["export_mode"], "export_mode 只能是 formal 或 draft");
    const record = await once(space, "word", key, () => {
      if (body.artifact_id !== artifact.artifact_id) throw invalidField(["artifact_id"], "artifact_id 与路径不一致");
      space.checkProjectVersion(body.expected_project_version);
      if (
        body.expected_artifact_version !== artifact.version_number ||
        body.expected_artifact_sha256 !== artifact.artifact_sha256 ||
        body.expected_template_snapshot_hash !== space.project.template_snapshot_hash
      ) {
        throw new HttpError(409, "论文内容已更新，请刷新后重新导出。");
      }
      const unwritten = (artifact.artifact as Json).unwritten_sections as Json[];
      if (mode === "formal" && unwritten.length > 0) throw new HttpError(409, "仍有章节未撰写，只能导出草稿。");
      return space.exportWord(artifact, mode);
    });
    const file = space.files.get(record.export_id as string)!;
    const name = `${String(space.project.topic).slice(0, 60)}_v${artifact.version_number as number}.docx`;
    return bytes(file, WORD_TYPE, {
      "Content-Disposition": `attachment; filename="paper.docx"; filename*=UTF-8''${encodeURIComponent(name)}`,
    });
  });

  router.user("POST", "/api/papers/:p/outline/confirm", async (ctx, account) => {
    const space = ownPaper(ctx, account);
    const body = await readJsonObject(ctx.req);
    space.checkProjectVersion(body.expected_project_version);
    const sections = body.sections;
    if (
      !Array.isArray(sections) ||
      sections.length === 0 ||
      sections.some(
        (s) => !s || typeof s.section_key !== "string" || typeof s.title !== "string" || s.title.trim() === "",
      )
    ) {
      throw invalidField(["sections"], "提纲章节无效");
    }
    space.project.sections = (sections as Json[]).map((s, i) => ({
      section_key: s.section_key,
      title: String(s.title).trim(),
      order_index: i + 1,
      constraints: { section_role: "research", requires_user_material: false },
    }));
    space.project.current_phase = "drafting";
    space.project.state_version = (space.project.state_version as number) + 1;
    return json(structuredClone(space.project));
  });

  router.user("POST", "/api/papers/:p/references/process", (ctx, account) =>
    paperCommand(ctx, account, "references", (space, body) => {
      if (body.expected_artifact_id !== space.latestArtifact()?.artifact_id)
        throw new HttpError(409, "论文内容已更新，请刷新后重试。");
      return space.startJob("process_references", [], null);
    }),
  );

  router.user("GET", "/api/papers/:p/word-exports/:e/download", (ctx, account) => {
    const space = ownPaper(ctx, account);
    if (!space.wordExports.some((e) => e.export_id === ctx.params.e)) throw new HttpError(404, "Word 文件不存在");
    return bytes(space.files.get(ctx.params.e!)!, WORD_TYPE);
  });

  router.user("GET", "/api/papers/:p/document-versions/:d/blob", (ctx, account) => {
    const space = ownPaper(ctx, account);
    if (space.currentDocument !== ctx.params.d) throw new HttpError(404, "文档版本不存在");
    return bytes(space.files.get(ctx.params.d!)!, WORD_TYPE);
  });
}
