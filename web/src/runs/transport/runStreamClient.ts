import { sendServiceRequest, type ApiClientOptions } from "../../api/apiClient";
import { parseAcceptedRun } from "../protocol/parseAcceptedRun";
import type { AcceptedRun, RunEvent } from "../protocol/records";
import { RunStreamSilenceError, RunTransportProtocolError } from "./errors";
import { InlineRunStreamParser } from "./inlineRunStreamParser";
import { timerScheduler, type Scheduler } from "./timerScheduler";

/** The message post as the service takes it. */
export interface ConversationMessageBody {
  content: string;
  attachments: unknown[];
  skill_codes: string[];
  paper_context?: unknown;
  request_id?: string;
}

export type RunEventHandler = (event: RunEvent) => void | Promise<void>;

/**
 * Takes the events of one piece of an inline stream together, in order: a burst of thousands of text
 * pieces can then reach the conversation as one change rather than one each.
 */
export type RunEventsHandler = (events: readonly RunEvent[]) => void | Promise<void>;

export type SendConversationMessageResult =
  { mode: "background"; accepted: AcceptedRun } | { mode: "stream"; runId: string };

export interface RunStreamClient {
  readonly options: ApiClientOptions;
  sendConversationMessage(
    conversationId: number,
    body: ConversationMessageBody,
    onEvents: RunEventsHandler,
    signal?: AbortSignal,
  ): Promise<SendConversationMessageResult>;
  consumeStream(response: Response, onEvents: RunEventsHandler): Promise<{ mode: "stream"; runId: string }>;
}

const ERROR_PREFIX = "运行请求失败";

/**
 * How long an inline stream may carry nothing at all (not even a comment) before it counts as broken.
 * A proxy can keep a dead connection open; the run is then followed by replay instead of waited on.
 */
export const STREAM_SILENCE_MS = 45_000;

export interface StreamSilence {
  ms: number;
  scheduler: Scheduler;
}

const SILENT = Symbol("silent");

/** The next chunk, or SILENT when nothing came within the bound. */
async function readWithin(
  reader: ReadableStreamDefaultReader<Uint8Array>,
  silence: StreamSilence,
): Promise<ReadableStreamReadResult<Uint8Array> | typeof SILENT> {
  const wait = silence.scheduler.wait(silence.ms);
  try {
    return await Promise.race([reader.read(), wait.completed.then((): typeof SILENT => SILENT)]);
  } finally {
    wait.cancel();
  }
}

async function consumeStream(
  response: Response,
  onEvents: RunEventsHandler,
  silence: StreamSilence,
): Promise<{ mode: "stream"; runId: string }> {
  if (!response.body) throw new RunTransportProtocolError("SSE response body is missing");
  const reader = response.body.getReader();
  const parser = new InlineRunStreamParser();
  let done = false;
  try {
    for (;;) {
      const chunk = await readWithin(reader, silence);
      if (chunk === SILENT) throw new RunStreamSilenceError();
      if (chunk.done) break;
      // Every frame of the chunk is checked before the first of them is handed on.
      const events = parser.push(chunk.value);
      if (events.length > 0) await onEvents(events);
    }
    done = true;
    const { events, runId } = parser.finish();
    if (events.length > 0) await onEvents(events);
    return { mode: "stream", runId };
  } finally {
    // Stop the native transfer when reading ends early (a violation, a failing handler, an abort).
    if (!done) reader.cancel().catch(() => {});
  }
}

/** Posts chat messages; the answer is either an inline event stream or an accepted background run. */
export function createRunStreamClient(
  options: ApiClientOptions,
  silence: StreamSilence = { ms: STREAM_SILENCE_MS, scheduler: timerScheduler },
): RunStreamClient {
  const consume = (response: Response, onEvents: RunEventsHandler) => consumeStream(response, onEvents, silence);
  return {
    options,
    consumeStream: consume,
    async sendConversationMessage(conversationId, body, onEvents, signal) {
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
      if (contentType.includes("text/event-stream")) return consume(response, onEvents);
      response.body?.cancel().catch(() => {});
      throw new RunTransportProtocolError(
        `Unexpected run response Content-Type "${contentType === "" ? "(missing)" : contentType}"`,
      );
    },
  };
}
