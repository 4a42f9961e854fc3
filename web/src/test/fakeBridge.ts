import type { DesktopIpc, InvokeOptions, InvokePayload } from "../desktop/bridge";

export type FakeHandler = (payload: InvokePayload | undefined) => unknown | Promise<unknown>;

/**
 * Installs a fake shell bridge on window for a test. Handlers answer by command name; a thrown value
 * (or a rejected promise) becomes the command's rejection, as the real bridge does.
 */
export function installFakeBridge(handlers: Record<string, FakeHandler>, bodyOptions: { unreadable?: boolean } = {}) {
  const calls: { cmd: string; payload: InvokePayload | undefined; options?: InvokeOptions }[] = [];
  // Bodies sent in pieces, by the id openBody answered.
  const bodies = new Map<number, Promise<Uint8Array>>();
  let nextBody = 100;
  const closedBodies: number[] = [];
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;
  const downloads = new Map<string, (report: unknown) => void>();
  const ipc: DesktopIpc = {
    async invoke(cmd, payload, options) {
      calls.push({ cmd, payload, options });
      const handler = handlers[cmd];
      if (!handler) throw `Command ${cmd} not found`;
      return handler(payload);
    },
    channel(callback) {
      const id = nextChannel++;
      channels.set(id, callback);
      return id;
    },
    unchannel(id) {
      channels.delete(id);
    },
    awaitDownload(url, callback) {
      downloads.set(url, callback);
    },
    forgetDownload(url) {
      downloads.delete(url);
    },
    async openBody() {
      const id = nextBody++;
      return id;
    },
    async closeBody(id) {
      closedBodies.push(id);
    },
    async sendBody(id, blob, onProgress) {
      if (bodyOptions.unreadable) throw { unreadable: true, detail: "NotReadableError" };
      const read = new Promise<Uint8Array>((resolve, reject) => {
        const reader = new FileReader();
        reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
        reader.onerror = () => reject(reader.error);
        reader.readAsArrayBuffer(blob);
      });
      bodies.set(id, read);
      const bytes = await read;
      onProgress?.(bytes.length, bytes.length);
    },
  };
  window.__TESSARY_IPC__ = ipc;
  return {
    calls,
    bodies,
    /** The opened bodies the page gave up, in order. */
    closedBodies,
    push(channelId: number, message: unknown) {
      channels.get(channelId)?.(message);
    },
    /** The addresses whose download the page waits to hear of. */
    awaitedDownloads: () => [...downloads.keys()],
    /** Reports a download as the shell does, once. */
    reportDownload(url: string, report: unknown) {
      const callback = downloads.get(url);
      downloads.delete(url);
      callback?.(report);
    },
    uninstall() {
      delete window.__TESSARY_IPC__;
    },
  };
}
