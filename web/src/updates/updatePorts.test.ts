// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";

import type { DesktopEnvironment } from "../lib/desktopEnvironment";
import { installFakeBridge } from "../test/fakeBridge";
import { createUpdateController } from "./createUpdateController";
import { createUpdatePorts, type PolicyFetch } from "./updatePorts";

const production: DesktopEnvironment = {
  target: "production",
  apiBaseUrl: "https://api.tessary.tech",
  loginMethod: "sms",
  updates: true,
};
const local: DesktopEnvironment = {
  target: "local",
  apiBaseUrl: "http://127.0.0.1:18000",
  loginMethod: "password",
  updates: false,
};
const localUnderTest: DesktopEnvironment = { ...local, updates: true };

function answering(status: number, body: string) {
  return vi.fn<PolicyFetch>(
    async () => new Response(body, { status, headers: { "Content-Type": "application/json" } }),
  );
}

describe("update ports", () => {
  it.each([
    { inShell: true, environment: production, enabled: true },
    { inShell: true, environment: local, enabled: false },
    { inShell: false, environment: production, enabled: false },
    { inShell: false, environment: local, enabled: false },
    { inShell: true, environment: localUnderTest, enabled: true },
    { inShell: false, environment: localUnderTest, enabled: false },
  ])(
    "are enabled only in the shell for production or an update-test build (in shell $inShell, $environment.target, updates $environment.updates)",
    ({ inShell, environment, enabled }) => {
      expect(createUpdatePorts(environment, { inShell: () => inShell }).enabled).toBe(enabled);
    },
  );

  it("asks for the policy with the freshly read version only, and a connect time-out", async () => {
    let version = "0.1.48";
    const fetch = answering(
      200,
      JSON.stringify({ required: true, minimum_version: "0.2.0", reason: "请更新", extra: 1 }),
    );
    const ports = createUpdatePorts(production, { fetch, getVersion: async () => version });
    expect(await ports.policy()).toEqual({ required: true, minimum_version: "0.2.0", reason: "请更新" });
    version = "0.1.49";
    await ports.policy();
    expect(fetch.mock.calls.map(([url, init]) => [url, init])).toEqual([
      [
        "https://api.tessary.tech/api/desktop/update-policy",
        { method: "GET", headers: { "X-Tessary-Desktop-Version": "0.1.48" }, connectTimeout: 15_000 },
      ],
      [
        "https://api.tessary.tech/api/desktop/update-policy",
        { method: "GET", headers: { "X-Tessary-Desktop-Version": "0.1.49" }, connectTimeout: 15_000 },
      ],
    ]);
  });

  it.each([
    { status: 503, body: "{}", message: "HTTP 503" },
    { status: 426, body: JSON.stringify({ detail: { code: "desktop_update_required" } }), message: "HTTP 426" },
    {
      status: 200,
      body: JSON.stringify({ required: true, minimum_version: null, reason: "x" }),
      message: "版本策略格式无效",
    },
    {
      status: 200,
      body: JSON.stringify({ required: false, minimum_version: "01.2.3", reason: "" }),
      message: "版本策略格式无效",
    },
  ])("refuses a policy answer: $message", async ({ status, body, message }) => {
    const ports = createUpdatePorts(production, { fetch: answering(status, body), getVersion: async () => "0.1.48" });
    await expect(ports.policy()).rejects.toThrow(message);
  });

  it("checks the updater with the 15 s time-out", async () => {
    const check = vi.fn(async () => null);
    await createUpdatePorts(production, { check }).check();
    expect(check).toHaveBeenCalledWith(15_000);
  });
});

describe("createUpdateController", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;
  afterEach(() => bridge?.uninstall());

  it("for the local target in the shell reads the version and asks nothing else", async () => {
    bridge = installFakeBridge({ "plugin:app|version": () => "0.1.48" });
    const controller = createUpdateController(local);
    await controller.start();
    await controller.check();
    expect(bridge.calls.map((call) => call.cmd)).toEqual(["plugin:app|version"]);
    expect(controller.getSnapshot()).toMatchObject({
      enabled: false,
      phase: "idle",
      currentVersion: "0.1.48",
      issue: null,
    });
  });

  it("for production in the shell asks the updater plugin and, beside it, the policy", async () => {
    bridge = installFakeBridge({
      "plugin:app|version": () => "0.1.48",
      "plugin:updater|check": () => null,
    });
    const controller = createUpdateController(production);
    await controller.start();
    expect(controller.getSnapshot()).toMatchObject({ enabled: true, phase: "current", currentVersion: "0.1.48" });
    expect(bridge.calls.find((call) => call.cmd === "plugin:updater|check")?.payload).toEqual({ timeout: 15_000 });
  });
});
