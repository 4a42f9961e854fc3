import type { ApiClient } from "../apiClient";
import { jsonInit, requestBytesWithJson, segment, sendIgnoringAnswer } from "./operations";

type Id = string | number;
type Body = Record<string, unknown>;

// The paper store checks these records itself (versions and idempotency keys are its concern).
export interface PaperClient {
  getPaperWorkspace(conversationId: number, init?: RequestInit): Promise<unknown>;
  getPaperOptions(): Promise<unknown>;
  getPaperResearchInputs(conversationId: number): Promise<unknown>;
  createPaperProject(body: Body): Promise<unknown>;
  startPaperChapterWriting(projectId: Id, body: Body): Promise<unknown>;
  assemblePaper(projectId: Id, body: Body): Promise<unknown>;
  continuePaperGeneration(projectId: Id, body: Body): Promise<unknown>;
  cancelPaperAutoDraftJob(projectId: Id, jobId: Id, expectedJobVersion: number): Promise<unknown>;
  resumePaperDelivery(projectId: Id, jobId: Id): Promise<void>;
  listPaperArtifacts(projectId: Id): Promise<unknown>;
  getPaperWordExportReadiness(projectId: Id, artifactId: Id): Promise<unknown>;
  downloadPaperArtifactWord(projectId: Id, artifactId: Id, body: Body): Promise<Blob>;
  confirmPaperOutline(projectId: Id, body: Body): Promise<unknown>;
  processPaperReferences(projectId: Id, body: Body): Promise<unknown>;
  getPaperWordExportBlob(projectId: Id, exportId: Id, init?: RequestInit): Promise<Blob>;
  getPaperDocumentBlob(projectId: Id, documentId: Id, init?: RequestInit): Promise<Blob>;
}

export function createPaperClient(api: ApiClient): PaperClient {
  const post = (path: string, body: Body) => api.request(path, jsonInit("POST", body));
  return {
    getPaperWorkspace: async (c, init) =>
      api.request(`/api/papers/conversations/${segment(c)}/workspace`, { ...init, method: "GET" }),
    getPaperOptions: async () => api.request("/api/papers/options", { method: "GET" }),
    getPaperResearchInputs: async (c) =>
      api.request(`/api/papers/conversations/${segment(c)}/research-inputs`, { method: "GET" }),
    createPaperProject: async (body) => post("/api/papers", body),
    startPaperChapterWriting: async (p, body) => post(`/api/papers/${segment(p)}/chapter-writing`, body),
    assemblePaper: async (p, body) => post(`/api/papers/${segment(p)}/assemble`, body),
    continuePaperGeneration: async (p, body) => post(`/api/papers/${segment(p)}/continue-generation`, body),
    cancelPaperAutoDraftJob: async (p, j, version) =>
      post(`/api/papers/${segment(p)}/auto-draft-jobs/${segment(j)}/cancel`, { expected_job_version: version }),
    resumePaperDelivery: async (p, j) =>
      sendIgnoringAnswer(api, `/api/papers/${segment(p)}/jobs/${segment(j)}/delivery`, { method: "POST" }),
    listPaperArtifacts: async (p) => api.request(`/api/papers/${segment(p)}/artifacts`, { method: "GET" }),
    getPaperWordExportReadiness: async (p, a) =>
      api.request(`/api/papers/${segment(p)}/artifacts/${segment(a)}/word-export-readiness`, { method: "GET" }),
    downloadPaperArtifactWord: async (p, a, body) =>
      requestBytesWithJson(api, `/api/papers/${segment(p)}/artifacts/${segment(a)}/word-download`, "POST", body),
    confirmPaperOutline: async (p, body) => post(`/api/papers/${segment(p)}/outline/confirm`, body),
    processPaperReferences: async (p, body) => post(`/api/papers/${segment(p)}/references/process`, body),
    getPaperWordExportBlob: async (p, e, init) =>
      api.requestBlob(`/api/papers/${segment(p)}/word-exports/${segment(e)}/download`, { ...init, method: "GET" }),
    getPaperDocumentBlob: async (p, d, init) =>
      api.requestBlob(`/api/papers/${segment(p)}/document-versions/${segment(d)}/blob`, { ...init, method: "GET" }),
  };
}
