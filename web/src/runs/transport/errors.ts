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
