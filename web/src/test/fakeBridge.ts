import type { DesktopIpc, InvokeOptions, InvokePayload } from "../desktop/bridge";

export type FakeHandler = (payload: InvokePayload | undefined) => unknown | Promise<unknown>;

/**
 * Installs a fake shell bridge on window for a test. Handlers answer by command name; a thrown value
 * (or a rejected promise) becomes the command's rejection, as the real bridge does.
 */
export function installFakeBridge(handlers: Record<string, FakeHandler>) {
  const calls: { cmd: string; payload: InvokePayload | undefined; options?: InvokeOptions }[] = [];
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;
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
  };
  window.__TESSARY_IPC__ = ipc;
  return {
    calls,
    push(channelId: number, message: unknown) {
      channels.get(channelId)?.(message);
    },
    uninstall() {
      delete window.__TESSARY_IPC__;
    },
  };
}
