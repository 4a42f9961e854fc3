import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import {
  createSessionHarness,
  DEMO_USER,
  type HarnessOptions,
  type SessionHarness,
} from "../../session/testing/sessionHarness";
import { FakeConversationStore } from "../../runs/testing/fakeConversationStore";
import { frameStores } from "../testing/frameFakes";
import { SessionGate } from "./SessionGate";
// The program fetches the signed-in frame while the gate waits; loaded here up front likewise, so
// its first compile under the test runner does not count against a wait for the screen.
import "../frame/DesktopFrame";

const SCHOOLS = { status: 200, body: [{ id: 3, name: "示例医学院" }] };
const UNCONFIRMED = { ...DEMO_USER, school_id: null, school_name: null, school_selection_confirmed: false };

let harness: SessionHarness | undefined;
beforeEach(() => localStorage.clear());
afterEach(() => harness?.uninstall());

function renderGate(options: HarnessOptions, beforeRender: () => void = () => {}) {
  harness = createSessionHarness({ ...options, routes: { "GET /api/academic/schools": SCHOOLS, ...options.routes } });
  beforeRender();
  const store = new FakeConversationStore([{ id: 1, title: "第一个对话", updated_at: "2025-01-01T00:00:00.000Z" }]);
  render(<SessionGate session={harness.session} runtime={store} {...frameStores()} />);
  return { h: harness, store };
}

describe("SessionGate", { timeout: 15_000 }, () => {
  it("restores while showing the status card, then shows the login without a message", async () => {
    let release!: () => void;
    const held = new Promise<null>((resolve) => (release = () => resolve(null)));
    // The fake bridge answers at once; hold the read so the card can be seen.
    const { h } = renderGate({}, () => {
      window.__TESSARY_IPC__!.invoke = () => held;
    });
    expect(screen.getByRole("status")).toHaveTextContent("正在恢复安全会话…");
    await act(async () => release());
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(h.statuses).toEqual(["restoring", "unauthenticated"]);
  });

  it("clears a rejected stored token exactly once and shows the login", async () => {
    const { h } = renderGate({
      storedToken: "old",
      routes: { "GET /api/auth/me": { status: 401, body: { detail: "Not authenticated" } } },
    });
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(h.credentialCommands()).toEqual(["credential_read", "credential_clear"]);
    expect(h.keyring.token).toBeNull();
  });

  it("signs in, asks for the school first, then opens the frame", async () => {
    const { store } = renderGate({
      routes: {
        "POST /api/auth/login": { status: 200, body: { access_token: "tok", user: UNCONFIRMED } },
        "PATCH /api/auth/me": {
          status: 200,
          body: { ...UNCONFIRMED, school_id: 3, school_name: "示例医学院", school_selection_confirmed: true },
        },
      },
    });
    await userEvent.type(await screen.findByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "demo-password");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("heading", { name: "选择你的学校" })).toBeInTheDocument();
    await screen.findByRole("option", { name: "示例医学院" });
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "学校" }), "3");
    await userEvent.click(screen.getByRole("button", { name: "进入工作台" }));
    expect(await screen.findByRole("navigation", { name: "对话列表" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /demo/ })).toHaveTextContent("示例医学院");
    expect(store.activate).toHaveBeenCalledOnce();
  });

  it("signs out from the school screen", async () => {
    const { h } = renderGate({
      storedToken: "tok",
      routes: { "GET /api/auth/me": { status: 200, body: UNCONFIRMED } },
    });
    await userEvent.click(await screen.findByRole("button", { name: "退出登录" }));
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(h.keyring.token).toBeNull();
  });

  it("shows the signing-out card and leaves the frame, deactivating the stores", async () => {
    let release!: () => void;
    const { h, store } = renderGate({
      storedToken: "tok",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    await userEvent.click(await screen.findByRole("button", { name: /demo/ }));
    const invoke = window.__TESSARY_IPC__!.invoke;
    const held = new Promise<void>((resolve) => (release = resolve));
    window.__TESSARY_IPC__!.invoke = async (cmd, ...rest) => {
      await held;
      return invoke(cmd, ...rest);
    };
    await userEvent.click(screen.getByRole("menuitem", { name: "退出登录" }));
    expect(screen.getByRole("status")).toHaveTextContent("正在安全退出…");
    expect(store.deactivate).toHaveBeenCalledOnce();
    await act(async () => release());
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(h.statuses.slice(-2)).toEqual(["signingOut", "unauthenticated"]);
  });

  it("shows a failed restore as the error card; 重试 restores again", async () => {
    const { h } = renderGate({
      storedToken: "tok",
      credentialFailures: {
        credential_read: { operation: "read", message: "Couldn't access platform storage: locked" },
      },
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER } },
    });
    expect(await screen.findByRole("heading", { name: "Desktop 初始化失败" })).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent(
      "读取系统凭据失败：read: Couldn't access platform storage: locked",
    );
    delete h.failures.credential_read;
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    expect(await screen.findByRole("navigation", { name: "对话列表" })).toBeInTheDocument();
  });

  it("shows a credential that could not be stored, and 重试 returns to the login with the notice", async () => {
    renderGate({
      credentialFailures: { credential_write: { operation: "write", message: "Platform failure: denied" } },
      routes: { "POST /api/auth/login": { status: 200, body: { access_token: "tok", user: DEMO_USER } } },
    });
    await userEvent.type(await screen.findByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "pw");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("写入系统凭据失败：write: Platform failure: denied");
    await userEvent.click(screen.getByRole("button", { name: "重试" }));
    await waitFor(() => expect(screen.getByRole("alert")).toHaveTextContent("系统凭据未能保存，请重新登录。"));
    expect(screen.getByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
  });

  it("returns to the login when a signed request is answered 401", async () => {
    const { h } = renderGate({
      storedToken: "tok",
      routes: { "GET /api/auth/me": { status: 200, body: DEMO_USER }, "GET /api/conversations": { status: 401 } },
    });
    await screen.findByRole("navigation", { name: "对话列表" });
    await act(async () => {
      await h.signedRequest().catch(() => undefined);
    });
    expect(await screen.findByRole("heading", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(h.statuses).not.toContain("signingOut");
  });
});
