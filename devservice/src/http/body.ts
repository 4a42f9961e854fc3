import type { IncomingMessage } from "node:http";
import { HttpError } from "./errors.js";

export const JSON_BODY_LIMIT = 1024 * 1024;
export const UPLOAD_LIMIT = 50 * 1024 * 1024;

export async function readBytes(req: IncomingMessage, limit: number): Promise<Buffer> {
  const declared = Number(req.headers["content-length"] ?? "0");
  if (declared > limit) throw new HttpError(413, "请求体过大");
  const chunks: Buffer[] = [];
  let total = 0;
  for await (const chunk of req) {
    const piece = chunk as Buffer;
    total += piece.length;
    if (total > limit) throw new HttpError(413, "请求体过大");
    chunks.push(piece);
  }
  return Buffer.concat(chunks);
}

/** The JSON body as an object; an absent body counts as {}. */
export async function readJsonObject(req: IncomingMessage, limit = JSON_BODY_LIMIT): Promise<Record<string, unknown>> {
  const raw = await readBytes(req, limit);
  if (raw.length === 0) return {};
  let value: unknown;
  try {
    value = JSON.parse(raw.toString("utf8"));
  } catch {
    throw new HttpError(422, [{ loc: ["body"], msg: "请求体不是有效的 JSON", type: "json_invalid" }]);
  }
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new HttpError(422, [{ loc: ["body"], msg: "请求体必须是 JSON 对象", type: "dict_type" }]);
  }
  return value as Record<string, unknown>;
}

export interface UploadedPart {
  filename: string;
  type: string;
  bytes: Uint8Array;
}

/** Reads one file field of a multipart form with the platform's own form parser. */
export async function readMultipartFile(req: IncomingMessage, field: string): Promise<UploadedPart> {
  const contentType = String(req.headers["content-type"] ?? "");
  if (!contentType.toLowerCase().startsWith("multipart/form-data")) {
    throw new HttpError(422, [{ loc: ["body", field], msg: "需要 multipart/form-data 上传", type: "missing" }]);
  }
  const raw = await readBytes(req, UPLOAD_LIMIT + 64 * 1024);
  let form: FormData;
  try {
    form = await new Request("http://127.0.0.1/upload", {
      method: "POST",
      headers: { "content-type": contentType },
      body: raw,
    }).formData();
  } catch {
    throw new HttpError(422, [{ loc: ["body"], msg: "无法解析上传的表单", type: "value_error" }]);
  }
  const entry = form.get(field);
  if (entry === null || typeof entry === "string") {
    throw new HttpError(422, [{ loc: ["body", field], msg: "缺少上传文件", type: "missing" }]);
  }
  const file = entry as File;
  if (file.size > UPLOAD_LIMIT) throw new HttpError(413, "文件超过 50 MB 上限");
  return { filename: file.name, type: file.type, bytes: new Uint8Array(await file.arrayBuffer()) };
}
