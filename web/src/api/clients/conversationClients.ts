import { RunContractError, TaskContractError } from "../../runs/protocol/errors";
import { parseConversationDetail } from "../../runs/protocol/parseConversationDetail";
import type { ConversationDetail } from "../../runs/protocol/records";
import type { ApiClient } from "../apiClient";
import { jsonInit, segment, sendIgnoringAnswer } from "./operations";

/** What the upload endpoint answers for a stored file. */
export interface UploadRecord {
  stored_path: string;
  original_filename: string;
  mime_type: string | null;
  size_bytes: number | null;
  [field: string]: unknown;
}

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
}

export interface ArtifactClient {
  uploadFile(file: Blob): Promise<UploadRecord>;
  getFileBlob(path: string, init?: RequestInit, options?: FileBlobOptions): Promise<Blob>;
}

/** Adds the preview's `active` member to a service-given file path. */
export function withPreviewQuery(path: string, active: boolean): string {
  return `${path}${path.includes("?") ? "&" : "?"}active=${active}`;
}

export function createConversationClient(api: ApiClient): ConversationClient {
  return {
    listConversations: () => api.request("/api/conversations", { method: "GET" }),
    createConversation: (title, source, schoolName) =>
      api.request(
        "/api/conversations",
        jsonInit("POST", { title: title ?? null, source: source ?? null, school_name: schoolName ?? null }),
      ),
    getConversation: async (conversationId) => {
      const answer = await api.request(`/api/conversations/${conversationId}`, { method: "GET" });
      try {
        return parseConversationDetail(answer);
      } catch (error) {
        // Every refusal is the record's fault, never a transport failure to retry.
        if (error instanceof RunContractError || error instanceof TaskContractError) throw error;
        const text = error instanceof Error ? error.message : String(error);
        throw new RunContractError(text, /^[\w.[\]]+/.exec(text)?.[0] ?? "conversation", answer);
      }
    },
    renameConversation: (conversationId, body) =>
      api.request(`/api/conversations/${conversationId}`, jsonInit("PATCH", body)),
    deleteConversation: (conversationId) =>
      sendIgnoringAnswer(api, `/api/conversations/${conversationId}`, { method: "DELETE" }),
    unlockResearchResult: (conversationId, taskId) =>
      sendIgnoringAnswer(api, `/api/conversations/${conversationId}/tasks/${segment(taskId)}/delivery`, {
        method: "POST",
      }),
  };
}

export function createArtifactClient(api: ApiClient): ArtifactClient {
  return {
    uploadFile: (file) => {
      const form = new FormData();
      form.append("file", file);
      return api.request<UploadRecord>("/api/upload", { method: "POST", body: form });
    },
    getFileBlob: (path, init, options) => {
      const trimmed = path.trim();
      const target = options?.active === undefined ? trimmed : withPreviewQuery(trimmed, options.active);
      return api.requestBlob(target, { ...init, method: "GET", cache: "no-store" });
    },
  };
}
