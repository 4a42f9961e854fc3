// The account store's shared state: the snapshot and its listeners, the lifecycle counter that makes late
// answers harmless, each domain's issue, and the reload runner every domain loads through.
import { readableErrorText, UNREADABLE_ANSWER_TEXT } from "../../lib/readableErrorText";
import { statusOf } from "../../api/apiError";
import { StaleGuard, StoreBase } from "../../lib/storeBase";
import type { SessionUser } from "../../api/contracts/userRecords";
import { AccountRuntimeActionError } from "./accountRuntimeActionError";
import { httpUrlOrNull, InvalidAnswer } from "./accountAnswers";
import type {
  AccountDomain,
  AccountIssue,
  AccountIssueAction,
  AccountIssueCode,
  AccountPorts,
  AccountScheduler,
  AccountSnapshot,
  DomainData,
  DomainRecord,
} from "./accountTypes";

const STALE_TEXT = "账户会话已变化，本次操作已终止";

export const wallClock: AccountScheduler = {
  now: () => Date.now(),
  setTimeout: (callback, ms) => window.setTimeout(callback, ms),
  clearTimeout: (handle) => window.clearTimeout(handle as number),
};

export function initialAccountSnapshot(): AccountSnapshot {
  const domain = <T>(data: T): DomainRecord<T> => ({ loading: false, issue: null, data });
  return {
    active: false,
    profile: domain({ user: null, schools: [] }),
    usage: domain({ walletOverview: null, usageRecords: [] }),
    recharge: domain({ config: null, orders: [], checkout: null }),
    rewards: domain({ inviteSummary: null, conversion: { status: "idle", amount: null } }),
    withdraw: domain({
      rules: null,
      requests: [],
      wechatBindStatus: null,
      binding: { status: "idle", authUrl: null },
      submission: { status: "idle", amount: null },
      confirmation: { status: "idle", requestId: null, target: null, result: null },
    }),
    feedback: domain({ items: [], submission: { status: "idle" } }),
  };
}

/** Work under way, with the lifecycle it began in. */
export interface Running<T> {
  lifecycle: number;
  promise: Promise<T>;
}

/**
 * Registers a running entry before its work starts, so a call made while the work starts (a listener
 * of the state the work publishes at once) finds the entry and joins it instead of starting another.
 */
export function startRunning<T, E extends { lifecycle: number }>(
  fields: E,
  register: (entry: Running<T> & E) => void,
  work: (entry: Running<T> & E) => Promise<T>,
): Promise<T> {
  let adopt: (outcome: Promise<T>) => void = () => undefined;
  const entry = { ...fields, promise: new Promise<T>((resolve) => (adopt = resolve)) };
  register(entry);
  adopt(work(entry));
  return entry.promise;
}

export interface RefreshOptions {
  /**
   * Set by reloads that follow a change the caller just made: such a reload must not join one that began
   * before the change (it would show the old figures), so it waits for that one and then starts its own.
   */
  afterChange?: boolean;
}

/** A domain's reload: loads its data, then, still current, does what follows from it. */
export interface DomainLoad<D extends AccountDomain> {
  domain: D;
  action: AccountIssueAction;
  fallback: string;
  loader: () => Promise<DomainData[D]>;
  after: ((data: DomainData[D], token: number) => Promise<void>) | null;
}

export class AccountCore extends StoreBase<AccountSnapshot> {
  private readonly domainRefreshes = new Map<AccountDomain, Running<void>>();
  /** Moves on with every activation and deactivation; work begun before answers into nothing. */
  private readonly lifecycles = new StaleGuard();
  disposed = false;

  constructor(
    readonly ports: AccountPorts,
    readonly scheduler: AccountScheduler,
    readonly onUserChanged: (user: SessionUser) => void | Promise<void>,
  ) {
    super(initialAccountSnapshot());
  }

  override get snapshot(): AccountSnapshot {
    return super.snapshot;
  }

  override publish(changes: Partial<AccountSnapshot>): void {
    super.publish(changes);
  }

  override replace(next: AccountSnapshot): void {
    super.replace(next);
  }

  override closeListeners(): void {
    super.closeListeners();
  }

  /** Starts a new lifecycle: whatever the store was doing no longer lands. */
  beginLifecycle(): number {
    return this.lifecycles.begin();
  }

  /** Forgets the reloads under way, so the next call starts its own. */
  forgetRefreshes(): void {
    this.domainRefreshes.clear();
  }

  isLifecycle(token: number): boolean {
    return this.lifecycles.isCurrent(token);
  }

  publishDomain<D extends AccountDomain>(domain: D, fields: Partial<DomainRecord<DomainData[D]>>): void {
    this.publish({ [domain]: { ...this.snapshot[domain], ...fields } } as Partial<AccountSnapshot>);
  }

  data<D extends AccountDomain>(domain: D): DomainData[D] {
    return this.snapshot[domain].data as DomainData[D];
  }

  now(): number {
    return this.scheduler.now();
  }

  nowText(): string {
    return new Date(this.now()).toISOString();
  }

  issue(
    domain: AccountDomain,
    action: AccountIssueAction,
    code: AccountIssueCode,
    text: string,
    cause?: unknown,
  ): AccountRuntimeActionError {
    const record: AccountIssue = { action, code, message: text, status: statusOf(cause) };
    this.publishDomain(domain, { issue: record });
    return new AccountRuntimeActionError(record, cause);
  }

  requireActive(domain: AccountDomain, action: AccountIssueAction): number {
    if (this.disposed) throw this.issue(domain, action, "disposed", "账户运行时已释放");
    if (!this.snapshot.active) throw this.issue(domain, action, "inactive", "账户运行时尚未激活");
    return this.lifecycles.token;
  }

  isCurrent(token: number): boolean {
    return !this.disposed && this.snapshot.active && this.lifecycles.isCurrent(token);
  }

  private staleError(action: AccountIssueAction, cause?: unknown): AccountRuntimeActionError {
    return new AccountRuntimeActionError(
      { action, code: "stale", message: STALE_TEXT, status: statusOf(cause) },
      cause,
    );
  }

  ensureCurrent(action: AccountIssueAction, token: number): void {
    if (!this.isCurrent(token)) throw this.staleError(action);
  }

  failure(
    domain: AccountDomain,
    action: AccountIssueAction,
    fallback: string,
    error: unknown,
  ): AccountRuntimeActionError {
    if (error instanceof AccountRuntimeActionError) return error;
    if (error instanceof InvalidAnswer) return this.issue(domain, action, "invalid_response", fallback, error);
    // An answer that is no JSON (a gateway's page) says so in Chinese, after what failed.
    if (error instanceof SyntaxError)
      return this.issue(domain, action, "invalid_response", `${fallback}：${UNREADABLE_ANSWER_TEXT}`, error);
    const text = error instanceof Error && error.message !== "" ? readableErrorText(error, error.message) : fallback;
    return this.issue(domain, action, "request_failed", text, error);
  }

  actionFailure(
    domain: AccountDomain,
    action: AccountIssueAction,
    token: number,
    fallback: string,
    error: unknown,
  ): AccountRuntimeActionError {
    if (this.isCurrent(token)) return this.failure(domain, action, fallback, error);
    if (error instanceof AccountRuntimeActionError && error.issue.code === "stale") return error;
    return this.staleError(action, error);
  }

  /** Runs `start` as a promise, so a refusal thrown before the first wait still rejects instead of throwing. */
  guarded<T>(start: () => Promise<T>): Promise<T> {
    try {
      return start();
    } catch (error) {
      return Promise.reject(error);
    }
  }

  /** An absolute http(s) address without credentials, answered trimmed; anything else is published as the issue. */
  validateHttpUrl(
    domain: AccountDomain,
    action: AccountIssueAction,
    value: unknown,
    text: string,
    code: AccountIssueCode = "invalid_response",
  ): string {
    const url = httpUrlOrNull(value);
    if (url !== null) return url;
    throw this.issue(domain, action, code, text);
  }

  /** One reload per domain at a time: a second call joins the running one unless it follows a change. */
  runDomainRefresh<D extends AccountDomain>(load: DomainLoad<D>, options: RefreshOptions = {}): Promise<void> {
    return this.guarded(() => {
      const token = this.requireActive(load.domain, load.action);
      const running = this.domainRefreshes.get(load.domain);
      if (running && running.lifecycle === token) {
        if (!options.afterChange) return running.promise;
        return running.promise.then(
          () => this.runDomainRefresh(load),
          () => this.runDomainRefresh(load),
        );
      }
      return startRunning(
        { lifecycle: token },
        (entry) => this.domainRefreshes.set(load.domain, entry),
        (entry) => this.executeRefresh(entry, load),
      );
    });
  }

  private async executeRefresh<D extends AccountDomain>(entry: Running<void>, load: DomainLoad<D>): Promise<void> {
    const { domain, action, fallback, loader, after } = load;
    const token = entry.lifecycle;
    this.publishDomain(domain, { issue: null, loading: true });
    try {
      const data = await loader();
      if (this.isCurrent(token)) {
        this.publishDomain(domain, { data });
        if (after) await after(data, token);
      }
    } catch (error) {
      if (this.isCurrent(token)) throw this.failure(domain, action, fallback, error);
    } finally {
      if (this.domainRefreshes.get(domain) === entry) this.domainRefreshes.delete(domain);
      if (this.isCurrent(token)) this.publishDomain(domain, { loading: false });
    }
  }
}
