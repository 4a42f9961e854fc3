import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useSyncExternalStore } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { LoginScreen } from "./LoginScreen";
import { createSessionHarness, DEMO_USER, type HarnessOptions, type SessionHarness } from "./testing/sessionHarness";
import type { AuthSession } from "./sessionTypes";

const SCHOOLS = { status: 200, body: [{ id: 3, name: "示例医学院" }] };
const SIGNED_IN = { status: 200, body: { access_token: "tok", user: DEMO_USER } };

/** The login screen fed from the session the way the gate feeds it. */
function ConnectedLogin({ session }: { session: AuthSession }) {
  const snapshot = useSyncExternalStore(session.subscribe, session.getSnapshot);
  return <LoginScreen session={session} pending={snapshot.status === "authenticating"} message={snapshot.message} />;
}

let harness: SessionHarness | undefined;
afterEach(() => {
  harness?.uninstall();
  vi.useRealTimers();
});

async function renderLogin(method: "password" | "sms", routes: HarnessOptions["routes"] = {}) {
  harness = createSessionHarness({ method, routes: { "GET /api/academic/schools": SCHOOLS, ...routes } });
  render(<ConnectedLogin session={harness.session} />);
  await screen.findByRole("option", { name: "示例医学院" });
  return harness;
}

const sent = (route: string) =>
  harness!.requests.filter((request) => request.route === route).map((request) => request.body);
const alertText = () => screen.queryByRole("alert")?.textContent ?? null;

describe("LoginScreen, password method", { timeout: 15_000 }, () => {
  it("shows the local texts", async () => {
    await renderLogin("password");
    expect(screen.getByRole("region", { name: "登录本地工作台" })).toBeInTheDocument();
    expect(screen.getByText("本地开发")).toBeInTheDocument();
    expect(screen.getByText("使用账号密码，连接本地科研服务。")).toBeInTheDocument();
    expect(screen.getByText("登录凭据保存在本机系统凭据管理器中。")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "登录" })).toBeInTheDocument();
    expect(screen.queryByLabelText("手机号")).toBeNull();
  });

  it.each([
    ["", "pw"],
    ["   ", "pw"],
    ["demo", ""],
  ])("refuses the user name %j with the password %j", async (name, password) => {
    await renderLogin("password");
    if (name) await userEvent.type(screen.getByLabelText("账号"), name);
    if (password) await userEvent.type(screen.getByLabelText("密码"), password);
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(alertText()).toBe("请输入账号和密码。");
    expect(sent("POST /api/auth/login")).toEqual([]);
  });

  it.each([
    ["", { username: "demo", password: " secret " }],
    ["none", { username: "demo", password: " secret ", school_id: null }],
    ["3", { username: "demo", password: " secret ", school_id: 3 }],
  ])("signs in with the school choice %j as %j", async (choice, body) => {
    await renderLogin("password", { "POST /api/auth/login": SIGNED_IN });
    if (choice) await userEvent.selectOptions(screen.getByRole("combobox", { name: "学校" }), choice);
    await userEvent.type(screen.getByLabelText("账号"), "  demo ");
    await userEvent.type(screen.getByLabelText("密码"), " secret ");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(sent("POST /api/auth/login")).toEqual([body]);
  });

  it("shows the service's refusal, and editing a field clears it", async () => {
    await renderLogin("password", { "POST /api/auth/login": { status: 400, body: { detail: "账号或密码错误" } } });
    await userEvent.type(screen.getByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "bad");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("账号或密码错误");
    expect(screen.getByRole("button", { name: "登录" }).closest("form")).toHaveAccessibleDescription("账号或密码错误");
    await userEvent.type(screen.getByLabelText("密码"), "x");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("shows a malformed sign-in answer as a message instead of failing", async () => {
    await renderLogin("password", {
      "POST /api/auth/login": { status: 200, body: { access_token: "tok", user: "demo" } },
    });
    await userEvent.type(screen.getByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "pw");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("登录失败：服务返回的用户信息无效。");
    expect(harness!.credentialCommands()).toEqual([]);
  });

  it("toggles the password between hidden and plain text", async () => {
    await renderLogin("password");
    const field = screen.getByLabelText("密码");
    expect(field).toHaveAttribute("type", "password");
    await userEvent.click(screen.getByRole("button", { name: "显示", pressed: false }));
    expect(field).toHaveAttribute("type", "text");
    expect(screen.getByRole("button", { name: "隐藏", pressed: true })).toBeInTheDocument();
  });

  it("disables the form and shows 正在登录… while signing in", async () => {
    let release: () => void = () => {};
    const held = new Promise<typeof SIGNED_IN>((resolve) => (release = () => resolve(SIGNED_IN)));
    await renderLogin("password", { "POST /api/auth/login": () => held });
    await userEvent.type(screen.getByLabelText("账号"), "demo");
    await userEvent.type(screen.getByLabelText("密码"), "pw");
    await userEvent.click(screen.getByRole("button", { name: "登录" }));
    const submit = screen.getByRole("button", { name: "正在登录…" });
    expect(submit).toBeDisabled();
    for (const name of ["账号", "密码"]) expect(screen.getByLabelText(name)).toBeDisabled();
    expect(screen.getByRole("combobox", { name: "学校" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "显示" })).toBeDisabled();
    await act(async () => release());
  });
});

describe("LoginScreen, SMS method", { timeout: 15_000 }, () => {
  async function fill({ phone = "13800000000", code = "123456", agree = true } = {}) {
    if (phone) await userEvent.type(screen.getByLabelText("手机号"), phone);
    if (code) await userEvent.type(screen.getByLabelText("验证码"), code);
    if (agree) await userEvent.click(screen.getByRole("checkbox", { name: "我已阅读并同意" }));
  }
  const submit = () => userEvent.click(screen.getByRole("button", { name: "登录 / 注册" }));

  it("shows the production texts", async () => {
    await renderLogin("sms");
    expect(screen.getByRole("region", { name: "欢迎使用 Tessary" })).toBeInTheDocument();
    expect(screen.getByText("与你的 Web 账户相通，研究记录随时继续。")).toBeInTheDocument();
    expect(screen.getByLabelText("手机号")).toHaveAttribute("maxlength", "11");
    expect(screen.getByLabelText("验证码")).toHaveAttribute("maxlength", "8");
  });

  it.each([
    ["23800000000", "请输入有效的 11 位手机号。"],
    ["1380000000", "请输入有效的 11 位手机号。"],
    ["1380000000a", "请输入有效的 11 位手机号。"],
  ])("refuses the phone %j with %s", async (phone, text) => {
    await renderLogin("sms");
    await fill({ phone });
    await submit();
    expect(alertText()).toBe(text);
    expect(harness!.requests.filter((r) => r.route.startsWith("POST"))).toEqual([]);
  });

  it.each([
    ["123", "请输入有效的短信验证码。"],
    ["12a4", "请输入有效的短信验证码。"],
    ["123456789", "请输入有效的短信验证码。"],
  ])("refuses the code %j", async (code, text) => {
    await renderLogin("sms");
    await fill({ code: "" });
    fireEvent.change(screen.getByLabelText("验证码"), { target: { value: code } });
    await submit();
    expect(alertText()).toBe(text);
    expect(sent("POST /api/auth/sms/login")).toEqual([]);
  });

  it.each([["1234"], ["12345678"]])("accepts the code %j", async (code) => {
    await renderLogin("sms", { "POST /api/auth/sms/login": SIGNED_IN });
    await fill({ code });
    await submit();
    expect(sent("POST /api/auth/sms/login")).toEqual([{ phone_number: "13800000000", code, invite_code: null }]);
  });

  it("checks the agreement last", async () => {
    await renderLogin("sms");
    await fill({ agree: false });
    await submit();
    expect(alertText()).toBe("请先阅读并同意用户服务协议和隐私政策。");
  });

  it("trims the phone and code, upper-cases the invitation code and sends the school", async () => {
    await renderLogin("sms", { "POST /api/auth/sms/login": SIGNED_IN });
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "学校" }), "none");
    await userEvent.click(screen.getByText("有邀请码？（选填）"));
    await userEvent.type(screen.getByLabelText("邀请码"), " ab12 ");
    expect(screen.getByLabelText("邀请码")).toHaveValue(" AB12 ");
    fireEvent.change(screen.getByLabelText("手机号"), { target: { value: " 13800000000 " } });
    await userEvent.type(screen.getByLabelText("验证码"), "123456");
    await userEvent.click(screen.getByRole("checkbox", { name: "我已阅读并同意" }));
    await submit();
    expect(sent("POST /api/auth/sms/login")).toEqual([
      { phone_number: "13800000000", code: "123456", invite_code: "AB12", school_id: null },
    ]);
  });

  it("empties the code when the phone changes", async () => {
    await renderLogin("sms");
    await fill({ agree: false });
    await userEvent.type(screen.getByLabelText("手机号"), "{Backspace}");
    expect(screen.getByLabelText("验证码")).toHaveValue("");
  });

  describe("sending the code", () => {
    it.each([
      ["12345", true, "请输入有效的 11 位手机号。"],
      ["13800000000", false, "请先阅读并同意用户服务协议和隐私政策。"],
    ])("with the phone %j and agreement %s shows %s and sends nothing", async (phone, agree, text) => {
      await renderLogin("sms");
      await fill({ phone, code: "", agree });
      await userEvent.click(screen.getByRole("button", { name: "获取验证码" }));
      expect(alertText()).toBe(text);
      expect(sent("POST /api/auth/sms/send-code")).toEqual([]);
    });

    it("shows a refused send as the message", async () => {
      await renderLogin("sms", {
        "POST /api/auth/sms/send-code": { status: 200, body: { success: false, message: "发送过于频繁" } },
      });
      await fill({ code: "" });
      await userEvent.click(screen.getByRole("button", { name: "获取验证码" }));
      expect(await screen.findByRole("alert")).toHaveTextContent("发送过于频繁");
      expect(screen.getByRole("button", { name: "获取验证码" })).toBeEnabled();
    });

    it("sends once on a double click, then counts 60 seconds down", async () => {
      // Only the clock and the countdown's interval are faked; the service answers on real timers.
      vi.useFakeTimers({ toFake: ["setInterval", "clearInterval", "Date"] });
      await renderLogin("sms", {
        "POST /api/auth/sms/send-code": { status: 200, body: { success: true, message: "ok" } },
      });
      await userEvent.type(screen.getByLabelText("手机号"), "13800000000");
      await userEvent.click(screen.getByRole("checkbox", { name: "我已阅读并同意" }));
      const button = screen.getByRole("button", { name: "获取验证码" });
      fireEvent.click(button);
      fireEvent.click(button);
      await screen.findByRole("status");
      expect(sent("POST /api/auth/sms/send-code")).toEqual([{ phone_number: "13800000000" }]);
      expect(screen.getByRole("status")).toHaveTextContent("验证码已发送，请查看手机短信。");
      const countdown = within(screen.getByText(/秒后重发|获取验证码|发送中/).closest("div")!).getByRole("button");
      expect(countdown).toHaveTextContent("60 秒后重发");
      expect(countdown).toBeDisabled();

      await act(async () => vi.advanceTimersByTime(1000));
      expect(countdown).toHaveTextContent("59 秒后重发");
      await act(async () => vi.advanceTimersByTime(58_000));
      expect(countdown).toHaveTextContent("1 秒后重发");
      await act(async () => vi.advanceTimersByTime(1000));
      expect(countdown).toHaveTextContent("获取验证码");
      expect(countdown).toBeEnabled();
      expect(vi.getTimerCount()).toBe(0);
    });
  });

  it("opens the legal documents in a dialog that 关闭 and Escape close", async () => {
    await renderLogin("sms");
    await userEvent.click(screen.getByRole("button", { name: "《用户服务协议》" }));
    const terms = screen.getByRole("dialog", { name: "用户服务协议" });
    expect(within(terms).getByRole("button", { name: "关闭" })).toHaveFocus();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "《隐私政策》" }));
    await userEvent.click(
      within(screen.getByRole("dialog", { name: "隐私政策" })).getByRole("button", { name: "关闭" }),
    );
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
