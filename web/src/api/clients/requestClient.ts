import type { ApiClient } from "../apiClient";
import { ApiError } from "../apiError";
import { parseSelectedTemplate, type SelectedTemplate } from "../contracts/selectedTemplate";
import type { SelectedSkill } from "../contracts/skills";
import { wordServiceDetail } from "../../lib/transportFailure";
import { isTransientFailure } from "../retry";
import { jsonInit, segment, sendIgnoringAnswer } from "./operations";

export type RequestStatus =
  "interpreting" | "waiting" | "ready" | "paper_confirmation" | "dispatched" | "completed" | "cancelled" | "failed";

export interface RequestAttachment {
  stored_path: string;
  original_filename: string;
  mime_type: string | null;
  size_bytes: number | null;
}

/** What a prepare sends (without its key); optional members go only when present. */
export interface RequestInput {
  content: string;
  attachments: RequestAttachment[];
  skill_codes: string[];
  retry_of_task_id?: string;
  task_intent?: unknown;
  template_id?: number;
  reference_material?: string;
  section_keys?: string[];
  chapter_action?: string;
  paper_context?: Record<string, unknown>;
  [field: string]: unknown;
}

export interface RequestDecision {
  action: string;
  summary: string;
  question?: string;
  options?: string[];
  suggested_title?: string;
  [field: string]: unknown;
}

export interface ChapterSelection {
  sections: { section_key: string; title: string }[];
  selected_section_keys: string[] | null;
  mode: string;
  revision: number;
}

/** The service's clarification request; only identity and the template member are checked here. */
export interface ClarificationRequest {
  request_id: string;
  conversation_id: number;
  revision: number;
  status: RequestStatus;
  input: RequestInput;
  decision: RequestDecision | null;
  chapter_selection?: ChapterSelection | null;
  selected_skills: SelectedSkill[];
  selected_template?: SelectedTemplate | null;
  task_id: string | null;
  error: { message: string } | null;
  [field: string]: unknown;
}

export type RequestAcceptance = "rejected" | "unknown";

function textOf(cause: unknown): string {
  return cause instanceof Error ? cause.message : String(cause);
}

// A refusal in the service's own words, unless those are only the refusal's English name.
function refusalText(cause: unknown): string {
  return cause instanceof ApiError ? wordServiceDetail(cause.status, cause.message) : textOf(cause);
}

/** A prepare the service refused, or whose outcome could not be confirmed; the input is kept either way. */
export class RequestAcceptanceError extends Error {
  override readonly name = "RequestAcceptanceError";
  readonly acceptance: RequestAcceptance;
  override readonly cause: unknown;

  constructor(acceptance: RequestAcceptance, cause: unknown) {
    super(
      acceptance === "rejected"
        ? `请求未受理，输入已保留：${refusalText(cause)}`
        : `提交结果尚未确认，输入已保留。请同步原请求状态。原始错误：${textOf(cause)}`,
    );
    this.acceptance = acceptance;
    this.cause = cause;
  }
}

export const REQUEST_MISMATCH_TEXT = "请求状态与当前会话不匹配，请重新同步。";

// A re-read in one of these states at the sent revision means the change did not take.
const OPEN_STATUSES = new Set(["waiting", "ready", "paper_confirmation"]);

export interface RequestClient {
  prepare(conversationId: number, input: RequestInput, requestKey: string): Promise<ClarificationRequest>;
  get(conversationId: number, requestId: string): Promise<ClarificationRequest>;
  latest(conversationId: number): Promise<ClarificationRequest | null>;
  forTask(conversationId: number, taskId: string): Promise<ClarificationRequest>;
  answer(request: ClarificationRequest, answer: string): Promise<ClarificationRequest>;
  selectChapters(request: ClarificationRequest, sectionKeys: string[]): Promise<ClarificationRequest>;
  createPaper(
    request: ClarificationRequest,
    templateId?: number,
    topic?: string,
    sectionKeys?: string[],
  ): Promise<ClarificationRequest>;
  continuePaper(request: ClarificationRequest): Promise<ClarificationRequest>;
  cancel(request: ClarificationRequest): Promise<ClarificationRequest>;
  resumeChapterHandoff(conversationId: number, requestId: string): Promise<void>;
}

function normalise(value: unknown): ClarificationRequest {
  if (typeof value === "object" && value !== null && !Array.isArray(value) && "selected_template" in value) {
    return { ...value, selected_template: parseSelectedTemplate(value.selected_template) } as ClarificationRequest;
  }
  return value as ClarificationRequest;
}

/** A refusal that no retry changes: a 4xx answer other than time-out and rate limit. */
function isFinalRefusal(error: unknown): boolean {
  return error instanceof ApiError && error.status >= 400 && error.status <= 499 && !isTransientFailure(error);
}

function isRejection(error: unknown, requestKey: string): boolean {
  if (!(error instanceof ApiError)) return false;
  const { detail } = error;
  if (typeof detail !== "object" || detail === null || Array.isArray(detail)) return false;
  const record = detail as Record<string, unknown>;
  return record.request_acceptance === "rejected" && record.request_id === requestKey;
}

export function createRequestClient(api: ApiClient): RequestClient {
  const base = (conversationId: number) => `/api/conversations/${segment(conversationId)}/requests`;
  const read = async (path: string) => normalise(await api.request(path, { method: "GET" }));

  const get = async (conversationId: number, requestId: string) => {
    const record = await read(`${base(conversationId)}/${segment(requestId)}`);
    if (record?.conversation_id !== conversationId || record?.request_id !== requestId) {
      throw new Error(REQUEST_MISMATCH_TEXT);
    }
    return record;
  };

  /** A failed change is checked against a fresh read: the service may have applied it after all. */
  const mutate = async (request: ClarificationRequest, action: string, body: Record<string, unknown>) => {
    const revision = request.revision;
    try {
      return normalise(
        await api.request(
          `${base(request.conversation_id)}/${segment(request.request_id)}/${action}`,
          jsonInit("POST", { revision, ...body }),
        ),
      );
    } catch (error) {
      let reread: ClarificationRequest;
      try {
        reread = await get(request.conversation_id, request.request_id);
      } catch {
        throw error;
      }
      if (reread.revision <= revision && OPEN_STATUSES.has(reread.status)) throw error;
      return reread;
    }
  };

  return {
    async prepare(conversationId, input, requestKey) {
      try {
        return normalise(
          await api.request(base(conversationId), jsonInit("POST", { ...input, request_key: requestKey })),
        );
      } catch (error) {
        if (isRejection(error, requestKey)) throw new RequestAcceptanceError("rejected", error);
        try {
          return await get(conversationId, requestKey);
        } catch (reread) {
          // Refused outright and not on record: the service never took it, so nothing can be resumed.
          if (isFinalRefusal(error) && reread instanceof ApiError && reread.status === 404) {
            throw new RequestAcceptanceError("rejected", error);
          }
          throw new RequestAcceptanceError("unknown", error);
        }
      }
    },
    get,
    async latest(conversationId) {
      const record = await api.request(base(conversationId), { method: "GET" });
      return record === null || record === undefined ? null : normalise(record);
    },
    forTask: async (conversationId, taskId) => read(`${base(conversationId)}/for-task/${segment(taskId)}`),
    answer: (request, answer) => mutate(request, "answer", { answer }),
    selectChapters: (request, sectionKeys) => mutate(request, "chapters", { section_keys: sectionKeys }),
    createPaper: (request, templateId, topic, sectionKeys) =>
      mutate(request, "create-paper", {
        ...(templateId !== undefined && { template_id: templateId }),
        ...(topic !== undefined && { topic }),
        ...(sectionKeys !== undefined && { section_keys: sectionKeys }),
      }),
    continuePaper: (request) => mutate(request, "continue-paper", {}),
    cancel: async (request) =>
      normalise(
        await api.request(
          `${base(request.conversation_id)}/${segment(request.request_id)}/cancel`,
          jsonInit("POST", { revision: request.revision }),
        ),
      ),
    resumeChapterHandoff: (conversationId, requestId) =>
      sendIgnoringAnswer(api, `${base(conversationId)}/${segment(requestId)}/resume-chapter-handoff`, {
        method: "POST",
      }),
  };
}
