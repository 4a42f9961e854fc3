import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { deferred } from "../../test/deferred";
import { fakeAccountPorts } from "../testing/fakeAccountPorts";
import { renderCentre } from "../testing/renderCentre";

vi.mock("qrcode", () => ({
  default: { toDataURL: vi.fn(async (content: string) => `data:image/png;base64,${btoa(content)}`) },
}));

const DEFERRAL = "。已保留当前页面，请先保存、提交或清空未完成内容，再查看应用更新。";

describe("SettingsCentre", () => {
  it("saves the school, then lists an unsaved change as a blocker until the saved value is chosen again", async () => {
    const user = userEvent.setup();
    const { updater, ports } = await renderCentre("profile");
    const school = screen.getByLabelText("学校");
    expect(school).toHaveValue("2");
    await user.selectOptions(school, "1");
    expect(updater.getSnapshot().blockers).toEqual(["学校修改尚未保存"]);
    await user.selectOptions(school, "2");
    expect(updater.getSnapshot().blockers).toEqual([]);

    await user.selectOptions(school, "none");
    await user.click(screen.getByRole("button", { name: "保存学校" }));
    expect(await screen.findByRole("status")).toHaveTextContent(
      "学校已更新，新提交任务按此归类；已有论文格式和历史用量保持不变。",
    );
    expect(ports.userAuth.updateMe).toHaveBeenCalledWith({ school_id: null });
    expect(screen.getByLabelText("学校")).toHaveValue("none");
  });

  it("keeps the withdrawal section with the deferral notice when a blank note is typed, also for the frame's guard", async () => {
    const user = userEvent.setup();
    const { beforeOpenUpdateRef } = await renderCentre("withdraw");
    await user.type(await screen.findByLabelText("备注（可选）"), " ");
    await user.click(screen.getByRole("button", { name: /应用设置/ }));
    expect(screen.getByText(`提现备注尚未提交${DEFERRAL}`)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: /积分提现/ })).toHaveAttribute("aria-current", "page");
    let allowed = true;
    act(() => {
      allowed = beforeOpenUpdateRef.current!();
    });
    expect(allowed).toBe(false);
  });

  it("lists the submitting blocker once while a withdrawal runs, and reports the created request after a failed reload", async () => {
    const user = userEvent.setup();
    const ports = fakeAccountPorts();
    const { updater } = await renderCentre("withdraw", ports);
    const created = deferred<unknown>();
    ports.withdraw.createWithdrawRequest.mockReturnValueOnce(created.promise);
    await user.click(await screen.findByRole("button", { name: "申请提现 36.50" }));
    await waitFor(() => expect(updater.getSnapshot().blockers).toEqual(["账户操作正在提交，请等待结果"]));
    ports.withdraw.listWithdrawRequests.mockRejectedValueOnce(new Error("内部错误"));
    created.resolve({ id: 7, amount: 36.5, status: "pending" });
    expect(await screen.findByText("积分提现申请已提交，等待后台审核。")).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent("内部错误");
    await waitFor(() => expect(updater.getSnapshot().blockers).toEqual([]));
  });

  it("shows usage figures and the first ten transactions", async () => {
    const ports = fakeAccountPorts();
    const transactions = Array.from({ length: 12 }, (_, i) => ({
      id: i,
      account_type: i === 0 ? "cash_wallet" : "platform",
      transaction_type: "charge",
      amount: i === 0 ? 3.6 : -0.5,
      created_at: "2025-03-05T06:07:00.000Z",
    }));
    ports.wallet.getWallet.mockResolvedValue({ wallet: { balance: 100 }, transactions });
    ports.usage.listUsage.mockResolvedValue([
      { total_tokens: 1200000, delivered_images: 0, billable_amount: "2.5" },
      { total_tokens: 34567, billable_amount: 0.5 },
    ]);
    await renderCentre("usage", ports);
    const figures = screen.getByLabelText("积分与用量概览");
    expect(within(figures).getByText("100.00")).toBeInTheDocument();
    expect(within(figures).getByText("1,234,567")).toBeInTheDocument();
    expect(within(figures).getByText("文本输入与输出合计")).toBeInTheDocument();
    expect(within(figures).getByText("3.00")).toBeInTheDocument();
    expect(screen.getAllByRole("listitem")).toHaveLength(10);
    expect(screen.getByText("+3.60")).toHaveClass("positive");
    expect(screen.getByText("邀请积分 · charge")).toBeInTheDocument();
  });

  it("submits a message, empties the fields and shows the history with its labels", async () => {
    const user = userEvent.setup();
    const ports = fakeAccountPorts();
    ports.feedback.listMyFeedback.mockResolvedValue([
      { id: 1, category: "other", content: "<b>x</b>", status: "", created_at: "2025-03-05T06:07:00Z" },
    ]);
    await renderCentre("support", ports);
    expect(await screen.findByText("<b>x</b>")).toBeInTheDocument();
    expect(screen.getByText("other")).toBeInTheDocument();
    expect(screen.getByText("状态未知")).toBeInTheDocument();
    await user.selectOptions(screen.getByLabelText("留言类型"), "bug");
    await user.type(screen.getByLabelText("留言内容"), "  页面空白 ");
    await user.click(screen.getByRole("button", { name: "提交留言" }));
    expect(await screen.findByText("留言已提交。")).toBeInTheDocument();
    expect(ports.feedback.createFeedback).toHaveBeenCalledWith({ category: "bug", content: "页面空白", contact: null });
    expect(screen.getByLabelText("留言内容")).toHaveValue("");
    expect(screen.getByLabelText("留言类型")).toHaveValue("bug");
  });

  it("stops polling a pending payment when the recharge section is left, and polls again on return", async () => {
    const user = userEvent.setup();
    const { scheduler, ports } = await renderCentre("recharge");
    // The section loads its configuration first; a loaded machine can take a while.
    await user.click(await screen.findByRole("button", { name: /微信购买/ }, { timeout: 15_000 }));
    await waitFor(() => expect(scheduler.pending()).toEqual([2000]));
    await user.click(screen.getByRole("button", { name: /积分与使用/ }));
    expect(scheduler.pending()).toEqual([]);
    await user.click(screen.getByRole("button", { name: /充值与订单/ }));
    await waitFor(() => expect(scheduler.pending()).toEqual([2000]));
    expect(ports.payment.getRechargeOrder).not.toHaveBeenCalled();
    act(() => scheduler.advance(2000));
    await waitFor(() => expect(ports.payment.getRechargeOrder).toHaveBeenCalledTimes(1));
  }, 40_000);
});
