// The withdraw domain: the rules and requests, the WeChat binding, new requests and confirming receipt.
import {
  expectList,
  expectRecord,
  isNonNegativeNumber,
  isRecord,
  sameTarget,
  validJsapiAnswers,
} from "./accountAnswers";
import { startRunning, type AccountCore, type RefreshOptions, type Running } from "./accountCore";
import type { AccountIssueCode, ConfirmationResult, ConfirmationTarget, ServiceRecord } from "./accountTypes";
import type { UsageDomain } from "./usageDomain";

export class WithdrawDomain {
  private binding: Running<string> | null = null;
  private submission: (Running<ServiceRecord> & { note: string | null }) | null = null;
  private confirmation: (Running<ConfirmationResult> & { requestId: number; target: ConfirmationTarget }) | null = null;

  constructor(
    private readonly core: AccountCore,
    private readonly usage: UsageDomain,
  ) {}

  /** Drops the work of a lifecycle that ended. */
  reset(): void {
    this.binding = null;
    this.submission = null;
    this.confirmation = null;
  }

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    return core.runDomainRefresh(
      {
        domain: "withdraw",
        action: "refresh_withdraw",
        fallback: "加载提现或微信绑定信息失败",
        loader: async () => {
          const [rules, requests, bind] = await Promise.all([
            core.ports.withdraw.getWithdrawRules(),
            core.ports.withdraw.listWithdrawRequests(20),
            core.ports.userAuth.getWeChatBindStatus(),
          ]);
          const { binding, submission, confirmation } = core.data("withdraw");
          return {
            rules: expectRecord(rules),
            requests: expectList(requests),
            wechatBindStatus: expectRecord(bind),
            binding,
            submission,
            confirmation,
          };
        },
        after: null,
      },
      options,
    );
  }

  submitAll(note?: string | null): Promise<ServiceRecord> {
    const core = this.core;
    return core.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => core.issue("withdraw", "withdraw", code, text);
      const token = core.requireActive("withdraw", "withdraw");
      if (note !== undefined && note !== null && typeof note !== "string")
        throw refuse("invalid_input", "提现备注格式无效");
      const trimmed = typeof note === "string" && note.trim() !== "" ? note.trim() : null;
      if (trimmed !== null && trimmed.length > 500) throw refuse("invalid_input", "提现备注不能超过 500 个字符");
      const running = this.submission;
      if (running) {
        if (running.note === trimmed) return running.promise;
        throw refuse("busy", "已有提现申请正在提交");
      }
      const { rules, wechatBindStatus } = core.data("withdraw");
      if (!rules) throw refuse("invalid_input", "提现规则尚未加载，请先刷新");
      const balance = rules.cash_wallet_balance;
      if (typeof rules.can_apply !== "boolean" || !isNonNegativeNumber(balance))
        throw refuse("invalid_response", "提现规则返回了无效余额");
      if (!rules.can_apply) throw refuse("invalid_input", "当前邀请积分未达到提现条件");
      if (balance === 0) throw refuse("invalid_response", "提现规则允许申请但可提现余额为 0");
      if (!wechatBindStatus) throw refuse("invalid_input", "微信绑定状态尚未加载，请先刷新");
      if (typeof wechatBindStatus.is_bound !== "boolean" || typeof wechatBindStatus.is_configured !== "boolean") {
        throw refuse("invalid_response", "微信绑定状态无效");
      }
      if (!wechatBindStatus.is_bound) throw refuse("invalid_input", "请先绑定微信后再申请提现");
      return startRunning(
        { lifecycle: token, note: trimmed },
        (slot) => (this.submission = slot),
        (slot) =>
          this.withdraw(token, balance, trimmed).finally(() => {
            if (this.submission !== slot) return;
            this.submission = null;
            if (core.isCurrent(token))
              core.publishDomain("withdraw", {
                data: { ...core.data("withdraw"), submission: { status: "idle", amount: null } },
              });
          }),
      );
    });
  }

  private async withdraw(token: number, amount: number, note: string | null): Promise<ServiceRecord> {
    const core = this.core;
    core.publishDomain("withdraw", {
      issue: null,
      data: { ...core.data("withdraw"), submission: { status: "submitting", amount } },
    });
    try {
      const created = expectRecord(
        await core.ports.withdraw.createWithdrawRequest({ amount, channel: "wechat", note }),
      );
      core.ensureCurrent("withdraw", token);
      // The request exists now: a reload that fails afterwards shows as its own domain's issue, and must
      // not report the withdrawal as failed, or the user would file it a second time.
      await Promise.allSettled([this.load({ afterChange: true }), this.usage.load({ afterChange: true })]);
      core.ensureCurrent("withdraw", token);
      return created;
    } catch (error) {
      throw core.actionFailure("withdraw", "withdraw", token, "提现申请提交失败", error);
    }
  }

  prepareWeChatBinding(): Promise<string> {
    const core = this.core;
    return core.guarded(() => {
      const token = core.requireActive("withdraw", "wechat_bind");
      if (this.binding) return this.binding.promise;
      const slot: Running<string> = { lifecycle: token, promise: Promise.resolve("") };
      this.binding = slot;
      slot.promise = this.bind(token).finally(() => {
        if (this.binding !== slot) return;
        this.binding = null;
        if (core.isCurrent(token)) {
          const data = core.data("withdraw");
          core.publishDomain("withdraw", { data: { ...data, binding: { ...data.binding, status: "idle" } } });
        }
      });
      return slot.promise;
    });
  }

  private async bind(token: number): Promise<string> {
    const core = this.core;
    core.publishDomain("withdraw", {
      issue: null,
      data: { ...core.data("withdraw"), binding: { status: "preparing", authUrl: null } },
    });
    try {
      const answer = await core.ports.userAuth.createWeChatBindUrl();
      core.ensureCurrent("wechat_bind", token);
      const authUrl = core.validateHttpUrl(
        "withdraw",
        "wechat_bind",
        isRecord(answer) ? answer.auth_url : undefined,
        "微信绑定入口无效",
      );
      core.publishDomain("withdraw", {
        issue: null,
        data: { ...core.data("withdraw"), binding: { status: "preparing", authUrl } },
      });
      return authUrl;
    } catch (error) {
      throw core.actionFailure("withdraw", "wechat_bind", token, "微信绑定入口创建失败", error);
    }
  }

  prepareConfirmation(requestId: number, target: ConfirmationTarget): Promise<ConfirmationResult> {
    const core = this.core;
    return core.guarded(() => {
      const action = "withdraw_confirm";
      const token = core.requireActive("withdraw", action);
      if (typeof requestId !== "number" || !Number.isInteger(requestId) || requestId <= 0) {
        throw core.issue("withdraw", action, "invalid_input", "提现申请编号无效");
      }
      const mode: unknown = isRecord(target) ? target.mode : undefined;
      if (mode !== "qr" && mode !== "wechat_jsapi")
        throw core.issue("withdraw", action, "invalid_input", "请选择明确的确认收款方式");
      const checked: ConfirmationTarget =
        mode === "qr"
          ? { mode: "qr" }
          : {
              mode: "wechat_jsapi",
              requestUrl: core.validateHttpUrl(
                "withdraw",
                action,
                (target as { requestUrl?: unknown }).requestUrl,
                "微信确认收款页面地址无效",
                "invalid_input",
              ),
            };
      const running = this.confirmation;
      if (running) {
        if (running.requestId === requestId && sameTarget(running.target, checked)) return running.promise;
        throw core.issue("withdraw", action, "busy", "已有确认收款信息正在准备");
      }
      return startRunning(
        { lifecycle: token, requestId, target: checked },
        (slot) => (this.confirmation = slot),
        (slot) =>
          this.confirm(token, requestId, checked).finally(() => {
            if (this.confirmation !== slot) return;
            this.confirmation = null;
            if (core.isCurrent(token)) {
              const data = core.data("withdraw");
              core.publishDomain("withdraw", {
                data: { ...data, confirmation: { ...data.confirmation, status: "idle" } },
              });
            }
          }),
      );
    });
  }

  private async confirm(token: number, requestId: number, target: ConfirmationTarget): Promise<ConfirmationResult> {
    const core = this.core;
    const action = "withdraw_confirm";
    core.publishDomain("withdraw", {
      issue: null,
      data: { ...core.data("withdraw"), confirmation: { status: "preparing", requestId, target, result: null } },
    });
    try {
      let result: ConfirmationResult;
      if (target.mode === "qr") {
        const answer = await core.ports.withdraw.createWithdrawWechatConfirmUrl(requestId);
        core.ensureCurrent(action, token);
        const confirmUrl = core.validateHttpUrl(
          "withdraw",
          action,
          isRecord(answer) ? answer.confirm_url : undefined,
          "确认收款链接无效",
        );
        result = { mode: "qr", confirmUrl };
      } else {
        const [confirm, signature] = await Promise.all([
          core.ports.withdraw.getWithdrawWechatConfirm(requestId),
          core.ports.userAuth.createWeChatJsapiSignature(target.requestUrl),
        ]);
        core.ensureCurrent(action, token);
        if (!validJsapiAnswers(requestId, confirm, signature)) {
          throw core.issue("withdraw", action, "invalid_response", "微信确认收款参数无效");
        }
        result = { mode: "wechat_jsapi", confirm, signature: signature as ServiceRecord };
      }
      core.publishDomain("withdraw", {
        issue: null,
        data: { ...core.data("withdraw"), confirmation: { status: "preparing", requestId, target, result } },
      });
      return result;
    } catch (error) {
      throw core.actionFailure("withdraw", action, token, "确认收款信息准备失败", error);
    }
  }
}
