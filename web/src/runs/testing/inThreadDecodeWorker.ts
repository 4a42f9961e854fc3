// The decoding worker run in the test's own thread: each message crosses as a copy, a task later, as it
// would to and from a worker.
import type { DecodeWorker } from "../protocol/conversationDecoder";
import { READY, workerAnswers, type DecodeAnswer, type DecodeMessage } from "../protocol/conversationDecoding";

export class InThreadDecodeWorker implements DecodeWorker {
  readonly posted: { request: DecodeMessage; transfer: Transferable[] }[] = [];
  private readonly messageListeners: ((event: MessageEvent<DecodeAnswer>) => void)[] = [];
  private readonly errorListeners: ((event: Event) => void)[] = [];
  private readonly held = new Map<number, Uint8Array>();
  /** A stopped worker answers nothing more. */
  stopped = false;

  /** `ready`: whether the worker says it runs; `perPart`: messages per part it answers. */
  constructor(
    ready = true,
    private readonly perPart?: number,
  ) {
    if (ready) this.send(READY);
  }

  postMessage(request: DecodeMessage, transfer: Transferable[]): void {
    this.posted.push({ request, transfer });
    const copy = structuredClone(request);
    setTimeout(() => {
      if (!this.stopped) for (const answer of workerAnswers(copy, this.held, this.perPart)) this.send(answer);
    });
  }

  addEventListener(type: "message", listener: (event: MessageEvent<DecodeAnswer>) => void): void;
  addEventListener(type: "error", listener: (event: Event) => void): void;
  addEventListener(
    type: "message" | "error",
    listener: ((event: MessageEvent<DecodeAnswer>) => void) | ((event: Event) => void),
  ): void {
    if (type === "message") this.messageListeners.push(listener as (event: MessageEvent<DecodeAnswer>) => void);
    else this.errorListeners.push(listener as (event: Event) => void);
  }

  terminate(): void {
    this.stopped = true;
  }

  /** The worker failing, as its error event says. */
  fail(): void {
    for (const listener of this.errorListeners) listener(new Event("error"));
  }

  private send(answer: DecodeAnswer): void {
    const data = structuredClone(answer);
    setTimeout(() => {
      for (const listener of this.messageListeners) listener(new MessageEvent("message", { data }));
    });
  }
}
