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
 * How long an inline stream may go without a whole frame (an event or a comment) before it counts as
 * broken. Bytes that never add up to a frame are no sign of life: a connection can trickle for ever. A
 * proxy can keep a dead connection open too; the run is then followed by replay instead of waited on.
 */
export const STREAM_SILENCE_MS = 45_000;

/**
 * How long comments alone (keep-alives) keep a stream alive: past it without an event, the run is read by
 * replay instead, which asks the service how the run stands.
 */
export const STREAM_EVENTLESS_MS = 300_000;

export interface StreamSilence {
  /** The bound on whole frames. */
  ms: number;
  /** The bound on events. */
  eventlessMs: number;
  scheduler: Scheduler;
  /** A monotonic clock in milliseconds. */
  now: () => number;
}

const SILENT = Symbol("silent");

/** The next chunk, or SILENT when nothing came within `ms`. */
async function readWithin(
  reader: ReadableStreamDefaultReader<Uint8Array>,
  scheduler: Scheduler,
  ms: number,
): Promise<ReadableStreamReadResult<Uint8Array> | typeof SILENT> {
  if (ms <= 0) return SILENT;
  const wait = scheduler.wait(ms);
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
  let lastFrame = silence.now();
  let lastEvent = lastFrame;
  try {
    for (;;) {
      const deadline = Math.min(lastFrame + silence.ms, lastEvent + silence.eventlessMs);
      const chunk = await readWithin(reader, silence.scheduler, deadline - silence.now());
      if (chunk === SILENT) throw new RunStreamSilenceError();
      if (chunk.done) break;
      const frames = parser.frames;
      // Every frame of the chunk is checked before the first of them is handed on.
      const events = parser.push(chunk.value);
      if (parser.frames !== frames) lastFrame = silence.now();
      if (events.length > 0) {
        lastEvent = lastFrame;
        await onEvents(events);
      }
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

const DEFAULT_SILENCE: StreamSilence = {
  ms: STREAM_SILENCE_MS,
  eventlessMs: STREAM_EVENTLESS_MS,
  scheduler: timerScheduler,
  now: () => performance.now(),
};

/** Posts chat messages; the answer is either an inline event stream or an accepted background run. */
export function createRunStreamClient(
  options: ApiClientOptions,
  silence: StreamSilence = DEFAULT_SILENCE,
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
