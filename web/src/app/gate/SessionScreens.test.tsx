import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";

import { KEYRING_MISSING_TEXT } from "../../lib/technicalFailure";
import { fakePorts, REQUIRED, settle } from "../../updates/testing/fakeUpdates";
import { UpdateController } from "../../updates/updateController";
import { UpdateInstallGate } from "../../updates/UpdateInstallGate";
import { SessionErrorScreen } from "./SessionScreens";

async function renderError(message: string, enabled = true) {
  const controller = new UpdateController(fakePorts({ enabled }));
  const onRetry = vi.fn();
  render(
    <UpdateInstallGate controller={controller}>
      <SessionErrorScreen message={message} onRetry={onRetry} />
    </UpdateInstallGate>,
  );
  await act(settle);
  return { controller, onRetry };
}

describe("SessionErrorScreen", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [
      "an unreachable service",
      "error sending request for url (http://127.0.0.1:18000/api/auth/me): Failed to connect to 127.0.0.1 port 18000 after 0 ms: Couldn't connect to server",
      "无法连接服务",
      "无法连接服务，请检查网络后重试。",
    ],
    [
      "a dropped connection",
      "error sending request for url (http://127.0.0.1:18000/api/auth/me): Empty reply from server",
      "无法连接服务",
      "与服务的连接中断，请检查网络后重试。",
    ],
    [
      "a failure already worded",
      "无法连接服务，请检查网络后重试。",
      "无法连接服务",
      "无法连接服务，请检查网络后重试。",
    ],
    ["any other failure", "读取系统凭据失败：read: locked", "Desktop 初始化失败", "读取系统凭据失败：read: locked"],
  ])("names %s", async (_name, message, heading, shown) => {
    vi.spyOn(console, "debug").mockImplementation(() => {});
    const { onRetry } = await renderError(message);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent(heading);
    expect(screen.getByRole("alert")).toHaveTextContent(shown);
    expect(document.body.textContent).not.toContain("127.0.0.1");
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });

  it("says in Chinese that the desktop has no keyring service and what to do, the store's own text after it", async () => {
    const message =
      "读取系统凭据失败：read: Couldn't access platform storage: The name org.freedesktop.secrets was not provided by any .service files";
    await renderError(message);
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toBe(`${KEYRING_MISSING_TEXT}${message}`);
  });

  it.each([true, false])(
    "shows a required update with 前往更新, which opens the update panel (updates enabled: %s)",
    async (enabled) => {
      const { controller, onRetry } = await renderError(REQUIRED.reason, enabled);
      expect(screen.queryByText("需要更新至 0.2.0 或更高版本")).toBeNull();
      act(() => controller.setPolicy(REQUIRED));
      expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("需要更新后继续使用");
      expect(screen.getByRole("alert")).toHaveTextContent(`需要更新至 0.2.0 或更高版本${REQUIRED.reason}`);
      await userEvent.click(screen.getByRole("button", { name: "前往更新" }));
      expect(screen.getByRole("heading", { name: "应用更新" })).toBeInTheDocument();
      expect(screen.getByRole("button", { name: "检查更新" })).toBeInTheDocument();
      await userEvent.click(screen.getByRole("button", { name: "重试" }));
      expect(onRetry).toHaveBeenCalledTimes(1);
    },
  );
});
