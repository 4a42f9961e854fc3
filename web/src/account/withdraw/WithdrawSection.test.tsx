import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import type { WithdrawPlatform } from "./desktopWithdrawPlatform";
import { isConfirmable, requestNote } from "./withdrawLabels";
import { WithdrawSection, type WithdrawSectionProps } from "./WithdrawSection";

vi.mock("qrcode", () => ({ default: { toDataURL: vi.fn(async () => "data:image/png;base64,AAAA") } }));

const RULES = { cash_wallet_balance: 36.5, withdraw_min_amount: 10, shortfall_amount: 0, can_apply: true };
const WAITING = {
  id: 5,
  amount: 36.5,
  status: "waiting_user_confirm",
  channel: "wechat",
  transfer_package_info: "pkg",
  transfer_status: "WAIT_USER_CONFIRM",
  created_at: "2025-03-05T06:07:00Z",
};

function platform(): WithdrawPlatform {
  return {
    startBinding: vi.fn(async () => ({
      kind: "qr" as const,
      content: "https://open.example.test/b",
      title: "微信扫码绑定",
      description: "d",
    })),
    confirm: vi.fn(async () => ({
      kind: "qr" as const,
      content: "https://pay.example.test/c",
      title: "微信扫码确认收款",
      description: "d",
    })),
  };
}

function props(change: Partial<WithdrawSectionProps> = {}): WithdrawSectionProps {
  return {
    rules: RULES,
    requests: [],
    wechatBindStatus: { is_bound: false, is_configured: true },
    bindingStatus: "idle",
    submissionStatus: "idle",
    confirmation: { status: "idle", requestId: null },
    loading: false,
    issue: null,
    platform: platform(),
    onRefresh: vi.fn(async () => undefined),
    onSubmitAll: vi.fn(async () => undefined),
    onClearIssue: vi.fn(),
    unsavedCheck: { current: null },
    ...change,
  };
}

describe("withdrawal labels", () => {
  it.each([
    [WAITING, true],
    [{ ...WAITING, status: "transferring", transfer_status: "success" }, false],
    [{ ...WAITING, channel: "alipay" }, false],
    [{ ...WAITING, transfer_package_info: "" }, false],
    [{ ...WAITING, status: "paid" }, false],
  ])("confirmable %#", (request, expected) => {
    expect(isConfirmable(request)).toBe(expected);
  });

  it("picks the reject reason before the note, and 无备注 without either", () => {
    expect(requestNote({ reject_reason: "资料不符", note: "n" })).toBe("资料不符");
    expect(requestNote({})).toBe("无备注");
  });
});

describe("WithdrawSection", () => {
  it("opens the binding dialog, closes it on Escape with the focus back, and closes it once the account is bound", async () => {
    const user = userEvent.setup();
    const all = props();
    const { rerender } = render(<WithdrawSection {...all} />);
    expect(screen.getByRole("button", { name: "申请提现 36.50" })).toBeDisabled();
    expect(screen.getByText("请先绑定微信。")).toBeInTheDocument();
    const bind = screen.getByRole("button", { name: "绑定微信" });
    await user.click(bind);
    const dialog = await screen.findByRole("dialog", { name: "微信扫码绑定" });
    expect(screen.getByRole("button", { name: "关闭" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(dialog).not.toBeInTheDocument();
    expect(bind).toHaveFocus();

    await user.click(bind);
    await user.click(await screen.findByRole("button", { name: "我已完成，刷新状态" }));
    expect(all.onRefresh).toHaveBeenCalled();
    await user.click(bind);
    await screen.findByRole("dialog");
    rerender(
      <WithdrawSection
        {...all}
        wechatBindStatus={{ is_bound: true, is_configured: true, openid_masked: "o6_b***Yx2" }}
      />,
    );
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.getByText("已绑定：o6_b***Yx2")).toBeInTheDocument();
  });

  it("keeps Tab and Shift+Tab among the binding dialog's own controls", async () => {
    const user = userEvent.setup();
    render(<WithdrawSection {...props()} />);
    await user.click(screen.getByRole("button", { name: "绑定微信" }));
    const dialog = await screen.findByRole("dialog", { name: "微信扫码绑定" });
    const close = screen.getByRole("button", { name: "关闭" });
    const done = screen.getByRole("button", { name: "我已完成，刷新状态" });
    expect(close).toHaveFocus();
    for (const [keys, expected] of [
      ["{Tab}", done],
      ["{Tab}", close],
      ["{Shift>}{Tab}{/Shift}", done],
      ["{Shift>}{Tab}{/Shift}", close],
    ] as const) {
      await user.keyboard(keys);
      expect(expected).toHaveFocus();
      expect(dialog).toContainElement(document.activeElement as HTMLElement);
    }
  });

  it("keeps the receipt-confirmation dialog open although the account is bound", async () => {
    const user = userEvent.setup();
    const all = props({ wechatBindStatus: { is_bound: true, is_configured: true }, requests: [WAITING] });
    render(<WithdrawSection {...all} />);
    await user.click(screen.getByRole("button", { name: "确认收款" }));
    expect(await screen.findByRole("dialog", { name: "微信扫码确认收款" })).toBeInTheDocument();
    expect(all.platform.confirm).toHaveBeenCalledWith(5);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    await user.click(document.querySelector(".account-ui-dialog-backdrop")!);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("offers the sum again only once a reload answered after a withdrawal went through", async () => {
    const user = userEvent.setup();
    const shown = props({ wechatBindStatus: { is_bound: true, is_configured: true } });
    const view = render(<WithdrawSection {...shown} />);
    const apply = screen.getByRole("button", { name: /^申请提现/ });
    await user.click(apply);
    await waitFor(() => expect(screen.getByText("积分提现申请已提交，等待后台审核。")).toBeInTheDocument());
    // The reload after it failed: the rules on screen are the old ones.
    expect(apply).toBeDisabled();
    expect(screen.getByText("可提现余额尚未刷新，请点击“刷新”后再申请。")).toBeInTheDocument();
    view.rerender(<WithdrawSection {...shown} rules={{ ...RULES }} />);
    expect(apply).toBeEnabled();
    expect(shown.onSubmitAll).toHaveBeenCalledTimes(1);
  });

  it("hides the form for malformed rules but keeps the request list", () => {
    render(<WithdrawSection {...props({ rules: { ...RULES, can_apply: "yes" }, requests: [WAITING] })} />);
    expect(screen.getByRole("alert")).toHaveTextContent("提现规则数据格式无效，请刷新后重试。");
    expect(screen.queryByLabelText("备注（可选）")).toBeNull();
    expect(screen.getByText("待确认收款")).toBeInTheDocument();
  });
});
