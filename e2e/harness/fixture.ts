import { afterEach, beforeEach, type TestContext } from "vitest";

import { invokeFromPage, launchApp, type LaunchOptions, type RunningApp } from "./app";
import { clearAccessToken } from "./credential";
import { control } from "./service";

/**
 * One program per test: `const app = useApp()` then `app.current`. A failing test leaves a
 * screenshot in e2e/artifacts/. No test leaves its sign-in to the next: a token left behind makes the next
 * program's page ask the service at start and forget it on the refusal, at a moment of its own.
 */
export function useApp(options: LaunchOptions | (() => LaunchOptions) = {}) {
  const holder: { current: RunningApp } = { current: undefined as unknown as RunningApp };
  beforeEach(async () => {
    holder.current = undefined as unknown as RunningApp; // a launch that fails leaves no stale program
    holder.current = await launchApp(typeof options === "function" ? options() : options);
  });
  afterEach(async (context: TestContext) => {
    if (context.task.result?.state === "fail") {
      // The report first: it takes the stacks of a hung program before anything else asks it for more.
      holder.current?.reportFailure(context.task.name);
      // A picture of a failed test is a help, not a verdict: the failure already stands.
      await holder.current?.screenshot(context.task.name).catch(() => undefined);
    }
    await holder.current?.close();
    clearAccessToken();
  });
  return holder;
}

/**
 * `useApp` on a stand-in service reset before each test, with the sign-in the page stored cleared after it, so
 * no account, conversation or keyring entry of one test reaches the next.
 */
export function useAppOnResetService(options: LaunchOptions | (() => LaunchOptions) = {}) {
  const app = useApp(options);
  beforeEach(() => control("reset"));
  afterEach(async () => {
    await invokeFromPage(app.current.browser, "credential_clear").catch(() => undefined);
  });
  return app;
}
