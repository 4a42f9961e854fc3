// How messages list the files they carry: a question's sources as attachments, a reply's as artifacts.
import type { Json, StoredFile } from "../state/types.js";

export function attachmentView(file: StoredFile, where: { storedFilename: string; relativePath: string }): Json {
  return {
    id: file.id,
    original_filename: file.filename,
    stored_filename: where.storedFilename,
    relative_path: where.relativePath,
    mime_type: file.mimeType,
    size_bytes: file.bytes.byteLength,
    file_status: "available",
    is_previewable: file.previewable,
    download_url: `/api/files/attachments/${file.id}/download`,
    preview_url: file.previewable ? `/api/files/attachments/${file.id}/preview` : null,
    created_at: file.createdAt,
  };
}

/** `listedMimeType` where the list names the type without the parameters it is served with. */
export function artifactView(file: StoredFile, artifactType: string, listedMimeType = file.mimeType): Json {
  return {
    id: file.id,
    purpose: "user_deliverable",
    category: "report",
    artifact_type: artifactType,
    display_name: file.filename,
    file_size: file.bytes.byteLength,
    mime_type: listedMimeType,
    file_status: "available",
    is_previewable: file.previewable,
    preview_url: file.previewable ? `/api/files/artifacts/${file.id}/preview` : null,
    download_url: `/api/files/artifacts/${file.id}/download`,
    verification_status: "unverified",
    source_label: "本地服务",
    created_at: file.createdAt,
  };
}
