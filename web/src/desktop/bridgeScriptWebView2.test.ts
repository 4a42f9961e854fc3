// The shell's bridge script over WebView2's messages: each message carries an id and the shell's answer
// names it; outside the app origin's top frame the script defines nothing.
import { describe, expect, it } from "vitest";

import source from "../../../shell/src/framework/bridge_script.js?raw";

interface Posted {
  i: number;
  n: string;
  c: string;
  a?: string;
  b?: string;
}
interface Ipc {
  invoke(cmd: string, payload?: unknown): Promise<unknown>;
}

function load(where: { top: boolean; origin: string }) {
  const posted: Posted[] = [];
  let listener: ((event: { data: unknown }) => void) | undefined;
  const page: Record<string, unknown> = { fetch: () => Promise.reject(new Error("no fetch here")) };
  page.top = where.top ? page : {};
  page.location = { origin: where.origin };
  page.chrome = {
    webview: {
      postMessage: (message: Posted) => posted.push(JSON.parse(JSON.stringify(message)) as Posted),
      addEventListener: (type: string, callback: (event: { data: unknown }) => void) => {
        if (type === "message") listener = callback;
      },
    },
  };
  new Function("window", source.replace("@BRIDGE_TOKEN@", "test-token"))(page);
  const answer = (data: unknown) => listener?.({ data });
  return { ipc: page.__TESSARY_IPC__ as Ipc | undefined, posted, answer };
}

describe("bridge script over WebView2", () => {
  it("matches each answer to its message by id, whatever the order", async () => {
    const { ipc, posted, answer } = load({ top: true, origin: "tessary://localhost" });
    const first = ipc!.invoke("first", { a: 1 });
    const second = ipc!.invoke("second");
    expect(posted.map((m) => [m.i, m.n, m.c, m.a])).toEqual([
      [1, "test-token", "first", '{"a":1}'],
      [2, "test-token", "second", "{}"],
    ]);
    answer({ i: 2, ok: false, json: '"refused"' });
    answer({ i: 1, ok: true, json: '"one"' });
    answer({ i: 1, ok: true, json: '"again"' }); // a second answer to an id is ignored
    await expect(first).resolves.toBe("one");
    await expect(second).rejects.toBe("refused");
  });

  it("puts each message's id first, so the shell can answer one it will not read whole", () => {
    const { ipc, posted } = load({ top: true, origin: "tessary://localhost" });
    void ipc!.invoke("first", { a: 1 });
    expect(JSON.stringify(posted[0])).toBe('{"i":1,"n":"test-token","c":"first","a":"{\\"a\\":1}"}');
  });

  it("refuses before sending what the runtime would lose: argument text or a body past 64 Mi characters", async () => {
    const { ipc, posted } = load({ top: true, origin: "tessary://localhost" });
    const document = { request: { bytes: "1".repeat(64 * 1024 * 1024) } };
    await expect(ipc!.invoke("open_paper_word_document", document)).rejects.toBe(
      "invalid args: the command's arguments are larger than 67108864 characters",
    );
    await expect(ipc!.invoke("plugin:http|fetch_send", new Uint8Array(48 * 1024 * 1024 + 1))).rejects.toBe(
      "invalid byte body: the body is larger than 50331648 bytes",
    );
    expect(posted).toEqual([]);
  });

  it("sends byte bodies as base64 also where Uint8Array has no toBase64", () => {
    expect(Object.hasOwn(Uint8Array.prototype, "toBase64")).toBe(false); // as in a runtime held back by policy
    const { ipc, posted } = load({ top: true, origin: "tessary://localhost" });
    const body = new Uint8Array(70_000).map((_, i) => (i * 7) % 256); // more than one piece of binary text
    void ipc!.invoke("plugin:http|fetch_send", body);
    expect(posted).toHaveLength(1);
    expect(new Uint8Array(Buffer.from(posted[0]?.b ?? "", "base64"))).toEqual(body);
  });

  it.each([
    { name: "a subframe of the app", top: false, origin: "tessary://localhost" },
    { name: "another origin's top frame", top: true, origin: "https://evil.example" },
    { name: "a look-alike origin", top: true, origin: "tessary://localhost.evil.example" },
  ])("defines nothing in $name", ({ top, origin }) => {
    const { ipc, posted } = load({ top, origin });
    expect(ipc).toBeUndefined();
    expect(posted).toEqual([]);
  });
});
