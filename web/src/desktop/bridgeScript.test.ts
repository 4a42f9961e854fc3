// The shell's bridge script as the page meets it, with a fake message handler and, where the page's
// extension is there, a fake send function: how an upload piece reaches the shell.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import source from "../../../shell/src/framework/bridge_script.js?raw";
const MISSING = "the shared upload piece did not arrive";

interface Message {
  s?: string;
  u?: number;
  b?: string;
  t?: string;
}

interface Ipc {
  openBody(blob: Blob): Promise<number>;
  sendBody(id: number, blob: Blob): Promise<void>;
  closeBody(id: number): Promise<void>;
}

type Send = ((bytes: Uint8Array) => unknown) | undefined;

function fromBase64(text: string): Uint8Array {
  return new Uint8Array(Buffer.from(text, "base64"));
}

/** Loads the script into this window; the shell answers "put" with `putAnswer`. */
function load(send: Send, putAnswer: (message: Message) => true | string) {
  const messages: Message[] = [];
  const shared = new Map<string, Uint8Array>();
  // A window of its own per load: the script defines its interface there once, for good.
  const page: Record<string, unknown> = { fetch: () => Promise.reject(new Error("no fetch here")) };
  page.webkit = {
    messageHandlers: {
      tessary: {
        postMessage: async (message: Message) => {
          messages.push({ ...message });
          if (message.s === "open") return { ok: true, json: "5" };
          const answer = putAnswer(message);
          return answer === true ? { ok: true, json: "null" } : { ok: false, json: JSON.stringify(answer) };
        },
      },
    },
  };
  if (send) {
    page.__TESSARY_SEND_PIECE__ = (bytes: Uint8Array) => {
      const token = send(bytes);
      if (typeof token === "string") shared.set(token, bytes.slice());
      return token;
    };
  }
  new Function("window", source.replace("@BRIDGE_TOKEN@", "test-token"))(page);
  const ipc = page.__TESSARY_IPC__ as Ipc;
  // What the shell received, in order: shared pieces by their token, the rest decoded from base64.
  const received = () => {
    const puts = messages.filter((m) => m.s === "put");
    const bytes = puts.flatMap((m) => (m.b !== undefined ? [...fromBase64(m.b)] : []));
    return { puts, bytes };
  };
  return { page, ipc, messages, shared, received };
}

// Binary bytes, every value once, and text with characters of one to four UTF-8 bytes.
const text = new TextEncoder().encode("正文 ✓ 😀 é a");
const body = new Uint8Array([...Array.from({ length: 256 }, (_, i) => i), ...text]);

// What WebKit has and this test's window may lack: the script captures them when it loads.
const bytesProto = Uint8Array.prototype as unknown as Record<string, unknown>;
const blobProto = Blob.prototype as unknown as Record<string, unknown>;
const added: [Record<string, unknown>, string][] = [];
beforeAll(() => {
  const add = (proto: Record<string, unknown>, name: string, value: unknown) => {
    if (name in proto) return;
    Object.defineProperty(proto, name, { value, configurable: true, writable: true });
    added.push([proto, name]);
  };
  add(bytesProto, "toBase64", function (this: Uint8Array) {
    return Buffer.from(this.buffer, this.byteOffset, this.byteLength).toString("base64");
  });
  add(blobProto, "arrayBuffer", function (this: Blob) {
    return new Promise<ArrayBuffer>((resolve, reject) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as ArrayBuffer);
      reader.onerror = () => reject(reader.error);
      reader.readAsArrayBuffer(this);
    });
  });
});
afterAll(() => {
  for (const [proto, name] of added) delete proto[name];
});

describe("upload pieces from the bridge script", () => {
  it.each([
    { name: "without the extension, as base64 text", send: undefined, missing: false, way: "text" },
    { name: "when the extension shares nothing, as base64 text", send: () => undefined, missing: false, way: "text" },
    { name: "through the extension, by token only", send: () => "piece-1", missing: false, way: "shared" },
    { name: "as text again when the shared piece went missing", send: () => "piece-1", missing: true, way: "both" },
  ])("sends a piece $name, every byte whole", async ({ send, missing, way }) => {
    const shell = load(send as Send, (message) => (message.t !== undefined && missing ? MISSING : true));
    const id = await shell.ipc.openBody(new Blob([body]));
    await shell.ipc.sendBody(id, new Blob([body]));
    const { puts, bytes } = shell.received();
    expect(puts.map((m) => (m.t !== undefined ? `t:${m.t}` : "b"))).toEqual(
      way === "text" ? ["b"] : way === "shared" ? ["t:piece-1"] : ["t:piece-1", "b"],
    );
    if (way === "shared") {
      expect(puts[0]!.b).toBeUndefined();
      expect([...shell.shared.get("piece-1")!]).toEqual([...body]);
    } else {
      expect(bytes).toEqual([...body]);
    }
    expect("__TESSARY_SEND_PIECE__" in shell.page).toBe(false);
  });

  it("fails the upload on any other refusal of a shared piece, without sending it again", async () => {
    const shell = load(
      () => "piece-1",
      () => "the upload was stopped",
    );
    const id = await shell.ipc.openBody(new Blob([body]));
    await expect(shell.ipc.sendBody(id, new Blob([body]))).rejects.toBe("the upload was stopped");
    expect(shell.received().puts).toHaveLength(1);
  });

  it("gives up a body it will not send with one close step", async () => {
    const shell = load(undefined, () => true);
    const id = await shell.ipc.openBody(new Blob([body]));
    await shell.ipc.closeBody(id);
    expect(shell.messages.map((m) => [m.s, m.u])).toEqual([
      ["open", undefined],
      ["close", 5],
    ]);
  });
});

/** Loads the script over a message handler of the test's own and answers the page's `invoke`. */
function invokeOver(postMessage: (message: unknown) => Promise<unknown>) {
  const page: Record<string, unknown> = { fetch: () => Promise.reject(new Error("no fetch here")) };
  page.webkit = { messageHandlers: { tessary: { postMessage } } };
  new Function("window", source.replace("@BRIDGE_TOKEN@", "test-token"))(page);
  return (page.__TESSARY_IPC__ as { invoke(cmd: string, payload?: unknown): Promise<unknown> }).invoke;
}

describe("answers from the shell", () => {
  // The shell answers as the text of the reply's rejection, every character as it was.
  it.each([
    { answer: { ok: true, json: '{"文字":"正文 😀","n":1}' }, outcome: "resolves", value: { 文字: "正文 😀", n: 1 } },
    { answer: { ok: false, json: '"command refused"' }, outcome: "rejects", value: "command refused" },
    {
      answer: { ok: false, json: '{"kind":"http","message":"x"}' },
      outcome: "rejects",
      value: { kind: "http", message: "x" },
    },
  ])("$outcome with what the answer text holds", async ({ answer, outcome, value }) => {
    const invoke = invokeOver(() => Promise.reject(new Error(JSON.stringify(answer))));
    if (outcome === "resolves") await expect(invoke("app_version")).resolves.toEqual(value);
    else await expect(invoke("app_version")).rejects.toEqual(value);
  });

  it("keeps a rejection that carries no answer", async () => {
    const failure = new Error("the page is going away");
    await expect(invokeOver(() => Promise.reject(failure))("app_version")).rejects.toBe(failure);
    const notAnAnswer = new Error('{"kind":"other"}');
    await expect(invokeOver(() => Promise.reject(notAnAnswer))("app_version")).rejects.toBe(notAnAnswer);
  });
});
