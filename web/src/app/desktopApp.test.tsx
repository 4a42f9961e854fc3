// The whole page, booted as the program boots it, against the stand-in service.
import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { startStandInService, type StandInService } from "../test/standInService";
import { bootDesktopApp } from "./bootDesktopApp";
import { installShellOverStandIn } from "./testing/shellOverStandIn";
// The program fetches the signed-in frame while the gate waits; loaded here up front likewise, so
// its first compile under the test runner does not count against a wait for the screen.
import "./frame/DesktopFrame";

let service: StandInService;
let shell: ReturnType<typeof installShellOverStandIn> | undefined;

beforeAll(async () => {
  service = await startStandInService();
}, 20_000);
afterAll(() => service?.stop());
beforeEach(async () => {
  if (!document.getElementById("root")) document.body.insertAdjacentHTML("beforeend", '<div id="root"></div>');
  localStorage.clear();
  await service.control("POST", "reset");
});
afterEach(() => shell?.uninstall());

async function boot(storedToken: string | null = null) {
  shell?.uninstall();
  shell = installShellOverStandIn(service.url, { storedToken });
  await act(() => bootDesktopApp());
  return shell;
}

describe("the desktop page against the stand-in service", { timeout: 20_000 }, () => {
  it("signs in, saves the school, opens the frame, and restores the sign-in on the next boot", async () => {
    const first = await boot();
    await userEvent.type(await screen.findByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "demo-pass");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("heading", { name: "选择你的学校" }, { timeout: 5000 })).toBeInTheDocument();
    const school = screen.getByRole("combobox", { name: "学校" });
    await waitFor(() => expect(school).toBeEnabled());
    await userEvent.selectOptions(school, "none");
    await userEvent.click(screen.getByRole("button", { name: "进入工作台" }));
    expect(await screen.findByRole("navigation", { name: "对话列表" }, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /demo/ })).toBeInTheDocument();

    const token = first.keyring.token;
    expect(token).toEqual(expect.any(String));
    const signed = first.sent.filter((request) =>
      request.headers.some(([name]) => name.toLowerCase() === "authorization"),
    );
    expect(signed.length).toBeGreaterThan(0);
    for (const request of first.sent) {
      expect(request.headers).toContainEqual(["x-tessary-desktop-version", "0.1.48"]);
    }

    const second = await boot(token);
    expect(await screen.findByRole("navigation", { name: "对话列表" }, { timeout: 5000 })).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "登录本地工作台" })).toBeNull();
    expect(second.credentialCommands()).toEqual(["credential_read"]);
  });

  it("clears a revoked credential once at start and shows the login screen", async () => {
    await service.control("POST", "revoke-token", {});
    const started = await boot("a-token-the-service-no-longer-accepts");
    expect(await screen.findByRole("heading", { name: "登录本地工作台" }, { timeout: 5000 })).toBeInTheDocument();
    expect(started.credentialCommands()).toEqual(["credential_read", "credential_clear"]);
    expect(started.keyring.token).toBeNull();
  });

  it("shows the service's refusal of a wrong password", async () => {
    await boot();
    await userEvent.type(await screen.findByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "wrong");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    await waitFor(() =>
      expect(screen.getAllByRole("alert").map((alert) => alert.textContent)).toContain("账号或密码错误"),
    );
  });
});
