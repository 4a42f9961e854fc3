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
    getPaperWorkspace: (c, init) => api.request(`/api/papers/conversations/${c}/workspace`, { ...init, method: "GET" }),
    getPaperOptions: () => api.request("/api/papers/options", { method: "GET" }),
    getPaperResearchInputs: (c) => api.request(`/api/papers/conversations/${c}/research-inputs`, { method: "GET" }),
    createPaperProject: (body) => post("/api/papers", body),
    startPaperChapterWriting: (p, body) => post(`/api/papers/${p}/chapter-writing`, body),
    assemblePaper: (p, body) => post(`/api/papers/${p}/assemble`, body),
    continuePaperGeneration: (p, body) => post(`/api/papers/${p}/continue-generation`, body),
    cancelPaperAutoDraftJob: (p, j, version) =>
      post(`/api/papers/${p}/auto-draft-jobs/${j}/cancel`, { expected_job_version: version }),
    resumePaperDelivery: (p, j) =>
      sendIgnoringAnswer(api, `/api/papers/${segment(p)}/jobs/${segment(j)}/delivery`, { method: "POST" }),
    listPaperArtifacts: (p) => api.request(`/api/papers/${p}/artifacts`, { method: "GET" }),
    getPaperWordExportReadiness: (p, a) =>
      api.request(`/api/papers/${p}/artifacts/${a}/word-export-readiness`, { method: "GET" }),
    downloadPaperArtifactWord: (p, a, body) =>
      requestBytesWithJson(api, `/api/papers/${p}/artifacts/${a}/word-download`, "POST", body),
    confirmPaperOutline: (p, body) => post(`/api/papers/${p}/outline/confirm`, body),
    processPaperReferences: (p, body) => post(`/api/papers/${p}/references/process`, body),
    getPaperWordExportBlob: (p, e, init) =>
      api.requestBlob(`/api/papers/${p}/word-exports/${e}/download`, { ...init, method: "GET" }),
    getPaperDocumentBlob: (p, d, init) =>
      api.requestBlob(`/api/papers/${p}/document-versions/${d}/blob`, { ...init, method: "GET" }),
  };
}
