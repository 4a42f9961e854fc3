// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import { installFakeBridge, type FakeHandler } from "../test/fakeBridge";
import { nativeFetch } from "./nativeFetch";

const REQUEST_RID = 7;
const RESPONSE_RID = 8;

function piece(text: string, flag: 0 | 1 = 0): ArrayBuffer {
  const bytes = new TextEncoder().encode(text);
  const out = new Uint8Array(bytes.length + 1);
  out.set(bytes);
  out[bytes.length] = flag;
  return out.buffer;
}

function sendAnswer(status = 200, headers: [string, string][] = [["content-type", "text/plain"]]) {
  return {
    status,
    statusText: status === 200 ? "OK" : "",
    url: "http://127.0.0.1:18000/final",
    headers,
    rid: RESPONSE_RID,
  };
}

/** A bridge whose body answers the given pieces in order. */
function bridgeWith(overrides: Record<string, FakeHandler> = {}, pieces: ArrayBuffer[] = [piece("", 1)]) {
  const queue = [...pieces];
  return installFakeBridge({
    "plugin:http|fetch": () => REQUEST_RID,
    "plugin:http|fetch_send": () => sendAnswer(),
    "plugin:http|fetch_read_body": () => queue.shift() ?? piece("", 1),
    "plugin:http|fetch_cancel": () => null,
    "plugin:http|fetch_cancel_body": () => null,
    ...overrides,
  });
}

type Bridge = ReturnType<typeof installFakeBridge>;
let bridge: Bridge | undefined;
afterEach(() => bridge?.uninstall());

const commands = (b: Bridge) => b.calls.map((call) => call.cmd.replace("plugin:http|", ""));
const payloadOf = (b: Bridge, cmd: string) => b.calls.find((call) => call.cmd === `plugin:http|${cmd}`)?.payload;
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("nativeFetch request", () => {
  it("sends method, full URL, header pairs and no body for a GET; plugin options only when given", async () => {
    bridge = bridgeWith();
    await nativeFetch("http://127.0.0.1:18000/api/x?y=1", { headers: { "X-Tessary-Desktop-Version": "0.1.48" } });
    expect(payloadOf(bridge, "fetch")).toEqual({
      clientConfig: {
        method: "GET",
        url: "http://127.0.0.1:18000/api/x?y=1",
        headers: [["x-tessary-desktop-version", "0.1.48"]],
        data: null,
      },
    });
  });

  it("takes the four plugin options out of the init and hands them to the plugin", async () => {
    bridge = bridgeWith();
    await nativeFetch("http://127.0.0.1:18000/p", {
      method: "post",
      body: "é",
      headers: [["Content-Type", "application/json"]],
      maxRedirections: 0,
      connectTimeout: 15000,
      proxy: { all: "http://proxy" },
      danger: { acceptInvalidCerts: true },
    });
    expect(payloadOf(bridge, "fetch")).toEqual({
      clientConfig: {
        method: "POST",
        url: "http://127.0.0.1:18000/p",
        headers: [["content-type", "application/json"]],
        data: [0xc3, 0xa9],
        maxRedirections: 0,
        connectTimeout: 15000,
        proxy: { all: "http://proxy" },
        danger: { acceptInvalidCerts: true },
      },
    });
    const clientConfig = (payloadOf(bridge, "fetch") as { clientConfig: { data: unknown } }).clientConfig;
    expect(Array.isArray(clientConfig.data)).toBe(true);
  });

  it("sends an empty body as null", async () => {
    bridge = bridgeWith();
    await nativeFetch("http://127.0.0.1:18000/p", { method: "POST", body: "" });
    expect((payloadOf(bridge, "fetch") as { clientConfig: { data: unknown } }).clientConfig.data).toBeNull();
  });

  it("brings in the multipart type with its boundary, the init's headers winning", async () => {
    bridge = bridgeWith();
    const form = new FormData();
    form.append("file", new Blob(["abc"]), "a.txt");
    await nativeFetch("http://127.0.0.1:18000/api/upload", {
      method: "POST",
      body: form,
      headers: { Authorization: "Bearer t" },
    });
    const config = (
      payloadOf(bridge, "fetch") as {
        clientConfig: { headers: [string, string][]; data: unknown; bodyStream: number };
      }
    ).clientConfig;
    const headers = new Map(config.headers);
    expect(headers.get("authorization")).toBe("Bearer t");
    const type = headers.get("content-type")!;
    expect(type).toMatch(/^multipart\/form-data; boundary=/);
    const boundary = type.split("boundary=")[1]!;
    // The form goes in pieces beside the command, never as byte values inside its arguments.
    expect(config.data).toBeNull();
    const text = new TextDecoder().decode(await bridge.bodies.get(config.bodyStream));
    expect(text).toBe(
      `--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="a.txt"\r\n` +
        `Content-Type: application/octet-stream\r\n\r\nabc\r\n--${boundary}--\r\n`,
    );
  });

  it("sends a larger body in pieces and reports how much went out", async () => {
    bridge = bridgeWith();
    const progress: [number, number][] = [];
    const body = "x".repeat(70 * 1024);
    await nativeFetch("http://127.0.0.1:18000/p", {
      method: "POST",
      body,
      onUploadProgress: (sent, total) => progress.push([sent, total]),
    });
    const config = (payloadOf(bridge, "fetch") as { clientConfig: { data: unknown; bodyStream: number } }).clientConfig;
    expect(config.data).toBeNull();
    expect(new TextDecoder().decode(await bridge.bodies.get(config.bodyStream))).toBe(body);
    await flush();
    expect(progress.at(-1)).toEqual([body.length, body.length]);
  });

  it("says the file is gone when the body's file can no longer be read", async () => {
    bridge = installFakeBridge(
      {
        "plugin:http|fetch": () => REQUEST_RID,
        "plugin:http|fetch_send": () => {
          throw "error sending request: the file to upload could not be read";
        },
      },
      { unreadable: true },
    );
    const form = new FormData();
    form.append("file", new Blob(["abc"]), "a.txt");
    await expect(nativeFetch("http://127.0.0.1:18000/api/upload", { method: "POST", body: form })).rejects.toThrow(
      "文件已不存在或无法读取，请重新选择该文件。",
    );
  });

  it.each(["fetch", "fetch_send"])("rejects with the plugin's error text when %s fails", async (cmd) => {
    bridge = bridgeWith({
      [`plugin:http|${cmd}`]: () => {
        throw "url not allowed on the configured scope: http://evil/";
      },
    });
    await expect(nativeFetch("http://evil/")).rejects.toBe("url not allowed on the configured scope: http://evil/");
  });
});

describe("nativeFetch answer", () => {
  it("carries status, status text, final URL and headers, also on copies", async () => {
    bridge = bridgeWith({
      "plugin:http|fetch_send": () =>
        sendAnswer(201, [
          ["X-A", "1"],
          ["content-type", "application/json"],
        ]),
    });
    const response = await nativeFetch("http://127.0.0.1:18000/start");
    for (const r of [response, response.clone()]) {
      expect(r.status).toBe(201);
      expect(r.url).toBe("http://127.0.0.1:18000/final");
      expect(r.headers.get("x-a")).toBe("1");
      expect(r.headers.get("content-type")).toBe("application/json");
    }
    expect(response.clone().clone().url).toBe("http://127.0.0.1:18000/final");
  });

  it("pulls pieces only on demand and strips the flag byte; the end piece's other bytes are not used", async () => {
    bridge = bridgeWith({}, [piece("hel"), piece(""), piece("lo"), piece("ignored", 1)]);
    const response = await nativeFetch("http://127.0.0.1:18000/p");
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_send"]);
    const reader = response.body!.getReader();
    const first = await reader.read();
    expect(new TextDecoder().decode(first.value)).toBe("hel");
    expect(commands(bridge).filter((c) => c === "fetch_read_body")).toHaveLength(1);
    const rest: string[] = [];
    for (let r = await reader.read(); !r.done; r = await reader.read()) rest.push(new TextDecoder().decode(r.value));
    expect(rest).toEqual(["lo"]);
    expect(payloadOf(bridge, "fetch_read_body")).toEqual({ rid: RESPONSE_RID });
    expect(commands(bridge)).not.toContain("fetch_cancel_body");
  });

  it("hands each piece on as a view over the answer's own buffer, binary and multi-byte bytes whole", async () => {
    const binary = new Uint8Array([0x00, 0xff, 0x80, 0x01, 0x0a, 0xe4]);
    const withFlag = new Uint8Array(binary.length + 1);
    withFlag.set(binary);
    const answers = [withFlag.buffer, piece("中文é😀"), piece("", 1)];
    bridge = bridgeWith({}, answers);
    const reader = (await nativeFetch("http://127.0.0.1:18000/p")).body!.getReader();
    const first = (await reader.read()).value!;
    expect(first.buffer).toBe(answers[0]);
    expect([...first]).toEqual([...binary]);
    const second = (await reader.read()).value!;
    expect(second.buffer).toBe(answers[1]);
    expect(new TextDecoder("utf-8", { fatal: true }).decode(second)).toBe("中文é😀");
    expect((await reader.read()).done).toBe(true);
  });

  it("reads a whole JSON body through the standard readers", async () => {
    bridge = bridgeWith({}, [piece('{"a":'), piece('"中文"}'), piece("", 1)]);
    await expect((await nativeFetch("http://127.0.0.1:18000/p")).json()).resolves.toEqual({ a: "中文" });
  });

  it.each([101, 103, 204, 205, 304])("has no body for status %i and reads none", async (status) => {
    bridge = bridgeWith({ "plugin:http|fetch_send": () => sendAnswer(status, []) });
    const response = await nativeFetch("http://127.0.0.1:18000/p");
    expect(response.status).toBe(status);
    expect(response.body).toBeNull();
    expect(await response.text()).toBe("");
    expect(commands(bridge)).toEqual(["fetch", "fetch_send"]);
  });

  it("gives a HEAD answer an empty body from the lone end flag", async () => {
    bridge = bridgeWith();
    const response = await nativeFetch("http://127.0.0.1:18000/p", { method: "HEAD" });
    expect(await response.text()).toBe("");
    expect((payloadOf(bridge, "fetch") as { clientConfig: { method: string } }).clientConfig.method).toBe("HEAD");
  });

  it("fails the body with a failed read and cancels the native body", async () => {
    bridge = bridgeWith({
      "plugin:http|fetch_read_body": () => {
        throw "connection reset";
      },
    });
    const response = await nativeFetch("http://127.0.0.1:18000/p");
    await expect(response.text()).rejects.toBe("connection reset");
    await flush();
    expect(payloadOf(bridge, "fetch_cancel_body")).toEqual({ rid: RESPONSE_RID });
  });

  it("holds head text with a character per byte (bytes above 0x7F included), as browsers read it", async () => {
    const utf8AsBytes = (text: string) => String.fromCharCode(...new TextEncoder().encode(text));
    bridge = bridgeWith({
      "plugin:http|fetch_send": () => ({
        ...sendAnswer(200, [
          ["content-disposition", `attachment; filename="${utf8AsBytes("报告.txt")}"`],
          ["x-latin1", "caf\u00e9"],
        ]),
        statusText: utf8AsBytes("成功"),
      }),
    });
    const response = await nativeFetch("http://127.0.0.1:18000/p");
    expect(response.statusText).toBe(utf8AsBytes("成功"));
    const disposition = response.headers.get("content-disposition")!;
    const bytes = Uint8Array.from(disposition, (c) => c.charCodeAt(0));
    expect(new TextDecoder().decode(bytes)).toBe('attachment; filename="报告.txt"');
    expect(response.headers.get("x-latin1")).toBe("caf\u00e9");
  });

  it("cancels the native body when the answer cannot be built", async () => {
    bridge = bridgeWith({ "plugin:http|fetch_send": () => sendAnswer(200, [["x-bad", "\u6210"]]) });
    await expect(nativeFetch("http://127.0.0.1:18000/p")).rejects.toThrow(TypeError);
    await flush();
    expect(payloadOf(bridge, "fetch_cancel_body")).toEqual({ rid: RESPONSE_RID });
  });

  it("cancels the native body when the consumer cancels the stream", async () => {
    bridge = bridgeWith({}, [piece("a"), piece("b")]);
    const response = await nativeFetch("http://127.0.0.1:18000/p");
    const reader = response.body!.getReader();
    await reader.read();
    await reader.cancel();
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_send", "fetch_read_body", "fetch_cancel_body"]);
  });
});

describe("nativeFetch abort", () => {
  it("fails at once when the signal is already aborted, sending nothing", async () => {
    bridge = bridgeWith();
    const controller = new AbortController();
    controller.abort();
    await expect(nativeFetch("http://127.0.0.1:18000/p", { signal: controller.signal })).rejects.toThrow(
      "Request cancelled",
    );
    expect(bridge.calls).toEqual([]);
  });

  it("cancels the native request when aborted while it was being created", async () => {
    const controller = new AbortController();
    bridge = bridgeWith({
      "plugin:http|fetch": () => {
        controller.abort();
        return REQUEST_RID;
      },
    });
    await expect(nativeFetch("http://127.0.0.1:18000/p", { signal: controller.signal })).rejects.toThrow(
      "Request cancelled",
    );
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_cancel"]);
    expect(payloadOf(bridge, "fetch_cancel")).toEqual({ rid: REQUEST_RID });
  });

  it.each([
    ["aborted once the body was opened", "abort"],
    ["refused by the plugin", "refuse"],
  ])("gives up an opened body that no request took when %s", async (_case, how) => {
    const controller = new AbortController();
    bridge = bridgeWith(
      how === "refuse"
        ? {
            "plugin:http|fetch": () => {
              throw "the upload body is unknown or was already used";
            },
          }
        : {},
    );
    const ipc = window.__TESSARY_IPC__!;
    const open = ipc.openBody.bind(ipc);
    ipc.openBody = async (blob) => {
      const id = await open(blob);
      if (how === "abort") controller.abort();
      return id;
    };
    const form = new FormData();
    form.append("file", new Blob(["abc"]), "a.txt");
    await expect(
      nativeFetch("http://127.0.0.1:18000/api/upload", { method: "POST", body: form, signal: controller.signal }),
    ).rejects.toBeDefined();
    await flush();
    expect(bridge.closedBodies).toEqual([100]);
    expect(commands(bridge)).toEqual(how === "abort" ? [] : ["fetch"]);
  });

  it("leaves a body a request took to that request", async () => {
    bridge = bridgeWith();
    const form = new FormData();
    form.append("file", new Blob(["abc"]), "a.txt");
    await nativeFetch("http://127.0.0.1:18000/api/upload", { method: "POST", body: form });
    expect(bridge.closedBodies).toEqual([]);
  });

  it("fails and cancels the native request when aborted while sending", async () => {
    const controller = new AbortController();
    bridge = bridgeWith({
      "plugin:http|fetch_send": () => {
        setTimeout(() => controller.abort(), 0);
        return new Promise(() => {});
      },
    });
    await expect(nativeFetch("http://127.0.0.1:18000/p", { signal: controller.signal })).rejects.toThrow(
      "Request cancelled",
    );
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_send", "fetch_cancel"]);
  });

  it("fails the body with the cancel text and cancels the native body when aborted during a read", async () => {
    const controller = new AbortController();
    let release: (value: ArrayBuffer) => void = () => {};
    bridge = bridgeWith({
      "plugin:http|fetch_read_body": () => new Promise<ArrayBuffer>((resolve) => (release = resolve)),
    });
    const response = await nativeFetch("http://127.0.0.1:18000/p", { signal: controller.signal });
    const reading = response.text();
    await flush();
    controller.abort();
    await expect(reading).rejects.toBe("Request cancelled");
    release(piece("late"));
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"]);
    expect(payloadOf(bridge, "fetch_cancel_body")).toEqual({ rid: RESPONSE_RID });
  });

  it("sends nothing more when aborted after the body ended", async () => {
    const controller = new AbortController();
    bridge = bridgeWith({}, [piece("x"), piece("", 1)]);
    const response = await nativeFetch("http://127.0.0.1:18000/p", { signal: controller.signal });
    expect(await response.text()).toBe("x");
    controller.abort();
    await flush();
    expect(commands(bridge)).toEqual(["fetch", "fetch_send", "fetch_read_body", "fetch_read_body"]);
  });
});
