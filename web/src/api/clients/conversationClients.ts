import type { ConversationDecoder } from "../../runs/protocol/conversationDecoder";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { ApiClient, BodyLimit } from "../apiClient";
import { jsonInit, segment, sendIgnoringAnswer, servicePath } from "./operations";

/** What the upload endpoint answers for a stored file. */
export interface UploadRecord {
  stored_path: string;
  original_filename: string;
  mime_type: string | null;
  size_bytes: number | null;
  [field: string]: unknown;
}

/** The service's largest upload; a larger file is refused before a byte of it is read. */
export const UPLOAD_SIZE_LIMIT = 50 * 1024 * 1024;
export const UPLOAD_TOO_LARGE_TEXT = "文件超过 50 MB 上限，无法上传。";

/** How much of an upload went out, as bytes sent of the whole request body. */
export type UploadProgress = (sent: number, total: number) => void;

export interface ConversationClient {
  listConversations(): Promise<unknown>;
  createConversation(title?: string | null, source?: string | null, schoolName?: string | null): Promise<unknown>;
  getConversation(conversationId: number): Promise<ConversationDetail>;
  renameConversation(conversationId: number, body: { title: string }): Promise<unknown>;
  deleteConversation(conversationId: number): Promise<void>;
  unlockResearchResult(conversationId: number, taskId: string): Promise<void>;
}

export interface FileBlobOptions {
  /** Set for previews: appends the `active` query member (false keeps a thumbnail from renewing the file). */
  active?: boolean;
  /** Stops reading an answer larger than a preview can show. */
  limit?: BodyLimit;
}

export interface ArtifactClient {
  uploadFile(file: Blob, onProgress?: UploadProgress): Promise<UploadRecord>;
  getFileBlob(path: string, init?: RequestInit, options?: FileBlobOptions): Promise<Blob>;
}

/** Adds the preview's `active` member to a service-given file path. */
export function withPreviewQuery(path: string, active: boolean): string {
  return `${path}${path.includes("?") ? "&" : "?"}active=${active}`;
}

/** `decoder` turns a read's bytes into the checked detail (a long conversation is megabytes of JSON). */
export function createConversationClient(api: ApiClient, decoder: ConversationDecoder): ConversationClient {
  return {
    listConversations: () => api.request("/api/conversations", { method: "GET" }),
    createConversation: (title, source, schoolName) =>
      api.request(
        "/api/conversations",
        jsonInit("POST", { title: title ?? null, source: source ?? null, school_name: schoolName ?? null }),
      ),
    getConversation: async (conversationId) =>
      decoder.decode(
        await api.requestBytes(`/api/conversations/${segment(conversationId)}`, { method: "GET" }),
        conversationId,
      ),
    renameConversation: async (conversationId, body) =>
      api.request(`/api/conversations/${segment(conversationId)}`, jsonInit("PATCH", body)),
    deleteConversation: async (conversationId) =>
      sendIgnoringAnswer(api, `/api/conversations/${segment(conversationId)}`, { method: "DELETE" }),
    unlockResearchResult: async (conversationId, taskId) =>
      sendIgnoringAnswer(api, `/api/conversations/${segment(conversationId)}/tasks/${segment(taskId)}/delivery`, {
        method: "POST",
      }),
  };
}

export function createArtifactClient(api: ApiClient): ArtifactClient {
  return {
    uploadFile: async (file, onProgress) => {
      if (file.size > UPLOAD_SIZE_LIMIT) throw new Error(UPLOAD_TOO_LARGE_TEXT);
      const form = new FormData();
      form.append("file", file);
      return api.request<UploadRecord>("/api/upload", { method: "POST", body: form, onUploadProgress: onProgress });
    },
    getFileBlob: async (path, init, options) => {
      const trimmed = servicePath(path.trim());
      const target = options?.active === undefined ? trimmed : withPreviewQuery(trimmed, options.active);
      return api.requestBlob(target, { ...init, method: "GET", cache: "no-store" }, options?.limit);
    },
  };
}
