// Injected at document start into the top frame of the app origin only. Defines the page's one way
// to reach the shell: window.__TESSARY_IPC__.invoke(cmd, payload, options) -> Promise.
(() => {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.tessary;
  if (!handler || window.__TESSARY_IPC__) return;
  const post = handler.postMessage.bind(handler);
  const token = "@BRIDGE_TOKEN@";

  // Script messages carry no binary data: bytes go to the shell as base64 text, and come back out
  // of band from the app scheme under a one-shot token.
  const fetchAnswer = async (token) => {
    const response = await fetch(`/__bridge/reply/${token}`, { cache: "no-store" });
    if (!response.ok) throw "the command's answer could not be read";
    return response.arrayBuffer();
  };

  const invoke = async (cmd, payload, options) => {
    const message = { n: token, c: String(cmd) };
    if (payload instanceof ArrayBuffer || ArrayBuffer.isView(payload)) {
      const bytes = payload instanceof ArrayBuffer
        ? new Uint8Array(payload)
        : new Uint8Array(payload.buffer, payload.byteOffset, payload.byteLength);
      message.b = bytes.toBase64();
      message.h = JSON.stringify((options && options.headers) || {});
    } else {
      message.a = JSON.stringify(payload === undefined ? {} : payload);
    }
    const reply = await post(message);
    if (reply.ok) return reply.bin !== undefined ? fetchAnswer(reply.bin) : JSON.parse(reply.json);
    throw JSON.parse(reply.json);
  };

  // Channels: the shell pushes messages for one operation; delivered to the callback in send order.
  const channels = new Map();
  let nextChannel = 1;
  const channel = (callback) => {
    const id = nextChannel++;
    channels.set(id, { callback, next: 0, held: new Map() });
    return id;
  };
  const unchannel = (id) => { channels.delete(id); };
  const deliver = (id, index, message) => {
    const entry = channels.get(id);
    if (!entry) return;
    entry.held.set(index, message);
    while (entry.held.has(entry.next)) {
      const next = entry.held.get(entry.next);
      entry.held.delete(entry.next);
      entry.next += 1;
      try { entry.callback(next); } catch (error) { console.error(error); }
    }
  };

  Object.defineProperty(window, "__TESSARY_IPC__", {
    value: Object.freeze({ invoke, channel, unchannel, deliver }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
