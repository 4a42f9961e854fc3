import { Channel, invoke } from "../desktop/bridge";

/** A progress message of a package download, in the order the shell sends them. */
export type UpdateDownloadEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

/** An update the updater plugin offered. Owns native handles until `close`. */
export interface UpdateHandle {
  readonly rid: number;
  readonly currentVersion: string;
  readonly version: string;
  readonly date: string | null;
  readonly body: string | null;
  readonly rawJson: unknown;
  /** Downloads and verifies the package; resolves only once the signature has been checked. */
  download(onEvent: (event: UpdateDownloadEvent) => void): Promise<void>;
  /** Starts the installer with the downloaded package. On success the program exits. */
  install(): Promise<void>;
  /** Frees the downloaded package first, then the update. */
  close(): Promise<void>;
}

export const UPDATE_CHECK_TIMEOUT_MS = 15_000;

function isNonNegativeInteger(value: unknown): value is number {
  return typeof value === "number" && Number.isInteger(value) && value >= 0;
}

function optionalText(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

export function parseDownloadEvent(message: unknown): UpdateDownloadEvent | null {
  if (typeof message !== "object" || message === null) return null;
  const { event, data } = message as { event?: unknown; data?: unknown };
  const fields = typeof data === "object" && data !== null ? (data as Record<string, unknown>) : {};
  switch (event) {
    case "Started": {
      const length = fields.contentLength;
      return { event, data: { contentLength: isNonNegativeInteger(length) ? length : null } };
    }
    case "Progress":
      return isNonNegativeInteger(fields.chunkLength) ? { event, data: { chunkLength: fields.chunkLength } } : null;
    case "Finished":
      return { event };
    default:
      return null;
  }
}

function closeResource(rid: number): Promise<void> {
  return invoke("plugin:resources|close", { rid }).then(() => undefined);
}

class PluginUpdateHandle implements UpdateHandle {
  private bytesRid: number | null = null;
  private closed = false;

  constructor(
    readonly rid: number,
    readonly currentVersion: string,
    readonly version: string,
    readonly date: string | null,
    readonly body: string | null,
    readonly rawJson: unknown,
  ) {}

  async download(onEvent: (event: UpdateDownloadEvent) => void): Promise<void> {
    const channel = new Channel<unknown>((message) => {
      const event = parseDownloadEvent(message);
      if (event) onEvent(event);
    });
    try {
      const bytesRid = await invoke<unknown>("plugin:updater|download", { onEvent: channel, rid: this.rid });
      if (!isNonNegativeInteger(bytesRid)) throw new Error("更新包句柄无效");
      // A handle closed while the download ran must not keep the package alive.
      if (this.closed) {
        await closeResource(bytesRid);
        return;
      }
      const previous = this.bytesRid;
      this.bytesRid = bytesRid;
      if (previous !== null) await closeResource(previous);
    } finally {
      channel.close();
    }
  }

  async install(): Promise<void> {
    if (this.bytesRid === null) throw new Error("更新包尚未下载");
    await invoke("plugin:updater|install", { updateRid: this.rid, bytesRid: this.bytesRid });
  }

  async close(): Promise<void> {
    if (this.closed) return;
    this.closed = true;
    const bytesRid = this.bytesRid;
    this.bytesRid = null;
    if (bytesRid !== null) await closeResource(bytesRid);
    await closeResource(this.rid);
  }
}

/** Asks the updater plugin for a newer signed package; null when the running version is current. */
export async function checkForUpdate(timeoutMs: number = UPDATE_CHECK_TIMEOUT_MS): Promise<UpdateHandle | null> {
  const answer = await invoke<unknown>("plugin:updater|check", { timeout: timeoutMs });
  if (answer === null || answer === undefined) return null;
  const record = (typeof answer === "object" ? answer : {}) as Record<string, unknown>;
  const { rid, currentVersion, version } = record;
  if (!isNonNegativeInteger(rid)) throw new Error("更新信息格式无效");
  if (typeof currentVersion !== "string" || typeof version !== "string") {
    await closeResource(rid).catch(() => undefined);
    throw new Error("更新信息格式无效");
  }
  return new PluginUpdateHandle(
    rid,
    currentVersion,
    version,
    optionalText(record.date),
    optionalText(record.body),
    record.rawJson,
  );
}
