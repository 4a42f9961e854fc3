// The shell's bridge script over WebView2's messages: each message carries an id and the shell's answer
// names it; outside the app origin's top frame the script defines nothing.
import { describe, expect, it } from "vitest";

import source from "../../../shell/src/framework/bridge_script.js?raw";

interface Posted {
  i: number;
  n: string;
  c: string;
  a: string;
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
      postMessage: (message: Posted) => posted.push({ ...message }),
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
