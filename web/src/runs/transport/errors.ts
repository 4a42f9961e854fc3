/** A run's event stream or replay broke the transport's rules; never retried. */
export class RunTransportProtocolError extends Error {
  readonly eventName: string | null;
  override readonly cause: unknown;

  constructor(message: string, eventName: string | null = null, cause: unknown = null) {
    super(message);
    this.name = "RunTransportProtocolError";
    this.eventName = eventName;
    this.cause = cause;
  }
}

/** The text of an inline stream that carried nothing for its bound while its connection stayed open. */
export const STREAM_SILENCE_TEXT = "回复长时间没有新内容，连接可能已中断，请稍后重试。";

/**
 * An inline stream that went silent: treated as a broken connection (the store follows the run by
 * replay), never as a protocol fault.
 */
export class RunStreamSilenceError extends Error {
  override readonly name = "RunStreamSilenceError";
  constructor() {
    super(STREAM_SILENCE_TEXT);
  }
}
