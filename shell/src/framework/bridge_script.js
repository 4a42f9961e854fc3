// Injected at document start into the top frame of the app origin only. Defines the page's one way
// to reach the shell: window.__TESSARY_IPC__.invoke(cmd, payload, options) -> Promise.
//
// Page scripts run after this one and may replace globals or add getters and setters to prototypes.
// So everything used after injection is captured here, and the message holding the token is an object
// without a prototype: no page-defined code ever sees the token or a reply's byte token.
(() => {
  "use strict";
  // Byte answers the shell shares through the page's extension (when it loaded), taken once by
  // token; removed from the window before any page script runs.
  const takePiece = typeof window.__TESSARY_TAKE_PIECE__ === "function" ? window.__TESSARY_TAKE_PIECE__ : undefined;
  delete window.__TESSARY_TAKE_PIECE__;
  // And the way out for upload pieces: the extension shares the bytes and answers their token.
  const sendPiece = typeof window.__TESSARY_SEND_PIECE__ === "function" ? window.__TESSARY_SEND_PIECE__ : undefined;
  delete window.__TESSARY_SEND_PIECE__;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.tessary;
  // WebView2 runs document-created scripts in every frame of every document: only the app origin's
  // top frame gets the bridge there.
  const webview = handler ? undefined : window.chrome && window.chrome.webview;
  const appTopFrame = webview !== undefined && window.top === window && window.location.origin === "tessary://localhost";
  if ((!handler && !(webview && appTopFrame)) || window.__TESSARY_IPC__) return;

  const uncurry = Function.prototype.bind.bind(Function.prototype.call);
  const windowFetch = window.fetch.bind(window);
  const arrayBufferOf = uncurry(Response.prototype.arrayBuffer);
  const responseOk = uncurry(Object.getOwnPropertyDescriptor(Response.prototype, "ok").get);
  // Uint8Array.prototype.toBase64 is recent, and a runtime held back by policy may lack it: then btoa
  // over binary text, a piece at a time (a call takes only so many arguments).
  const toBase64 = typeof Uint8Array.prototype.toBase64 === "function"
    ? uncurry(Uint8Array.prototype.toBase64)
    : (() => {
      const binaryText = String.fromCharCode;
      const encode = btoa;
      const apply = Reflect.apply;
      const subarray = uncurry(Uint8Array.prototype.subarray);
      const length = uncurry(Object.getOwnPropertyDescriptor(Object.getPrototypeOf(Uint8Array.prototype), "length").get);
      return (bytes) => {
        let text = "";
        for (let at = 0; at < length(bytes); at += 0x8000) text += apply(binaryText, null, subarray(bytes, at, at + 0x8000));
        return encode(text);
      };
    })();
  const blobSlice = uncurry(Blob.prototype.slice);
  const blobArrayBuffer = uncurry(Blob.prototype.arrayBuffer);
  const blobSize = uncurry(Object.getOwnPropertyDescriptor(Blob.prototype, "size").get);
  const min = Math.min;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const toText = String;
  const createObject = Object.create;
  const hasOwn = Object.hasOwn;
  const isView = ArrayBuffer.isView;
  const ArrayBufferType = ArrayBuffer;
  const Bytes = Uint8Array;
  const MapType = Map;
  const mapGet = uncurry(Map.prototype.get);
  const mapSet = uncurry(Map.prototype.set);
  const mapHas = uncurry(Map.prototype.has);
  const mapDelete = uncurry(Map.prototype.delete);
  const logError = console.error;
  const token = "@BRIDGE_TOKEN@";

  // WebView2 messages have no reply of their own: each carries an id (see envelope), and the shell's
  // answer names it.
  const webviewPost = () => {
    const pending = new MapType();
    const postMessage = webview.postMessage.bind(webview);
    webview.addEventListener("message", (event) => {
      const id = own(event.data, "i");
      const settle = mapGet(pending, id);
      if (settle === undefined) return;
      mapDelete(pending, id);
      settle(event.data);
    });
    return (message) =>
      new Promise((resolve) => {
        mapSet(pending, message.i, resolve);
        postMessage(message);
      });
  };
  // WebKitGTK's shell answers as text, the message of the reply's rejection (a script value it built would
  // belong to a script context WebKit may have ended by the time the answer is ready). Any other rejection
  // stays one.
  const handlerPost = (postMessage) => async (message) => {
    try {
      return await postMessage(message);
    } catch (error) {
      const text = own(error, "message");
      let reply;
      try {
        reply = typeof text === "string" ? parse(text) : undefined;
      } catch {
        reply = undefined;
      }
      if (own(reply, "ok") === undefined) throw error;
      return reply;
    }
  };
  const post = handler ? handlerPost(handler.postMessage.bind(handler)) : webviewPost();

  // Sizes refused before anything is sent: a message is copied several times on its way, so an
  // oversized one costs far more than itself. Only the Word document travels as long argument text.
  const maxCommand = 128;
  const maxArguments = 8 * 1024 * 1024;
  const maxDocumentArguments = 256 * 1024 * 1024;
  const maxRawBody = 64 * 1024 * 1024;
  const bodyPiece = 512 * 1024;
  // WebView2 carries a message through its browser process as text, and one past what the runtime takes
  // is lost without an answer: its argument text or base64 body stays below this many characters (the
  // shell's own bound for a WebView2 message is a little above, for the rest of the message).
  const maxWebViewText = 64 * 1024 * 1024;
  const maxText = (limit) => (webview === undefined ? limit : min(limit, maxWebViewText));
  const maxBody = webview === undefined ? maxRawBody : min(maxRawBody, (maxWebViewText / 4) * 3);

  // Objects without a prototype: no inherited setter or getter runs while they are built or read
  // (nor an iterator: they are filled member by member).
  const bare = () => createObject(null);
  // A message to the shell. On WebView2 its id comes first, so the shell can answer even a message it
  // will not read whole.
  let nextId = 1;
  const envelope = () => {
    const message = bare();
    if (webview !== undefined) message.i = nextId++;
    message.n = token;
    return message;
  };
  const own = (object, key) => (object !== null && typeof object === "object" && hasOwn(object, key) ? object[key] : undefined);

  // Script messages carry no binary data: bytes go to the shell as base64 text, and come back out
  // of band under a one-shot token: from the page's extension, or from the app scheme.
  const takeAnswer = (pieceToken) => {
    const bytes = takePiece === undefined ? undefined : takePiece(pieceToken);
    if (!(bytes instanceof ArrayBufferType)) throw "the command's answer could not be read";
    return bytes;
  };
  const fetchAnswer = async (answerToken) => {
    const init = bare();
    init.cache = "no-store";
    const response = await windowFetch(`/__bridge/reply/${answerToken}`, init);
    if (!responseOk(response)) throw "the command's answer could not be read";
    return arrayBufferOf(response);
  };

  const invoke = async (cmd, payload, options) => {
    const message = envelope();
    message.c = toText(cmd);
    if (message.c.length > maxCommand) throw `command refused: the command name is longer than ${maxCommand} characters`;
    if (payload instanceof ArrayBufferType || isView(payload)) {
      const bytes = payload instanceof ArrayBufferType
        ? new Bytes(payload)
        : new Bytes(payload.buffer, payload.byteOffset, payload.byteLength);
      if (bytes.length > maxBody) throw `invalid byte body: the body is larger than ${maxBody} bytes`;
      message.b = toBase64(bytes);
      message.h = stringify((options && options.headers) || {});
      if (message.h.length > maxArguments) throw `invalid byte body: the headers are larger than ${maxArguments} bytes`;
    } else {
      message.a = stringify(payload === undefined ? {} : payload);
      const limit = maxText(message.c === "open_paper_word_document" ? maxDocumentArguments : maxArguments);
      if (typeof message.a === "string" && message.a.length > limit) {
        throw `invalid args: the command's arguments are larger than ${limit} characters`;
      }
    }
    const reply = await post(message);
    const bin = own(reply, "bin");
    const piece = own(reply, "piece");
    if (own(reply, "ok") === true) {
      if (piece !== undefined) return takeAnswer(piece);
      return bin !== undefined ? fetchAnswer(bin) : parse(own(reply, "json"));
    }
    throw parse(own(reply, "json"));
  };

  // A request body in pieces (for uploads): the shell holds a piece's answer until it has room, so
  // neither side ever holds more than a few pieces, whatever the size of the file.
  const pieceMissing = "the shared upload piece did not arrive";
  const bodyStep = async (step, id, extra, shared) => {
    const message = envelope();
    message.s = step;
    message.u = id;
    if (extra !== undefined) message.b = extra;
    if (shared !== undefined) message.t = shared;
    const reply = await post(message);
    if (own(reply, "ok") !== true) throw parse(own(reply, "json"));
  };
  const openBody = async (blob) => {
    const message = envelope();
    message.s = "open";
    message.l = blobSize(blob);
    const reply = await post(message);
    if (own(reply, "ok") !== true) throw parse(own(reply, "json"));
    return parse(own(reply, "json"));
  };
  // Gives up a body that will not be sent, so it holds no place among the open bodies.
  const closeBody = async (id) => { await bodyStep("close", id); };
  // Rejects with {unreadable: true} when the blob (a chosen file) can no longer be read.
  const sendBody = async (id, blob, onProgress) => {
    const size = blobSize(blob);
    let offset = 0;
    while (offset < size) {
      const end = min(offset + bodyPiece, size);
      let bytes;
      try {
        bytes = new Bytes(await blobArrayBuffer(blobSlice(blob, offset, end)));
      } catch (error) {
        await bodyStep("fail", id).catch(() => {});
        const failure = bare();
        failure.unreadable = true;
        failure.detail = toText(error);
        throw failure;
      }
      // Shared through the extension when it is there (no text four thirds the size, decoded in
      // the shell); as base64 text without it, or when the shared piece went missing.
      const shared = sendPiece === undefined || bytes.length === 0 ? undefined : sendPiece(bytes);
      let sent = false;
      if (typeof shared === "string") {
        try {
          await bodyStep("put", id, undefined, shared);
          sent = true;
        } catch (error) {
          if (error !== pieceMissing) throw error;
        }
      }
      if (!sent) await bodyStep("put", id, toBase64(bytes));
      offset = end;
      if (typeof onProgress === "function") {
        try { onProgress(offset, size); } catch (error) { logError(error); }
      }
    }
  };

  // Channels: the shell pushes messages for one operation; delivered to the callback in send order.
  const channels = new MapType();
  let nextChannel = 1;
  const channel = (callback) => {
    const id = nextChannel++;
    const entry = bare();
    entry.callback = callback;
    entry.next = 0;
    entry.held = new MapType();
    mapSet(channels, id, entry);
    return id;
  };
  const unchannel = (id) => { mapDelete(channels, id); };
  const deliver = (id, index, message) => {
    const entry = mapGet(channels, id);
    if (!entry) return;
    mapSet(entry.held, index, message);
    while (mapHas(entry.held, entry.next)) {
      const next = mapGet(entry.held, entry.next);
      mapDelete(entry.held, entry.next);
      entry.next += 1;
      try { entry.callback(next); } catch (error) { logError(error); }
    }
  };

  // Downloads the page starts itself (a link to an object URL): the shell tells, once, where each went.
  const downloads = new MapType();
  const awaitDownload = (url, callback) => { mapSet(downloads, toText(url), callback); };
  const forgetDownload = (url) => { mapDelete(downloads, toText(url)); };
  const downloaded = (report) => {
    const url = own(report, "url");
    const callback = mapGet(downloads, url);
    if (!callback) return;
    mapDelete(downloads, url);
    try { callback(report); } catch (error) { logError(error); }
  };

  Object.defineProperty(window, "__TESSARY_IPC__", {
    value: Object.freeze({
      invoke, channel, unchannel, deliver, openBody, sendBody, closeBody, awaitDownload, forgetDownload,
      downloaded,
    }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
