import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { pendingOrder } from "../testing/fakeAccountPorts";
import { RechargeSection, type RechargeSectionProps } from "./RechargeSection";

const toDataURL = vi.hoisted(() => vi.fn(async (content: string) => `data:image/png;base64,${btoa(content)}`));
vi.mock("qrcode", () => ({ default: { toDataURL } }));

function renderSection(props: Partial<RechargeSectionProps> = {}) {
  const all: RechargeSectionProps = {
    config: { allowed_amounts: [30, 50, 100] },
    orders: [],
    checkout: null,
    loading: false,
    issue: null,
    onRefresh: vi.fn(async () => undefined),
    onCreatePayment: vi.fn(async () => undefined),
    onCloseCheckout: vi.fn(),
    onClearIssue: vi.fn(),
    ...props,
  };
  return { ...render(<RechargeSection {...all} />), props: all };
}

describe("RechargeSection", () => {
  it("starts with the first amount, follows a reload that drops it, and names channel and amount on the button", async () => {
    const user = userEvent.setup();
    const { rerender, props } = renderSection();
    expect(screen.getByRole("button", { name: "微信购买 30.00 积分" })).toBeEnabled();
    await user.click(screen.getByRole("button", { name: /50.00/ }));
    await user.click(screen.getByRole("button", { name: "支付宝" }));
    await user.click(screen.getByRole("button", { name: "支付宝购买 50.00 积分" }));
    expect(props.onCreatePayment).toHaveBeenCalledWith(50, "alipay");
    rerender(<RechargeSection {...props} config={{ allowed_amounts: [100, 300] }} />);
    expect(screen.getByRole("button", { name: "支付宝购买 100.00 积分" })).toBeInTheDocument();
    rerender(<RechargeSection {...props} config={{}} />);
    expect(screen.getByText("平台当前没有开放的充值档位。")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "请选择积分档位" })).toBeDisabled();
  });

  it.each([
    ["NOTPAY", "待支付", true],
    ["userpaying", "待支付", true],
    ["paid", "已支付", false],
    ["weird", "状态未知", false],
  ])("a checkout whose order reads %s shows %s", async (status, label, qr) => {
    renderSection({
      checkout: { order: pendingOrder("R9", status), code_url: "weixin://pay/9", display_qr_content: "" },
    });
    const card = screen.getByRole("region", { name: "当前支付订单" });
    expect(card).toHaveTextContent(label);
    if (qr) {
      expect(await screen.findByRole("img", { name: "微信支付二维码" })).toHaveAttribute(
        "src",
        `data:image/png;base64,${btoa("weixin://pay/9")}`,
      );
      expect(toDataURL).toHaveBeenLastCalledWith(
        "weixin://pay/9",
        expect.objectContaining({ width: 220, margin: 2, errorCorrectionLevel: "M" }),
      );
    } else {
      await waitFor(() => expect(screen.queryByRole("img")).toBeNull());
    }
  });

  it("shows a refused creation in the message bar and a QR failure in the card", async () => {
    const user = userEvent.setup();
    toDataURL.mockRejectedValueOnce(new Error(""));
    renderSection({
      checkout: { order: pendingOrder("R1"), payment_url: "https://pay.example.test/1" },
      onCreatePayment: vi.fn(async () => {
        throw new Error("已有待支付充值订单");
      }),
    });
    expect(await screen.findByText("支付二维码生成失败")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "微信购买 30.00 积分" }));
    await waitFor(() =>
      expect(document.querySelector(".account-ui-inline-error")).toHaveTextContent("已有待支付充值订单"),
    );
  });

  it("closes the whole message bar with 关闭: the screen's refusal and the store's issue", async () => {
    const user = userEvent.setup();
    const { props, rerender } = renderSection({
      issue: "已有待支付充值订单",
      onCreatePayment: vi.fn(async () => {
        throw new Error("已有待支付充值订单");
      }),
    });
    await user.click(screen.getByRole("button", { name: "微信购买 30.00 积分" }));
    await screen.findByRole("alert");
    await user.click(screen.getByRole("button", { name: "关闭" }));
    expect(props.onClearIssue).toHaveBeenCalled();
    rerender(<RechargeSection {...props} issue={null} />);
    expect(screen.queryByRole("alert")).toBeNull();

    // A refusal of the screen's own, with no issue in the store, can be closed too.
    await user.click(screen.getByRole("button", { name: "微信购买 30.00 积分" }));
    await screen.findByRole("alert");
    await user.click(screen.getByRole("button", { name: "关闭" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it.each<[object, string]>([
    [{}, "no QR text at all"],
    [{ display_qr_content: "", code_url: "", payment_url: "" }, "empty QR texts"],
    [{ code_url: 42 }, "a QR text that is not text"],
  ])("a pending checkout with %j (%s) says the code is missing instead of waiting for it", (view) => {
    renderSection({ checkout: { order: { ...pendingOrder("R2"), expired_at: undefined }, ...view } as never });
    const card = screen.getByRole("region", { name: "当前支付订单" });
    expect(within(card).getByRole("alert")).toHaveTextContent("支付服务没有返回支付二维码，请关闭后重新下单。");
    expect(card).not.toHaveTextContent("正在生成支付二维码…");
    expect(card).not.toHaveTextContent("前完成支付");
  });
});
