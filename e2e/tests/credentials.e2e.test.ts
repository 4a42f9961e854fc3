import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { afterEach, describe, expect, it } from "vitest";

import { invokeFromPage, launchApp } from "../harness/app";
import type { Browser } from "../harness/browser";
import { useApp } from "../harness/fixture";

const run = promisify(execFile);

// The credential lives in the throw-away keyring of scripts/with-test-keyring.sh; without it these
// tests would touch the keyring of whoever runs them.
const testKeyring = process.env.TESSARY_TEST_KEYRING === "unlocked";

const service = "Tessary Desktop";
const account = "tessary-access-token:local";

/** The secret the keyring holds for the credential, looked up by its attributes; null when none. */
async function keyringSecret(): Promise<string | null> {
  try {
    const { stdout } = await run("secret-tool", ["lookup", "service", service, "account", account]);
    return stdout;
  } catch {
    return null;
  }
}

/** A token the stand-in service accepts, so a page that checks the stored token keeps it. */
async function demoToken(): Promise<string> {
  const response = await fetch("http://127.0.0.1:18000/api/auth/login", {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "demo", password: "demo-pass" }),
  });
  expect(response.status).toBe(200);
  return ((await response.json()) as { access_token: string }).access_token;
}

/** The rejection of a command as JSON text, serialised in the page itself. */
async function rejectionText(browser: Browser, cmd: string, args: unknown): Promise<string> {
  return browser.executeAsync(
    (command: string, payload: unknown, done: (text: string) => void) => {
      const ipc = (window as unknown as { __TESSARY_IPC__: { invoke(c: string, p?: unknown): Promise<unknown> } })
        .__TESSARY_IPC__;
      ipc.invoke(command, payload).then(
        () => done("(resolved)"),
        (rejection) => done(JSON.stringify(rejection)),
      );
    },
    cmd,
    args,
  );
}

async function clearCredential(browser: Browser) {
  expect(await invokeFromPage(browser, "credential_clear")).toEqual({ ok: true, value: null });
}

describe.skipIf(!testKeyring)("the access token in the desktop's keyring", () => {
  const app = useApp();
  afterEach(async () => {
    await run("secret-tool", ["clear", "service", service, "account", account]).catch(() => {});
  });

  it("is written, survives a restart, and is gone after clearing", async () => {
    await clearCredential(app.current.browser);
    const token = await demoToken();
    expect(await invokeFromPage(app.current.browser, "credential_write", { accessToken: token })).toEqual({
      ok: true,
      value: null,
    });
    expect(await keyringSecret()).toBe(token);

    await app.current.close();
    app.current = await launchApp({ dataHome: app.current.dataHome });
    const { browser } = app.current;
    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: token });

    await clearCredential(browser);
    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: null });
    expect(await keyringSecret()).toBeNull();
    await clearCredential(browser);
  });

  it("refuses blank and oversized tokens with its error record and keeps the stored one", async () => {
    const { browser } = app.current;
    await clearCredential(browser);
    expect(await invokeFromPage(browser, "credential_write", { accessToken: " kept token " })).toEqual({
      ok: true,
      value: null,
    });

    const blank = await invokeFromPage(browser, "credential_write", { accessToken: " \t\u3000" });
    expect(blank).toEqual({
      ok: false,
      rejection: { message: "access token must not be empty", operation: "write" },
    });
    // As the page receives it, members sorted by name (WebDriver's own transport does not keep order).
    expect(await rejectionText(browser, "credential_write", { accessToken: "" })).toBe(
      '{"message":"access token must not be empty","operation":"write"}',
    );
    expect(await invokeFromPage(browser, "credential_write", { accessToken: "a".repeat(1281) })).toEqual({
      ok: false,
      rejection: { message: "Value of 'secret' is longer than the platform limit of 2560 chars", operation: "write" },
    });
    expect(await invokeFromPage(browser, "credential_write", {})).toEqual({
      ok: false,
      rejection:
        "invalid args `accessToken` for command `credential_write`: command credential_write missing required key accessToken",
    });

    expect(await invokeFromPage(browser, "credential_read")).toEqual({ ok: true, value: " kept token " });
    expect(await keyringSecret()).toBe(" kept token ");
    await clearCredential(browser);
  });
});
