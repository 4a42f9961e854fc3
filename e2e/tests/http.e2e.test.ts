import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";

import { afterEach, describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import { childrenOf } from "../harness/failureReport";
import { useApp } from "../harness/fixture";
import { exchange, generatedBytes } from "../harness/pageHttp";
import { serviceOrigin } from "../harness/paths";
import { control, receipts } from "../harness/service";

/** The files the program's web processes have mapped (/proc/<pid>/maps, joined). */
function webProcessMaps(driverPid: number): string {
  const program = childrenOf(driverPid)[0] ?? 0;
  return childrenOf(program)
    .filter((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").startsWith("WebKitWebProces"))
    .map((pid) => readFileSync(`/proc/${pid}/maps`, "utf8"))
    .join("");
}

function request(method: string, url: string, body?: unknown): Record<string, unknown> {
  const data = body === undefined ? null : Array.from(new TextEncoder().encode(JSON.stringify(body)));
  return { method, url, headers: [["Content-Type", "application/json"]], data };
}

describe("the HTTP plugin in the real program", () => {
  const app = useApp();
  afterEach(async () => {
    await control("reset");
  });

  it("carries the page's requests to the service and streams the answer back as bytes", async () => {
    const { browser } = app.current;
    const policy = await exchange(browser, request("GET", `${serviceOrigin}/api/desktop/update-policy`));
    expect(policy).toMatchObject({ ok: true, status: 200, url: `${serviceOrigin}/api/desktop/update-policy` });
    expect(policy.piecesWereBytes).toBe(true);
    expect(JSON.parse(policy.text!)).toEqual({ required: false, minimum_version: null, reason: "" });
    expect(
      policy.headers!.some(
        ([name, value]) => name.toLowerCase() === "content-type" && value.startsWith("application/json"),
      ),
    ).toBe(true);

    const signIn = await exchange(
      browser,
      request("POST", `${serviceOrigin}/api/auth/login`, { username: "demo", password: "demo-pass" }),
    );
    expect(signIn).toMatchObject({ ok: true, status: 200 });
    expect(typeof JSON.parse(signIn.text!).access_token).toBe("string");

    const refused = await exchange(
      browser,
      request("POST", `${serviceOrigin}/api/auth/login`, { username: "demo", password: "wrong" }),
    );
    expect(refused).toMatchObject({ ok: true, status: 401 });
    expect(refused.text).toContain("账号或密码错误");
  });

  // Small pieces travel inside the extension's message, large ones as sealed memory files.
  it.each([
    ["inside the message (a few kilobytes)", 200],
    ["as a shared memory file (close to the stand-in's bound on a fault body)", 36_000],
  ])("hands a body to the page %s, whole, with nothing a page script could take it by", async (_route, repeats) => {
    const { browser } = app.current;
    // Characters of one to four UTF-8 bytes, and a control character.
    const body = { text: "body 正文 ✓ 😀 é\u0001".repeat(repeats) };
    await control("faults", { method: "GET", path: "/api/skills", status: 200, body });
    const { ok, text } = await exchange(browser, request("GET", `${serviceOrigin}/api/skills`));
    expect(ok).toBe(true);
    const visible = await browser.execute(() =>
      ["__TESSARY_TAKE_PIECE__", "__TESSARY_SEND_PIECE__"].filter((name) => name in window),
    );
    expect(visible).toEqual([]);
    // Compared whole, without printing a megabyte when it differs.
    expect(text?.length).toBe(JSON.stringify(body).length);
    expect(text === JSON.stringify(body)).toBe(true);
    // The web process loaded the extension that takes the pieces (without it they go the slower way).
    expect(webProcessMaps(app.current.driverPid)).toContain("/tessary-page-extension.so");
  });

  it("sends an upload of several pieces to the service whole, binary and multi-byte bytes alike", async () => {
    const { browser } = app.current;
    // Every byte value, then text of one to four UTF-8 bytes a character, past two pieces and not a
    // multiple of one, so that a piece boundary falls inside a character.
    const text = "正文 ✓ 😀 é\u0001";
    const size = 2 * 1024 * 1024 + 12_345;
    const expected = generatedBytes(text, size);
    const outcome = await exchange(browser, request("POST", `${serviceOrigin}/__control/sink`), {
      generated: { repeated: text, length: size },
    });
    expect(outcome).toMatchObject({ ok: true, status: 200 });
    expect(JSON.parse(outcome.text!)).toEqual({
      bytes: size,
      sha256: createHash("sha256").update(expected).digest("hex"),
    });
  });

  it("refuses addresses outside the service's origin and the danger option", async () => {
    const { browser } = app.current;
    for (const url of [
      "http://127.0.0.1:18001/api/auth/me",
      "https://api.tessary.tech/api/auth/me",
      "http://localhost:18000/api",
    ]) {
      expect(await invokeFromPage(browser, "plugin:http|fetch", { clientConfig: request("GET", url) })).toEqual({
        ok: false,
        rejection: `url not allowed on the configured scope: ${url}`,
      });
    }
    const danger = await invokeFromPage(browser, "plugin:http|fetch", {
      clientConfig: {
        ...request("GET", `${serviceOrigin}/api/skills`),
        danger: { acceptInvalidCerts: true, acceptInvalidHostnames: false },
      },
    });
    expect(danger).toEqual({
      ok: false,
      rejection: "the `danger` option is refused: TLS certificate and host name verification cannot be turned off",
    });
  });

  it("sends a request with a body once, and an idempotent one again only when a reused connection died", async () => {
    const { browser } = app.current;
    const policyUrl = `${serviceOrigin}/api/desktop/update-policy`;
    // Leaves a kept-alive connection to the service for the next request to reuse.
    expect(await exchange(browser, request("GET", policyUrl))).toMatchObject({ ok: true, status: 200 });
    const pooled = new Set((await receipts()).map((r) => r.port));

    // A sign-in whose connection dies: one receipt, and the page hears of it.
    await control("faults", { method: "POST", path: "/api/auth/login", status: 0 });
    const login = request("POST", `${serviceOrigin}/api/auth/login`, { username: "demo", password: "demo-pass" });
    const dropped = await exchange(browser, login);
    expect(dropped.ok).toBe(false);
    expect(String(dropped.rejection)).toContain(`error sending request for url (${serviceOrigin}/api/auth/login)`);
    const logins = (await receipts()).filter((r) => r.path === "/api/auth/login");
    expect(logins).toHaveLength(1);
    // It went out on the kept-alive connection, where libcurl would resend a request whose connection
    // died before an answer; its body was written, so it is not sent again.
    expect(pooled.has(logins[0]!.port)).toBe(true);

    // A GET that dies on a reused connection is sent once more, on a new one, as a browser does.
    expect(await exchange(browser, request("GET", policyUrl))).toMatchObject({ ok: true, status: 200 });
    const reusable = new Set((await receipts()).map((r) => r.port));
    await control("faults", { method: "GET", path: "/api/skills", status: 0 });
    // Answered the second time (without a sign-in, by a 401).
    expect(await exchange(browser, request("GET", `${serviceOrigin}/api/skills`))).toMatchObject({
      ok: true,
      status: 401,
    });
    const skills = (await receipts()).filter((r) => r.path === "/api/skills");
    expect(skills).toHaveLength(2);
    expect(reusable.has(skills[0]!.port)).toBe(true);
    expect(skills[1]!.port).not.toBe(skills[0]!.port);

    // When the new connection dies too, that is the answer.
    await control("faults", { method: "GET", path: "/api/skills", status: 0, count: 2 });
    const skillsDropped = await exchange(browser, request("GET", `${serviceOrigin}/api/skills`));
    expect(skillsDropped.ok).toBe(false);
    expect(String(skillsDropped.rejection)).toContain(`error sending request for url (${serviceOrigin}/api/skills)`);
  });

  it("cancels a slow answer", async () => {
    const { browser } = app.current;
    await control("faults", { path: "/api/desktop/update-policy", delayMs: 5000 });
    const outcome = await browser.executeAsync((url: string, done: (outcome: unknown) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: { invoke(c: string, p?: unknown): Promise<unknown> } })
        .__TESSARY_IPC__;
      (async () => {
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: { method: "GET", url, headers: [], data: null },
        });
        const sending = ipc.invoke("plugin:http|fetch_send", { rid });
        await ipc.invoke("plugin:http|fetch_cancel", { rid });
        const again = await ipc.invoke("plugin:http|fetch_cancel", { rid });
        return sending.then(
          () => ({ sent: "resolved", again }),
          (rejection) => ({ sent: rejection, again }),
        );
      })().then(done, (rejection) => done({ failed: String(rejection) }));
    }, `${serviceOrigin}/api/desktop/update-policy`);
    expect(outcome).toEqual({ sent: "Request cancelled", again: null });
  });
});
