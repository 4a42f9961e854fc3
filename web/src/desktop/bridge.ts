// The page's one way to the shell: the frozen global the shell injects at document start.

export type InvokePayload = Record<string, unknown> | ArrayBuffer | Uint8Array;

export interface InvokeOptions {
  /** Headers that travel with a raw byte payload. */
  headers?: Record<string, string>;
}

/** Reports how much of a body has gone to the shell. */
export type BodyProgress = (sent: number, total: number) => void;

export interface DesktopIpc {
  invoke(cmd: string, payload?: InvokePayload, options?: InvokeOptions): Promise<unknown>;
  /** Opens a request body of the blob's size in the shell; answers the id a request names it by. */
  openBody(blob: Blob): Promise<number>;
  /** Hands the blob over in pieces; rejects with {unreadable: true} when the blob cannot be read. */
  sendBody(id: number, blob: Blob, onProgress?: BodyProgress): Promise<void>;
  /** Gives up an opened body that will not be sent. */
  closeBody(id: number): Promise<void>;
  channel(callback: (message: unknown) => void): number;
  unchannel(id: number): void;
  /** Waits for the shell's one report of the download of `url` (a link the page clicked). */
  awaitDownload(url: string, callback: (report: unknown) => void): void;
  forgetDownload(url: string): void;
}

declare global {
  interface Window {
    __TESSARY_IPC__?: DesktopIpc;
  }
}

function ipc(): DesktopIpc | undefined {
  return typeof window === "undefined" ? undefined : window.__TESSARY_IPC__;
}

/** True when the page runs inside the shell (the bridge is present). */
export function isInShell(): boolean {
  return ipc() !== undefined;
}

/**
 * Calls a shell command. Resolves with the command's answer (JSON, or an ArrayBuffer for byte answers);
 * rejects with the command's error record (an object) or the framework's refusal text.
 */
export function invoke<T = unknown>(cmd: string, payload?: InvokePayload, options?: InvokeOptions): Promise<T> {
  const bridge = ipc();
  if (!bridge) return Promise.reject("Tessary Desktop bridge is not available");
  return bridge.invoke(cmd, payload, options) as Promise<T>;
}

/** A request body that goes to the shell in bounded pieces while the request is sent (uploads). */
export function openBody(blob: Blob): Promise<number> {
  const bridge = ipc();
  if (!bridge) return Promise.reject("Tessary Desktop bridge is not available");
  return bridge.openBody(blob);
}

export function sendBody(id: number, blob: Blob, onProgress?: BodyProgress): Promise<void> {
  const bridge = ipc();
  if (!bridge) return Promise.reject("Tessary Desktop bridge is not available");
  return bridge.sendBody(id, blob, onProgress);
}

/** Gives up an opened body that will not be sent; a failure leaves nothing to give up. */
export function closeBody(id: number): void {
  ipc()
    ?.closeBody(id)
    .catch(() => {});
}

/** What became of a download the page started by a link: where the shell saved it, or that it did not. */
export type PageDownloadOutcome =
  | { status: "saved"; path: string }
  | { status: "cancelled" }
  | { status: "failed"; path: string | null; message: string };

/** The shell's report read strictly: anything else is a failure without a text. */
export function readDownloadReport(report: unknown): PageDownloadOutcome {
  const record = typeof report === "object" && report !== null ? (report as Record<string, unknown>) : {};
  if (record.status === "saved" && typeof record.path === "string" && record.path !== "") {
    return { status: "saved", path: record.path };
  }
  if (record.status === "cancelled") return { status: "cancelled" };
  return {
    status: "failed",
    path: typeof record.path === "string" && record.path !== "" ? record.path : null,
    message: typeof record.message === "string" ? record.message : "",
  };
}

/**
 * Starts waiting for the shell's report on the download of `url`; call before the link is clicked.
 * Null outside the shell, where nobody reports.
 */
export function awaitPageDownload(url: string): { outcome: Promise<PageDownloadOutcome>; forget(): void } | null {
  const bridge = ipc();
  if (!bridge) return null;
  const outcome = new Promise<PageDownloadOutcome>((resolve) =>
    bridge.awaitDownload(url, (report) => resolve(readDownloadReport(report))),
  );
  return { outcome, forget: () => bridge.forgetDownload(url) };
}

/** True for the rejection of `sendBody` whose source (a chosen file) could not be read. */
export function isUnreadableBody(error: unknown): boolean {
  return typeof error === "object" && error !== null && (error as { unreadable?: unknown }).unreadable === true;
}

/** A channel the shell pushes an operation's messages on, in order. Pass it inside a command's arguments. */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void = () => {}) {
    this.onmessage = onmessage;
    const bridge = ipc();
    if (!bridge) throw new Error("Tessary Desktop bridge is not available");
    this.id = bridge.channel((message) => this.onmessage(message as T));
  }

  close(): void {
    ipc()?.unchannel(this.id);
  }

  toJSON(): { $channel: number } {
    return { $channel: this.id };
  }
}
