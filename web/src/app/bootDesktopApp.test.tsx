import { act, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { installFakeBridge } from "../test/fakeBridge";
import { bootDesktopApp } from "./bootDesktopApp";

describe("bootDesktopApp", () => {
  let bridge: ReturnType<typeof installFakeBridge> | undefined;

  // The view root is created once per page, on the first boot, and reused by every later render.
  beforeEach(() => {
    if (!document.getElementById("root")) document.body.insertAdjacentHTML("beforeend", '<div id="root"></div>');
  });
  afterEach(() => bridge?.uninstall());

  it("shows the failure text of a rejected command and repeats every step on 重试", async () => {
    let environment: unknown = { target: "production", apiBaseUrl: "http://127.0.0.1:18000" };
    bridge = installFakeBridge({
      desktop_environment: () => environment,
      "plugin:app|version": () => "0.1.48",
      credential_read: () => null,
      "plugin:http|fetch": () => Promise.reject("offline"),
    });
    await act(() => bootDesktopApp());
    expect(screen.getByRole("heading")).toHaveTextContent("Desktop 初始化失败");
    expect(screen.getByRole("alert")).toHaveTextContent("Desktop 构建目标与服务地址不匹配，请使用正确的客户端构建。");

    environment = { target: "local", apiBaseUrl: "http://127.0.0.1:18000" };
    await act(() => userEvent.click(screen.getByRole("button", { name: "重试" })));
    await act(async () => {});
    const commands = bridge.calls.map((call) => call.cmd);
    // Every boot step again; once the root view has mounted, the session restore and the update
    // controller's start (its own version read) follow.
    expect(commands.slice(0, 3)).toEqual(["desktop_environment", "desktop_environment", "plugin:app|version"]);
    expect(commands.slice(3, 5)).toEqual(["credential_read", "plugin:app|version"]);
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(screen.queryByText("Desktop 初始化失败")).toBeNull();
  });

  it("shows a plain object rejection as its JSON text", async () => {
    bridge = installFakeBridge({
      desktop_environment: () => {
        throw { code: "x", message: "y" };
      },
    });
    await act(() => bootDesktopApp());
    expect(screen.getByRole("alert")).toHaveTextContent('{"code":"x","message":"y"}');
  });

  it("shows the initialising card while composing", async () => {
    let release: (value: unknown) => void = () => {};
    bridge = installFakeBridge({ desktop_environment: () => new Promise((resolve) => (release = resolve)) });
    const booting = bootDesktopApp();
    await act(async () => {});
    expect(screen.getByRole("status")).toHaveTextContent("正在初始化 Tessary…");
    release(null);
    await act(() => booting);
    expect(screen.getByRole("alert")).toHaveTextContent("Desktop 原生环境配置不可用。");
  });
});
