// The rewards domain: the invitation summary and moving its balance into the platform balance.
import { expectRecord, isNonNegativeNumber } from "./accountAnswers";
import type { AccountCore, RefreshOptions, Running } from "./accountCore";
import type { UsageDomain } from "./usageDomain";

export class RewardsDomain {
  private conversion: Running<unknown> | null = null;

  constructor(
    private readonly core: AccountCore,
    private readonly usage: UsageDomain,
  ) {}

  /** Drops the work of a lifecycle that ended. */
  reset(): void {
    this.conversion = null;
  }

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    return core.runDomainRefresh(
      {
        domain: "rewards",
        action: "refresh_rewards",
        fallback: "加载邀请奖励失败",
        loader: async () => {
          const summary = expectRecord(await core.ports.invite.getInviteSummary());
          return { inviteSummary: summary, conversion: core.data("rewards").conversion };
        },
        after: null,
      },
      options,
    );
  }

  convertAll(): Promise<unknown> {
    const core = this.core;
    return core.guarded(() => {
      const token = core.requireActive("rewards", "reward_conversion");
      if (this.conversion) return this.conversion.promise;
      const summary = core.data("rewards").inviteSummary;
      if (!summary) throw core.issue("rewards", "reward_conversion", "invalid_input", "邀请奖励尚未加载，请先刷新");
      const balance = summary.cash_wallet_balance;
      if (!isNonNegativeNumber(balance))
        throw core.issue("rewards", "reward_conversion", "invalid_response", "邀请积分余额无效，请刷新后重试");
      if (balance === 0) throw core.issue("rewards", "reward_conversion", "invalid_input", "当前没有可转入的邀请积分");
      const slot: Running<unknown> = { lifecycle: token, promise: Promise.resolve() };
      this.conversion = slot;
      slot.promise = this.convert(token, balance).finally(() => {
        if (this.conversion !== slot) return;
        this.conversion = null;
        if (core.isCurrent(token))
          core.publishDomain("rewards", {
            data: { ...core.data("rewards"), conversion: { status: "idle", amount: null } },
          });
      });
      return slot.promise;
    });
  }

  private async convert(token: number, amount: number): Promise<unknown> {
    const core = this.core;
    core.publishDomain("rewards", {
      issue: null,
      data: { ...core.data("rewards"), conversion: { status: "submitting", amount } },
    });
    try {
      const answer = await core.ports.wallet.transferCashWalletToBalance({ amount });
      core.ensureCurrent("reward_conversion", token);
      await Promise.allSettled([this.load({ afterChange: true }), this.usage.load({ afterChange: true })]);
      core.ensureCurrent("reward_conversion", token);
      return answer;
    } catch (error) {
      throw core.actionFailure("rewards", "reward_conversion", token, "邀请积分转入失败", error);
    }
  }
}
