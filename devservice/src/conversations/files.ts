import { isoNow, opaqueId } from "../clock.js";
import { HttpError } from "../http/errors.js";
import { readMultipartFile } from "../http/body.js";
import { bytes, json, type Reply } from "../http/reply.js";
import { intParam, type Ctx, type Router } from "../http/router.js";
import type { StoredFile } from "../state/types.js";

const MIME = /^[a-z0-9][a-z0-9!#$&^_.+-]*\/[a-z0-9][a-z0-9!#$&^_.+-]*$/i;
const PREVIEWABLE = /^(image\/(png|jpeg|gif|webp)|application\/pdf|text\/.+|application\/json)$/i;

/** The last part of a client-given name: never a path, never empty. */
export function safeName(name: string): string {
  const last = name.replace(/\\/g, "/").split("/").pop()?.trim() ?? "";
  // eslint-disable-next-line no-control-regex -- control characters are exactly what is removed
  const clean = last.replace(/[\u0000-\u001f\u007f]/g, "");
  return clean === "" || clean === "." || clean === ".." ? "未命名文件" : clean.slice(0, 255);
}

export function cleanMime(type: string): string {
  const base = type.split(";")[0]!.trim().toLowerCase();
  return MIME.test(base) ? base : "application/octet-stream";
}

export function isPreviewable(mime: string): boolean {
  return PREVIEWABLE.test(mime);
}

function contentDisposition(kind: "inline" | "attachment", filename: string): string {
  const ascii = filename.replace(/[^\x20-\x7e]|["\\]/g, "_");
  return `${kind}; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(filename)}`;
}

function serve(file: StoredFile | undefined, ownerId: number, kind: "inline" | "attachment"): Reply {
  if (!file || file.ownerId !== ownerId) throw new HttpError(404, "文件不存在");
  if (kind === "inline" && !file.previewable) throw new HttpError(415, "该文件不支持预览");
  return bytes(file.bytes, file.mimeType, { "Content-Disposition": contentDisposition(kind, file.filename) });
}

function activeFlag(ctx: Ctx): void {
  const active = ctx.query.get("active");
  if (active !== null && active !== "true" && active !== "false") {
    throw new HttpError(422, [{ loc: ["query", "active"], msg: "active 必须是 true 或 false", type: "bool_parsing" }]);
  }
}

export function registerFileRoutes(router: Router): void {
  router.user("POST", "/api/upload", async (ctx, account) => {
    const part = await readMultipartFile(ctx.req, "file");
    if (part.bytes.byteLength === 0) throw new HttpError(422, "不能上传空文件");
    const name = safeName(part.filename);
    const storedPath = `uploads/${account.user.id}/${opaqueId("f", 8)}/${name}`;
    const mimeType = cleanMime(part.type);
    ctx.state.uploads.set(storedPath, {
      storedPath,
      ownerId: account.user.id,
      originalFilename: name,
      mimeType,
      bytes: part.bytes,
      createdAt: isoNow(),
    });
    return json({
      stored_path: storedPath,
      original_filename: name,
      mime_type: mimeType,
      size_bytes: part.bytes.byteLength,
    });
  });

  router.user("GET", "/api/files/attachments/:id/download", (ctx, account) =>
    serve(ctx.state.attachments.get(intParam(ctx, "id")), account.user.id, "attachment"),
  );
  router.user("GET", "/api/files/attachments/:id/preview", (ctx, account) => {
    activeFlag(ctx);
    return serve(ctx.state.attachments.get(intParam(ctx, "id")), account.user.id, "inline");
  });
  router.user("GET", "/api/files/artifacts/:id/download", (ctx, account) =>
    serve(ctx.state.artifacts.get(intParam(ctx, "id")), account.user.id, "attachment"),
  );
  router.user("GET", "/api/files/artifacts/:id/preview", (ctx, account) => {
    activeFlag(ctx);
    return serve(ctx.state.artifacts.get(intParam(ctx, "id")), account.user.id, "inline");
  });
}
