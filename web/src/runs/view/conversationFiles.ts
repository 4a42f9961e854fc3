import type { ConversationDetail, ConversationMessage } from "../protocol/records";
import {
  checkCreatedAt,
  checkFileStatus,
  checkPreview,
  checkPurpose,
  fileObject,
  invalidArtifact,
  isNonNegativeInteger,
  isPositiveInteger,
  nonEmptyText,
  textField,
  type Json,
} from "./artifactRules";
import type { ConversationFile, ConversationFiles, GeneratedFileGroup } from "./types";

const SUMMARY_LIMIT = 64;

/** The last part of a path, trimmed; "未命名文件" when nothing remains. */
export function safeFileName(text: string): string {
  const parts = String(text ?? "")
    .replace(/\\/g, "/")
    .trim()
    .split("/");
  const last = (parts[parts.length - 1] ?? "").trim();
  return last === "" ? "未命名文件" : last;
}

function requestSummary(content: unknown): string | null {
  if (typeof content !== "string") return null;
  const squeezed = content.trim().replace(/\s+/g, " ");
  if (squeezed === "") return null;
  // Cut by code points so a character outside the basic plane is never split.
  const points = Array.from(squeezed);
  return points.length > SUMMARY_LIMIT ? `${points.slice(0, SUMMARY_LIMIT).join("")}…` : squeezed;
}

function sourceFile(record: Json, path: string): ConversationFile {
  const status = checkFileStatus(record, path);
  if (!isPositiveInteger(record.id)) invalidArtifact(`${path}.id must be a positive integer`, `${path}.id`, record.id);
  const downloadUrl = nonEmptyText(record, "download_url", path);
  const name = textField(record, "original_filename", path);
  const size = record.size_bytes;
  if (size !== null && !isNonNegativeInteger(size))
    invalidArtifact(`${path}.size_bytes must be a non-negative integer or null`, `${path}.size_bytes`, size);
  const previewUrl = checkPreview(record, path);
  const createdAt = checkCreatedAt(record, path);
  const id = record.id as number;
  return {
    status,
    key: `source:${id}`,
    attachmentId: id,
    displayName: safeFileName(name),
    sizeBytes: (size as number | null) ?? null,
    isPreviewable: record.is_previewable as boolean,
    downloadUrl,
    previewUrl,
    createdAt,
  };
}

function generatedFile(record: Json, path: string): { file: ConversationFile; deliverable: boolean } {
  const status = checkFileStatus(record, path);
  if (!isPositiveInteger(record.id)) invalidArtifact(`${path}.id must be a positive integer`, `${path}.id`, record.id);
  const downloadUrl = nonEmptyText(record, "download_url", path);
  const name = textField(record, "display_name", path);
  if (!isNonNegativeInteger(record.file_size))
    invalidArtifact(`${path}.file_size must be a non-negative integer`, `${path}.file_size`, record.file_size);
  const previewUrl = checkPreview(record, path);
  const createdAt = checkCreatedAt(record, path);
  const purpose = checkPurpose(record, path);
  return {
    deliverable: purpose === "user_deliverable",
    file: {
      status,
      key: `generated:${record.id as number}`,
      displayName: safeFileName(name),
      sizeBytes: record.file_size as number,
      isPreviewable: record.is_previewable as boolean,
      downloadUrl,
      previewUrl,
      createdAt,
    },
  };
}

function listOf(message: ConversationMessage, key: "attachments" | "artifacts", path: string): unknown[] {
  const value: unknown = message[key];
  if (!Array.isArray(value)) invalidArtifact(`${path}.${key} must be an array`, `${path}.${key}`, value);
  return value as unknown[];
}

interface Dated<T> {
  item: T;
  time: number;
  order: number;
}

/** Newest first; on equal times the later one in conversation order first. */
function newestFirst<T>(items: Dated<T>[]): T[] {
  return [...items].sort((a, b) => b.time - a.time || b.order - a.order).map((entry) => entry.item);
}

export function buildConversationFiles(detail: ConversationDetail): ConversationFiles {
  const sources: Dated<ConversationFile>[] = [];
  const groups: Dated<Omit<GeneratedFileGroup, "sequence">>[] = [];
  let order = 0;

  detail.messages.forEach((message, m) => {
    const path = `messages[${m}]`;
    if (message.role === "user") {
      listOf(message, "attachments", path).forEach((raw, j) => {
        const itemPath = `${path}.attachments[${j}]`;
        const record = fileObject(raw, itemPath);
        if (record.id === null) return;
        const file = sourceFile(record, itemPath);
        sources.push({ item: file, time: Date.parse(file.createdAt), order: order++ });
      });
      return;
    }
    if (message.presentation === "request_process" || message.presentation === "paper_status") return;
    const files: Dated<ConversationFile>[] = [];
    listOf(message, "artifacts", path).forEach((raw, k) => {
      const itemPath = `${path}.artifacts[${k}]`;
      const { file, deliverable } = generatedFile(fileObject(raw, itemPath), itemPath);
      if (deliverable) files.push({ item: file, time: Date.parse(file.createdAt), order: order++ });
    });
    if (files.length === 0) return;
    const sorted = newestFirst(files);
    const task = detail.tasks.find((candidate) => candidate.assistant_message_id === message.id);
    const question = task ? detail.messages.find((candidate) => candidate.id === task.user_message_id) : undefined;
    groups.push({
      item: {
        messageId: message.id,
        requestSummary: requestSummary(question?.content),
        createdAt: sorted[0]!.createdAt,
        files: sorted,
      },
      time: Math.max(...files.map((file) => file.time)),
      order: m,
    });
  });

  // Numbered from the oldest newest-file time (earlier message first on ties), listed newest first.
  const numbered = [...groups]
    .sort((a, b) => a.time - b.time || a.order - b.order)
    .map((entry, i) => ({ ...entry, item: { ...entry.item, sequence: i + 1 } }));
  const generatedGroups = numbered.reverse().map((entry) => entry.item);
  const sourceFiles = newestFirst(sources);
  return {
    retentionDays: detail.source === "clinical" ? 30 : null,
    sources: sourceFiles,
    generatedGroups,
    totalCount: sourceFiles.length + generatedGroups.reduce((sum, group) => sum + group.files.length, 0),
  };
}
