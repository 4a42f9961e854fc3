import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import type { PageDownloadOutcome } from "../../desktop/bridge";
import { downloadInviteShareImage } from "./downloadInviteShareImage";
import { InviteRewardsSection } from "./InviteRewardsSection";
import { formatPercentage, inviteView } from "./inviteSummaryView";

// The drawing needs a real canvas: the section's part is what it says of the download's outcome.
vi.mock("./downloadInviteShareImage", () => ({ downloadInviteShareImage: vi.fn() }));
vi.mock("qrcode", () => ({ default: { toDataURL: vi.fn(async () => "data:image/png;base64,AAAA") } }));

const SUMMARY = {
  invite_code: "TESSDEMO",
  invite_url: "http://127.0.0.1:18000/invite/TESSDEMO",
  cash_wallet_balance: 36.5,
  cashback_rate: 0.125,
  invited_user_count: 2,
  inviter_reward_total: 36.5,
  invited_reward_total: 10,
  reward_tiers: { "100": 5, "30": "1" },
  rewards: [{ id: 1, reward_amount: 3, reward_role: "inviter", note: "", created_at: "2025-03-05T06:07:00Z" }],
};

describe("invitation summary", () => {
  it.each([
    ["a numeric text balance", { cash_wallet_balance: "36.5" }],
    ["2.5 invited users", { invited_user_count: 2.5 }],
    ["a tier key of 0", { reward_tiers: { "0": 1 } }],
    ["a negative tier reward", { reward_tiers: { "30": -1 } }],
    ["a blank code", { invite_code: " " }],
    ["rewards that are no list", { rewards: {} }],
  ])("is invalid with %s", (_, change) => {
    expect(inviteView({ ...SUMMARY, ...change }, false, "idle")).toMatchObject({
      availability: "invalid",
      transferDisabled: true,
    });
  });

  it("sorts tiers ascending, shows percentages trimmed and disables a zero transfer", () => {
    expect(inviteView(SUMMARY, false, "idle").tiers).toEqual([
      { purchase: 30, reward: 1 },
      { purchase: 100, reward: 5 },
    ]);
    expect(
      [0.1, 0.125, 0.07125].map((rate) =>
        formatPercentage(inviteView({ ...SUMMARY, cashback_rate: rate }, false, "idle").percentage),
      ),
    ).toEqual(["10", "12.5", "7.13"]);
    expect(inviteView({ ...SUMMARY, cash_wallet_balance: 0 }, false, "idle").transferDisabled).toBe(true);
  });

  it("reads a blank tier reward as 0", () => {
    expect(inviteView({ ...SUMMARY, reward_tiers: { "50": "" } }, false, "idle")).toMatchObject({
      availability: "ready",
      tiers: [{ purchase: 50, reward: 0 }],
    });
  });
});

describe("InviteRewardsSection", () => {
  it("renders the rules and records, and copies the code to the clipboard", async () => {
    const user = userEvent.setup();
    const writeText = vi.spyOn(navigator.clipboard, "writeText");
    render(
      <InviteRewardsSection
        inviteSummary={SUMMARY}
        loading={false}
        conversionStatus="idle"
        issue={null}
        onRefresh={vi.fn()}
        onConvertAll={vi.fn()}
        onClearIssue={vi.fn()}
      />,
    );
    expect(screen.getByText("受邀用户购买 30.00 积分，可获得 1.00 平台积分奖励。")).toBeInTheDocument();
    expect(screen.getByText("邀请人可获得受邀用户实际购买积分的 12.5% 作为邀请积分。")).toBeInTheDocument();
    expect(screen.getByText("当前可转入 36.50 邀请积分。转入后可用于平台任务，且不可撤销。")).toBeInTheDocument();
    expect(screen.getByText("邀请人积分奖励")).toBeInTheDocument();
    expect(await screen.findByRole("img", { name: "Tessary 邀请二维码" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "复制邀请码" }));
    expect(writeText).toHaveBeenCalledWith("TESSDEMO");
    expect(await screen.findByText("邀请码已复制")).toBeInTheDocument();
  });

  it("says so when there is no clipboard, and shows an invalid summary's text without the content", async () => {
    const user = userEvent.setup();
    const original = Object.getOwnPropertyDescriptor(navigator, "clipboard");
    Object.defineProperty(navigator, "clipboard", { value: undefined, configurable: true });
    try {
      const { rerender } = render(
        <InviteRewardsSection
          inviteSummary={SUMMARY}
          loading={false}
          conversionStatus="idle"
          issue={null}
          onRefresh={vi.fn()}
          onConvertAll={vi.fn()}
          onClearIssue={vi.fn()}
        />,
      );
      await user.click(screen.getByRole("button", { name: "复制邀请码" }));
      expect(await screen.findByRole("alert")).toHaveTextContent("当前环境不支持剪贴板写入");
      rerender(
        <InviteRewardsSection
          inviteSummary={{ ...SUMMARY, rewards: null }}
          loading={false}
          conversionStatus="idle"
          issue={null}
          onRefresh={vi.fn()}
          onConvertAll={vi.fn()}
          onClearIssue={vi.fn()}
        />,
      );
      expect(screen.getByText("邀请奖励信息暂不可用，请刷新后重试。")).toBeInTheDocument();
    } finally {
      if (original) Object.defineProperty(navigator, "clipboard", original);
    }
  });

  it.each<[string, PageDownloadOutcome, "status" | "alert", string]>([
    [
      "where it was saved",
      { status: "saved", path: "/home/u/下载/Tessary-邀请-TESSDEMO (1).png" },
      "status",
      "分享图已保存到 /home/u/下载/Tessary-邀请-TESSDEMO (1).png",
    ],
    ["a cancel", { status: "cancelled" }, "status", "分享图下载已取消"],
    [
      "where it could not be saved, and why",
      { status: "failed", path: "/home/u/下载/Tessary-邀请-TESSDEMO.png", message: "Permission denied" },
      "alert",
      "分享图未能保存到 /home/u/下载/Tessary-邀请-TESSDEMO.png（Permission denied）",
    ],
    [
      "a failure before a place was chosen",
      { status: "failed", path: null, message: "Load request cancelled" },
      "alert",
      "分享图下载失败（Load request cancelled）",
    ],
    ["a failure without a reason", { status: "failed", path: null, message: "" }, "alert", "分享图下载失败"],
  ])("says %s once the share image's download ends", async (_name, outcome, role, text) => {
    const user = userEvent.setup();
    let end!: (outcome: PageDownloadOutcome) => void;
    vi.mocked(downloadInviteShareImage).mockResolvedValue({
      outcome: new Promise<PageDownloadOutcome>((resolve) => (end = resolve)),
    });
    render(
      <InviteRewardsSection
        inviteSummary={SUMMARY}
        loading={false}
        conversionStatus="idle"
        issue={null}
        onRefresh={vi.fn()}
        onConvertAll={vi.fn()}
        onClearIssue={vi.fn()}
      />,
    );
    await screen.findByRole("img", { name: "Tessary 邀请二维码" });
    await user.click(screen.getByRole("button", { name: "下载分享图" }));
    expect(await screen.findByText("分享图已开始下载")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "下载分享图" })).toBeEnabled();
    await act(async () => end(outcome));
    expect(await screen.findByRole(role)).toHaveTextContent(text);
    expect(screen.queryByText("分享图已开始下载")).toBeNull();
  });

  it("keeps a later message when the share image's download ends after it", async () => {
    const user = userEvent.setup();
    let end!: (outcome: PageDownloadOutcome) => void;
    vi.mocked(downloadInviteShareImage).mockResolvedValue({
      outcome: new Promise<PageDownloadOutcome>((resolve) => (end = resolve)),
    });
    render(
      <InviteRewardsSection
        inviteSummary={SUMMARY}
        loading={false}
        conversionStatus="idle"
        issue={null}
        onRefresh={vi.fn()}
        onConvertAll={vi.fn()}
        onClearIssue={vi.fn()}
      />,
    );
    await screen.findByRole("img", { name: "Tessary 邀请二维码" });
    await user.click(screen.getByRole("button", { name: "下载分享图" }));
    await screen.findByText("分享图已开始下载");
    await user.click(screen.getByRole("button", { name: "复制邀请码" }));
    await screen.findByText("邀请码已复制");
    await act(async () => end({ status: "saved", path: "/home/u/下载/a.png" }));
    expect(screen.getByText("邀请码已复制")).toBeInTheDocument();
    expect(screen.queryByText(/分享图已保存到/)).toBeNull();
  });
});
