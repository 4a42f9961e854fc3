// The usage domain: the wallet's balances and the recent usage records.
import { expectList, expectRecord } from "./accountAnswers";
import type { AccountCore, RefreshOptions } from "./accountCore";

export class UsageDomain {
  constructor(private readonly core: AccountCore) {}

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    return core.runDomainRefresh(
      {
        domain: "usage",
        action: "refresh_usage",
        fallback: "加载积分或用量失败",
        loader: async () => {
          const [wallet, usage] = await Promise.all([core.ports.wallet.getWallet(), core.ports.usage.listUsage(50)]);
          return { walletOverview: expectRecord(wallet), usageRecords: expectList(usage) };
        },
        after: null,
      },
      options,
    );
  }
}
