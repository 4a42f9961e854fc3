import { execFileSync, type ChildProcess } from "node:child_process";

import { afterEach, describe, expect, inject, it } from "vitest";

import { invokeFromPage, startProgram } from "../harness/app";
import type { Browser } from "../harness/browser";
import { clearAccessToken, storeDemoSignIn } from "../harness/credential";
import { useApp } from "../harness/fixture";
import { serviceOrigin } from "../harness/paths";
import { stopChild, waitFor } from "../harness/processes";
import { control, receipts } from "../harness/service";
import { shown } from "../harness/signIn";

type Ipc = { invoke(c: string, p?: unknown): Promise<unknown> };

function getConfig(path: string): Record<string, unknown> {
  return { method: "GET", url: `${serviceOrigin}${path}`, headers: [], data: null };
}

function childrenOf(pid: number): { pid: number; stat: string; command: string }[] {
  try {
    return execFileSync("ps", ["-o", "pid=,stat=,comm=", "--ppid", String(pid)], { encoding: "utf8" })
      .trim()
      .split("\n")
      .filter(Boolean)
      .map((line) => {
        const [childPid, stat, command] = line.trim().split(/\s+/);
        return { pid: Number(childPid), stat: stat ?? "", command: command ?? "" };
      })
      .filter((child) => !child.stat.startsWith("Z")); // a dead one not reaped yet
  } catch {
    return []; // ps answers 1 when there is none
  }
}

/** The titles of the top-level windows on the display. */
function windowNames(display: string | undefined): string[] {
  const tree = execFileSync("xwininfo", ["-root", "-children"], {
    encoding: "utf8",
    env: { ...process.env, DISPLAY: display },
  });
  return [...tree.matchAll(/^\s+0x[0-9a-f]+ "([^"]*)"/gm)].map((match) => match[1]!);
}

async function bridgeAnswers(browser: Browser): Promise<boolean> {
  const reply = await invokeFromPage(browser, "desktop_environment").catch(() => ({ ok: false }));
  return reply.ok;
}

describe("a hostile page script cannot break the program", () => {
  const app = useApp();
  afterEach(async () => {
    await control("reset");
  });

  it("never lets a page script read the bridge token, so a forged message is refused", async () => {
    const { browser } = app.current;
    const outcome = await browser.executeAsync((done: (value: unknown) => void) => {
      const w = window as unknown as {
        __TESSARY_IPC__: Ipc;
        webkit: { messageHandlers: { tessary: { postMessage(m: unknown): Promise<unknown> } } };
      };
      const stolen: unknown[] = [];
      for (const key of ["a", "b", "h", "c", "n", "cache"]) {
        Object.defineProperty(Object.prototype, key, {
          configurable: true,
          set(this: { n?: unknown }, value: unknown) {
            stolen.push(this.n);
            Object.defineProperty(this, key, { value, writable: true, enumerable: true, configurable: true });
          },
          get() {
            return undefined;
          },
        });
      }
      const realStringify = JSON.stringify;
      JSON.stringify = function (this: unknown, ...args: Parameters<typeof JSON.stringify>) {
        stolen.push((args[0] as { n?: unknown } | null)?.n);
        return realStringify.apply(this, args);
      } as typeof JSON.stringify;
      (async () => {
        await w.__TESSARY_IPC__.invoke("desktop_environment", {});
        await w.__TESSARY_IPC__.invoke("plugin:app|version", new Uint8Array([1, 2]));
        const token = stolen.find((value) => typeof value === "string");
        JSON.stringify = realStringify;
        for (const key of ["a", "b", "h", "c", "n", "cache"]) delete (Object.prototype as Record<string, unknown>)[key];
        if (token === undefined) return { stolen: false };
        const forged = await w.webkit.messageHandlers.tessary.postMessage({
          n: token,
          c: "desktop_environment",
          a: "{}",
        });
        return { stolen: true, forged };
      })().then(done, (error: unknown) => done({ failed: String(error) }));
    });
    expect(outcome).toEqual({ stolen: false });
  });

  it("refuses arguments nested far too deep, and argument text that is not JSON, with clear errors", async () => {
    const { browser } = app.current;
    const deep = await browser.executeAsync((origin: string, done: (value: unknown) => void) => {
      let nested: unknown = {};
      for (let i = 0; i < 5000; i += 1) nested = { nested };
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      const clientConfig = { method: "GET", url: `${origin}/api/skills`, headers: [], data: null, extra: nested };
      ipc.invoke("plugin:http|fetch", { clientConfig }).then(
        (value) => done({ ok: true, value }),
        (rejection: unknown) => done({ ok: false, rejection }),
      );
    }, serviceOrigin);
    expect(deep).toEqual({
      ok: false,
      rejection: "invalid args: the command's arguments are nested deeper than 64 levels",
    });

    // A lone surrogate survives JSON.stringify as an escape no JSON reader accepts.
    const lone = await invokeFromPage(browser, "credential_write", { accessToken: "\ud800" });
    expect(lone.ok).toBe(false);
    expect(String(lone.rejection)).toMatch(/^invalid args: the command's arguments are not valid JSON: /);
    expect(await bridgeAnswers(browser)).toBe(true);
  });

  it("refuses 100 MB strings in a method, a header name or a command name at once, naming them without echoing", async () => {
    const { browser } = app.current;
    const outcomes = await browser.executeAsync((origin: string, done: (value: unknown) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      const huge = "A".repeat(100 * 1024 * 1024);
      const config = (changes: Record<string, unknown>) => ({
        clientConfig: { method: "GET", url: `${origin}/api/skills`, headers: [], data: null, ...changes },
      });
      const attempts: [string, () => Promise<unknown>][] = [
        ["method", () => ipc.invoke("plugin:http|fetch", config({ method: huge }))],
        ["header name", () => ipc.invoke("plugin:http|fetch", config({ headers: [[huge, "x"]] }))],
        ["command name", () => ipc.invoke(huge, {})],
      ];
      void (async () => {
        const results: { field: string; ms: number; text: string }[] = [];
        for (const [field, attempt] of attempts) {
          const started = performance.now();
          const text = await attempt().then(
            () => "answered",
            (rejection: unknown) => String(rejection),
          );
          results.push({ field, ms: performance.now() - started, text });
        }
        return results;
      })().then(done);
    }, serviceOrigin);
    for (const outcome of outcomes as { field: string; ms: number; text: string }[]) {
      expect(outcome.text, outcome.field).not.toBe("answered");
      expect(outcome.text.length, outcome.field).toBeLessThan(200);
      expect(outcome.text, outcome.field).not.toContain("AAAA");
    }
    expect((outcomes as { text: string }[]).map((o) => o.text)).toEqual([
      "invalid args: the command's arguments are larger than 8388608 characters",
      "invalid args: the command's arguments are larger than 8388608 characters",
      "command refused: the command name is longer than 128 characters",
    ]);
    expect(await bridgeAnswers(browser)).toBe(true);
  });

  it("refuses a handle number beyond the table instead of acting on a smaller one", async () => {
    const { browser } = app.current;
    const fetched = await invokeFromPage(browser, "plugin:http|fetch", { clientConfig: getConfig("/api/skills") });
    const rid = fetched.value as number;
    const beyond = rid + 2 ** 32;
    expect(await invokeFromPage(browser, "plugin:http|fetch_cancel", { rid: beyond })).toEqual({
      ok: false,
      rejection: `invalid args \`rid\` for command \`fetch_cancel\`: handle ${beyond} is out of range`,
    });
    const sent = await invokeFromPage(browser, "plugin:http|fetch_send", { rid });
    expect(sent.ok).toBe(true);
  });

  it("frees the handles of a page once it is loaded again", async () => {
    const { browser } = app.current;
    const rids: number[] = [];
    for (let i = 0; i < 3; i += 1) {
      rids.push(
        (await invokeFromPage(browser, "plugin:http|fetch", { clientConfig: getConfig("/api/skills") }))
          .value as number,
      );
    }
    await browser.url("tessary://localhost/");
    await browser.waitUntil(() => bridgeAnswers(browser), { timeout: 20_000 });
    // Freed with the page: cancelled, so a late send is refused and nothing goes out.
    for (const rid of rids) {
      expect(await invokeFromPage(browser, "plugin:http|fetch_send", { rid })).toEqual({
        ok: false,
        rejection: "Request cancelled",
      });
    }
  });

  it("answers a hundred body reads at once without losing a byte", async () => {
    const { browser } = app.current;
    const body = { data: "0123456789abcdef".repeat(4096) }; // 64 KiB answers
    const expected = JSON.stringify(body).length;
    await control("faults", { method: "GET", path: "/api/skills", status: 200, body, count: 100 });
    const outcome = await browser.executeAsync((origin: string, done: (value: unknown) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      const clientConfig = { method: "GET", url: `${origin}/api/skills`, headers: [], data: null };
      (async () => {
        const heads = await Promise.all(
          Array.from({ length: 100 }, async () => {
            const rid = await ipc.invoke("plugin:http|fetch", { clientConfig });
            return (await ipc.invoke("plugin:http|fetch_send", { rid })) as { rid: number };
          }),
        );
        const sizes = heads.map(() => 0);
        const open = new Set(heads.map((_, i) => i));
        const failures: string[] = [];
        while (open.size > 0 && failures.length === 0) {
          // One read per answer, all at once: a hundred byte answers wait to be fetched together.
          const round = [...open];
          const settled = await Promise.allSettled(
            round.map((i) => ipc.invoke("plugin:http|fetch_read_body", { rid: heads[i]!.rid })),
          );
          settled.forEach((result, k) => {
            const i = round[k]!;
            if (result.status === "rejected") return void failures.push(String(result.reason));
            const bytes = new Uint8Array(result.value as ArrayBuffer);
            if (bytes[bytes.length - 1] === 1) open.delete(i);
            else sizes[i]! += bytes.length - 1;
          });
        }
        return { failures, sizes: [...new Set(sizes)] };
      })().then(done, (error: unknown) => done({ failed: String(error) }));
    }, serviceOrigin);
    expect(outcome).toEqual({ failures: [], sizes: [expected] });
  });

  it("hands header bytes above ASCII to the page one character per byte", async () => {
    const { browser } = app.current;
    await control("faults", {
      method: "GET",
      path: "/api/skills",
      status: 200,
      body: { ok: true },
      // The stand-in writes these as UTF-8 bytes, as servers often do for file names.
      headers: { "Content-Disposition": 'attachment; filename="r\u00e9sum\u00e9.txt"', "X-Latin1": "caf\u00e9" },
    });
    const outcome = await browser.executeAsync((origin: string, done: (value: unknown) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: Ipc }).__TESSARY_IPC__;
      (async () => {
        const rid = await ipc.invoke("plugin:http|fetch", {
          clientConfig: { method: "GET", url: `${origin}/api/skills`, headers: [], data: null },
        });
        const head = (await ipc.invoke("plugin:http|fetch_send", { rid })) as {
          headers: [string, string][];
          rid: number;
        };
        await ipc.invoke("plugin:http|fetch_cancel_body", { rid: head.rid });
        // A browser's Headers takes them as they come; the bytes are there to decode.
        const headers = new Headers(head.headers);
        const decoded = (name: string) =>
          new TextDecoder().decode(Uint8Array.from(headers.get(name) ?? "", (c) => c.charCodeAt(0)));
        return { disposition: decoded("content-disposition"), latin1: decoded("x-latin1") };
      })().then(done, (error: unknown) => done({ failed: String(error) }));
    }, serviceOrigin);
    expect(outcome).toEqual({ disposition: 'attachment; filename="r\u00e9sum\u00e9.txt"', latin1: "caf\u00e9" });
  });

  it("reduces a gateway's HTML error page on the restore card, which keeps 重试 in view", async () => {
    const { browser } = app.current;
    // The first page has settled with nobody signed in, so nothing of its own start changes the token below.
    await shown(browser, "h1=登录本地工作台");
    expect((await invokeFromPage(browser, "credential_write", { accessToken: "stored-token" })).ok).toBe(true);
    const page = `<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1>${"<p>upstream failed</p>".repeat(200)}</body></html>`;
    await control("faults", { method: "GET", path: "/api/auth/me", status: 502, body: page, count: 5 });
    await browser.url("tessary://localhost/");
    const retry = await shown(browser, "button=重试");
    expect(await retry.isDisplayed({ withinViewport: true })).toBe(true);
    expect(await browser.$('[role="alert"]').getText()).toBe(
      "服务请求失败（HTTP 502）：服务暂时无法正常响应，请稍后重试。",
    );
    await app.current.screenshot("restore-card-502");
    expect((await invokeFromPage(browser, "credential_clear")).ok).toBe(true);
  });

  it("brings the app page back when the top frame is sent to about:blank", async () => {
    const { browser } = app.current;
    await browser.execute(() => {
      window.location.href = "about:blank";
    });
    await browser.waitUntil(
      async () => (await browser.getUrl()).startsWith("tessary://localhost/") && (await bridgeAnswers(browser)),
      {
        timeout: 20_000,
        timeoutMsg: "window main stayed away from the app page",
      },
    );
  });
});

// WebDriver ends its session when the page's process dies, so this runs the program on its own.
describe("a dead web process", () => {
  let running: ChildProcess | undefined;
  afterEach(async () => {
    await stopChild(running);
    clearAccessToken();
  });

  it("is replaced and the page loaded again; one that keeps dying gets a message instead of a loop", async () => {
    // Every page that starts asks the service who is signed in: the sign that the page is up.
    await control("reset");
    await storeDemoSignIn();
    const pageStarts = async () => (await receipts()).filter((r) => r.path === "/api/auth/me").length;
    const display = inject("display") || process.env.DISPLAY;
    const started = startProgram(display);
    running = started.child;
    const program = started.child.pid!;
    const webProcess = () => childrenOf(program).find((child) => child.command.startsWith("WebKitWebProces"))?.pid;

    // Each web process is killed only once its page has asked the service: WebKit itself aborts when a web
    // process dies within its launch handshake, long over by then.
    for (let death = 1; death <= 3; death += 1) {
      await waitFor(`page start ${death}`, async () => (await pageStarts()) >= death, 60_000).catch((error) => {
        throw new Error(`${String(error)}\n${started.output()}`);
      });
      process.kill(webProcess()!, "SIGKILL");
      await waitFor(`death ${death} noticed`, () => started.output().split("the web process ended").length > death);
    }
    // Window "main" and, above it, the message (both carry the product's name).
    await waitFor(
      "the message window",
      () => windowNames(display).filter((name) => name === "Tessary Desktop").length >= 2,
      15_000,
    );
    expect(started.output().match(/the web process ended/g)?.length).toBe(3);
    expect(started.child.exitCode).toBeNull();
  });
});
