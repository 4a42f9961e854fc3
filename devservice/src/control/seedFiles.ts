// Test-only: puts files with given names, types and bytes on a conversation's latest exchange, as
// source files of its last question and generated files of its last reply. Names are kept exactly
// as given, so tests can try hostile ones.
import { isoNow } from "../clock.js";
import { artifactView, attachmentView } from "../conversations/fileViews.js";
import { HttpError } from "../http/errors.js";
import type { ServiceState } from "../state/store.js";
import type { Json } from "../state/types.js";

interface SeedFile {
  name: string;
  mimeType: string;
  bytes: Uint8Array;
  previewable: boolean;
}

function readFiles(value: unknown, field: string): SeedFile[] {
  if (value === undefined) return [];
  if (!Array.isArray(value)) throw new HttpError(422, `${field} must be a list`);
  return value.map((item, i) => {
    const file = item as Record<string, unknown>;
    if (typeof file?.name !== "string" || typeof file.mimeType !== "string" || typeof file.base64 !== "string") {
      throw new HttpError(422, `${field}[${i}] needs name, mimeType and base64`);
    }
    if (file.previewable !== undefined && typeof file.previewable !== "boolean") {
      throw new HttpError(422, `${field}[${i}].previewable must be a boolean`);
    }
    return {
      name: file.name,
      mimeType: file.mimeType,
      bytes: new Uint8Array(Buffer.from(file.base64, "base64")),
      previewable: (file.previewable as boolean | undefined) ?? true,
    };
  });
}

export function seedFiles(state: ServiceState, body: Record<string, unknown>): Json {
  const username = typeof body.username === "string" ? body.username : "demo";
  const account = state.findAccountByUsername(username);
  if (!account) throw new HttpError(404, `no user ${username}`);
  const conversation = state.conversations.get(Number(body.conversationId));
  if (!conversation || conversation.userId !== account.user.id) throw new HttpError(404, "conversation not found");
  const sources = readFiles(body.sources, "sources");
  const generated = readFiles(body.generated, "generated");
  const question = [...conversation.messages].reverse().find((message) => message.role === "user");
  const reply = [...conversation.messages].reverse().find((message) => message.role === "assistant");
  if ((sources.length > 0 && !question) || (generated.length > 0 && !reply)) {
    throw new HttpError(409, "the conversation has no question or reply to put files on");
  }
  const now = isoNow();
  const keep = (kind: "attachment" | "artifact", file: SeedFile) =>
    state.keepFile(kind, {
      ownerId: account.user.id,
      filename: file.name,
      mimeType: file.mimeType,
      bytes: file.bytes,
      previewable: file.previewable,
      createdAt: now,
    });
  const kept = {
    sources: sources.map((file) => keep("attachment", file)),
    generated: generated.map((file) => keep("artifact", file)),
  };
  const attachments = kept.sources.map((file) =>
    attachmentView(file, {
      storedFilename: file.filename,
      relativePath: `uploads/${account.user.id}/seeded/${file.id}`,
    }),
  );
  const artifacts = kept.generated.map((file) => artifactView(file, "file"));
  if (attachments.length > 0) {
    question!.attachments = [...((question!.attachments as Json[] | undefined) ?? []), ...attachments];
  }
  if (artifacts.length > 0) reply!.artifacts = [...((reply!.artifacts as Json[] | undefined) ?? []), ...artifacts];
  conversation.updated_at = now;
  return { ok: true, sources: kept.sources.map((file) => file.id), generated: kept.generated.map((file) => file.id) };
}
