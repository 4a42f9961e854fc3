import { sendServiceRequest, type ApiClientOptions } from "../../api/apiClient";
import { parseAcceptedRun } from "../protocol/parseAcceptedRun";
import type { AcceptedRun, RunEvent } from "../protocol/records";
import { RunTransportProtocolError } from "./errors";
import { InlineRunStreamParser } from "./inlineRunStreamParser";

/** The message post as the service takes it. */
export interface ConversationMessageBody {
  content: string;
  attachments: unknown[];
  skill_codes: string[];
  paper_context?: unknown;
  request_id?: string;
}

export type RunEventHandler = (event: RunEvent) => void | Promise<void>;

export type SendConversationMessageResult =
  { mode: "background"; accepted: AcceptedRun } | { mode: "stream"; runId: string };

export interface RunStreamClient {
  readonly options: ApiClientOptions;
  sendConversationMessage(
    conversationId: number,
    body: ConversationMessageBody,
    onEvent: RunEventHandler,
    signal?: AbortSignal,
  ): Promise<SendConversationMessageResult>;
  consumeStream(response: Response, onEvent: RunEventHandler): Promise<{ mode: "stream"; runId: string }>;
}

const ERROR_PREFIX = "运行请求失败";

async function consumeStream(response: Response, onEvent: RunEventHandler): Promise<{ mode: "stream"; runId: string }> {
  if (!response.body) throw new RunTransportProtocolError("SSE response body is missing");
  const reader = response.body.getReader();
  const parser = new InlineRunStreamParser();
  let done = false;
  try {
    for (;;) {
      const chunk = await reader.read();
      if (chunk.done) break;
      // Every frame of the chunk is checked before the first of them is handed on.
      for (const event of parser.push(chunk.value)) await onEvent(event);
    }
    done = true;
    const { events, runId } = parser.finish();
    for (const event of events) await onEvent(event);
    return { mode: "stream", runId };
  } finally {
    // Stop the native transfer when reading ends early (a violation, a failing handler, an abort).
    if (!done) reader.cancel().catch(() => {});
  }
}

/** Posts chat messages; the answer is either an inline event stream or an accepted background run. */
export function createRunStreamClient(options: ApiClientOptions): RunStreamClient {
  return {
    options,
    consumeStream,
    async sendConversationMessage(conversationId, body, onEvent, signal) {
      const response = await sendServiceRequest(
        options,
        `/api/conversations/${conversationId}/messages`,
        { method: "POST", body: JSON.stringify(body), signal },
        true,
        ERROR_PREFIX,
      );
      const contentType = (response.headers.get("Content-Type") ?? "").toLowerCase();
      if (contentType.includes("application/json")) {
        return { mode: "background", accepted: parseAcceptedRun(await response.json()) };
      }
      if (contentType.includes("text/event-stream")) return consumeStream(response, onEvent);
      response.body?.cancel().catch(() => {});
      throw new RunTransportProtocolError(
        `Unexpected run response Content-Type "${contentType === "" ? "(missing)" : contentType}"`,
      );
    },
  };
}
