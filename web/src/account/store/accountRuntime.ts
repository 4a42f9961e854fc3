// The account store: one facade over the domains the account centre shows, each in a file of its own and
// all sharing one snapshot and lifecycle (accountCore). Read through subscribe/getSnapshot.
import type { SessionUser } from "../../api/contracts/userRecords";
import { AccountCore, initialAccountSnapshot, wallClock } from "./accountCore";
import type {
  AccountDomain,
  AccountRuntimeOptions,
  AccountSnapshot,
  ConfirmationResult,
  ConfirmationTarget,
  FeedbackInput,
  PaymentStart,
  RechargeChannel,
  ServiceRecord,
} from "./accountTypes";
import { FeedbackDomain } from "./feedbackDomain";
import { ProfileDomain } from "./profileDomain";
import { RechargeDomain } from "./rechargeDomain";
import { RewardsDomain } from "./rewardsDomain";
import { UsageDomain } from "./usageDomain";
import { WithdrawDomain } from "./withdrawDomain";

export { initialAccountSnapshot };

export function createAccountRuntime(options: AccountRuntimeOptions): AccountRuntime {
  return new AccountRuntime(options);
}

/** The signed-in user's account: profile, usage, recharge, rewards, withdrawals and feedback. */
export class AccountRuntime {
  private readonly core: AccountCore;
  private readonly profile: ProfileDomain;
  private readonly usage: UsageDomain;
  private readonly recharge: RechargeDomain;
  private readonly rewards: RewardsDomain;
  private readonly withdraw: WithdrawDomain;
  private readonly feedback: FeedbackDomain;

  constructor(options: AccountRuntimeOptions) {
    const interval = options.rechargePollIntervalMs ?? 2000;
    if (typeof interval !== "number" || !Number.isFinite(interval) || interval <= 0) {
      throw new TypeError("rechargePollIntervalMs must be greater than 0");
    }
    const core = new AccountCore(
      options.ports,
      options.scheduler ?? wallClock,
      options.onUserChanged ?? (() => undefined),
    );
    this.core = core;
    this.profile = new ProfileDomain(core);
    this.usage = new UsageDomain(core);
    this.recharge = new RechargeDomain(core, this.usage, interval);
    this.rewards = new RewardsDomain(core, this.usage);
    this.withdraw = new WithdrawDomain(core, this.usage);
    this.feedback = new FeedbackDomain(core);
  }

  readonly subscribe = (listener: () => void): (() => void) => this.core.subscribe(listener);

  readonly getSnapshot = (): AccountSnapshot => this.core.getSnapshot();

  // ---- lifecycle ------------------------------------------------------------------------------------

  readonly activate = (): Promise<void> =>
    this.core.guarded(async () => {
      const core = this.core;
      if (core.disposed) throw core.issue("profile", "activate", "disposed", "账户运行时已释放");
      if (core.snapshot.active) return;
      const token = core.beginLifecycle();
      core.publish({ active: true });
      const [profile, usage] = await Promise.allSettled([this.refreshProfile(), this.refreshUsage()]);
      if (!core.isLifecycle(token)) return;
      if (profile.status === "rejected") throw profile.reason;
      if (usage.status === "rejected") throw usage.reason;
    });

  readonly deactivate = (): void => {
    const core = this.core;
    if (!core.snapshot.active) return;
    core.beginLifecycle();
    this.recharge.reset();
    core.forgetRefreshes();
    this.rewards.reset();
    this.withdraw.reset();
    this.feedback.reset();
    core.replace(initialAccountSnapshot());
  };

  readonly dispose = (): void => {
    const core = this.core;
    if (core.disposed) return;
    this.deactivate();
    core.disposed = true;
    core.closeListeners();
  };

  readonly clearIssue = (domain: AccountDomain): void => {
    const core = this.core;
    if (core.disposed || core.snapshot[domain].issue === null) return;
    core.publishDomain(domain, { issue: null });
  };

  // ---- reloads --------------------------------------------------------------------------------------

  readonly refreshProfile = (): Promise<void> => this.profile.load();
  readonly refreshUsage = (): Promise<void> => this.usage.load();
  /**
   * The balance after a change made elsewhere (a finished run, a resumed paper delivery): a reload begun
   * before that change would show the old figures, so this one starts after it.
   */
  readonly refreshUsageAfterChange = (): Promise<void> => this.usage.load({ afterChange: true });
  readonly refreshRecharge = (): Promise<void> => this.recharge.load();
  readonly refreshRewards = (): Promise<void> => this.rewards.load();
  readonly refreshWithdraw = (): Promise<void> => this.withdraw.load();
  readonly refreshFeedback = (): Promise<void> => this.feedback.load();

  readonly refreshAll = (): Promise<void> =>
    this.core.guarded(async () => {
      this.core.requireActive("profile", "refresh_all");
      const results = await Promise.allSettled([
        this.refreshProfile(),
        this.refreshUsage(),
        this.refreshRecharge(),
        this.refreshRewards(),
        this.refreshWithdraw(),
        this.refreshFeedback(),
      ]);
      const failed = results.find((result) => result.status === "rejected");
      if (failed) throw (failed as PromiseRejectedResult).reason;
    });

  // ---- actions --------------------------------------------------------------------------------------

  readonly updateSchool = (schoolId: number | null): Promise<SessionUser> => this.profile.updateSchool(schoolId);

  readonly createRechargePayment = (amount: number, channel: RechargeChannel): Promise<PaymentStart> =>
    this.recharge.createPayment(amount, channel);

  readonly closeRechargeCheckout = (): Promise<void> => this.recharge.closeCheckout();

  /**
   * The recharge section was left: no status reads while nobody looks. The checkout stays as it is;
   * entering the section reloads the domain, which polls a pending checkout again.
   */
  readonly pauseRechargePolling = (): void => this.recharge.stopPolling();

  readonly convertAllInviteBalanceToPlatformBalance = (): Promise<unknown> => this.rewards.convertAll();

  readonly submitAllWithdrawableBalance = (note?: string | null): Promise<ServiceRecord> =>
    this.withdraw.submitAll(note);

  readonly prepareWeChatBinding = (): Promise<string> => this.withdraw.prepareWeChatBinding();

  readonly prepareWithdrawConfirmation = (requestId: number, target: ConfirmationTarget): Promise<ConfirmationResult> =>
    this.withdraw.prepareConfirmation(requestId, target);

  readonly submitFeedback = (input: FeedbackInput): Promise<ServiceRecord> => this.feedback.submit(input);
}
