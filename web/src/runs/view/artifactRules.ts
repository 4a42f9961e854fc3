// The record rules of files: a reply's artifacts and the conversation's attachments and artifacts.
import { AgentProtocolError } from "../protocol/errors";
import type { FileStatus } from "./types";

export type Json = Record<string, unknown>;

export const FILE_STATUSES: readonly FileStatus[] = ["available", "expired", "deleted"];

export function invalidArtifact(message: string, path: string, value: unknown): never {
  throw new AgentProtocolError("INVALID_ARTIFACT", message, path, value);
}

export function fileObject(value: unknown, path: string): Json {
  if (typeof value !== "object" || value === null || Array.isArray(value))
    invalidArtifact(`${path} must be an object`, path, value);
  return value as Json;
}

export function checkFileStatus(record: Json, path: string): FileStatus {
  if (!(FILE_STATUSES as readonly unknown[]).includes(record.file_status))
    invalidArtifact("Invalid file status", `${path}.file_status`, record.file_status);
  return record.file_status as FileStatus;
}

export function checkPurpose(record: Json, path: string): "user_deliverable" | "internal_research_evidence" {
  const purpose = record.purpose;
  if (purpose !== "user_deliverable" && purpose !== "internal_research_evidence") {
    invalidArtifact(
      `${path}.purpose must identify a user deliverable or internal research evidence`,
      `${path}.purpose`,
      purpose,
    );
  }
  return purpose as "user_deliverable" | "internal_research_evidence";
}

export function nonEmptyText(record: Json, key: string, path: string): string {
  const value = record[key];
  if (typeof value !== "string" || value.trim() === "")
    invalidArtifact(`${path}.${key} must be a non-empty string`, `${path}.${key}`, value);
  return value as string;
}

export function textField(record: Json, key: string, path: string): string {
  const value = record[key];
  if (typeof value !== "string") invalidArtifact(`${path}.${key} must be a string`, `${path}.${key}`, value);
  return value as string;
}

export function isNonNegativeInteger(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0;
}

export function isPositiveInteger(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value > 0;
}

export function textNullOrAbsent(record: Json, key: string, path: string): void {
  const value = record[key];
  if (value !== undefined && value !== null && typeof value !== "string")
    invalidArtifact(`${path}.${key} must be a string, null or absent`, `${path}.${key}`, value);
}

/** A reply's artifact, checked in the order the reply rules give. */
export function checkReplyArtifact(value: unknown, path: string): void {
  const artifact = fileObject(value, path);
  checkPurpose(artifact, path);
  checkFileStatus(artifact, path);
  if (typeof artifact.id !== "number" || !Number.isInteger(artifact.id))
    invalidArtifact(`${path}.id must be an integer`, `${path}.id`, artifact.id);
  nonEmptyText(artifact, "category", path);
  nonEmptyText(artifact, "artifact_type", path);
  nonEmptyText(artifact, "download_url", path);
  textField(artifact, "display_name", path);
  if (!isNonNegativeInteger(artifact.file_size))
    invalidArtifact(`${path}.file_size must be a non-negative integer`, `${path}.file_size`, artifact.file_size);
  if (typeof artifact.is_previewable !== "boolean")
    invalidArtifact(`${path}.is_previewable must be a boolean`, `${path}.is_previewable`, artifact.is_previewable);
  if (artifact.preview_url !== null && typeof artifact.preview_url !== "string") {
    invalidArtifact(`${path}.preview_url must be a string or null`, `${path}.preview_url`, artifact.preview_url);
  }
  const hasPreview = typeof artifact.preview_url === "string" && artifact.preview_url.trim() !== "";
  if (artifact.is_previewable !== hasPreview) {
    invalidArtifact(
      `${path}.preview_url must be present exactly when the artifact is previewable`,
      `${path}.preview_url`,
      artifact.preview_url,
    );
  }
  textNullOrAbsent(artifact, "verification_status", path);
  textNullOrAbsent(artifact, "source_label", path);
}

/** The preview rule shared by attachments and artifacts of the file list. */
export function checkPreview(record: Json, path: string): string | null {
  const url = record.preview_url;
  if (url !== null && (typeof url !== "string" || url.trim() === "")) {
    invalidArtifact(`${path}.preview_url must be a non-empty string or null`, `${path}.preview_url`, url);
  }
  if (typeof record.is_previewable !== "boolean" || record.is_previewable !== (url !== null)) {
    invalidArtifact(
      `${path}.preview_url must be present exactly when the file is previewable`,
      `${path}.preview_url`,
      url,
    );
  }
  return url as string | null;
}

export function checkCreatedAt(record: Json, path: string): string {
  const value = nonEmptyText(record, "created_at", path);
  if (Number.isNaN(Date.parse(value)))
    invalidArtifact(`${path}.created_at must be a parseable timestamp`, `${path}.created_at`, value);
  return value;
}
