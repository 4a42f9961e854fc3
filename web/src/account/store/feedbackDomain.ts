// The feedback domain: the user's messages to support and sending a new one.
import { shownByStore } from "../../lib/shownByStore";
import { expectList, expectRecord } from "./accountAnswers";
import type { AccountCore, RefreshOptions, Running } from "./accountCore";
import type { AccountIssueCode, FeedbackInput, ServiceRecord } from "./accountTypes";

const FEEDBACK_CATEGORIES = new Set(["general", "bug", "payment", "withdraw", "feature"]);

export class FeedbackDomain {
  private submission: (Running<ServiceRecord> & { payloadKey: string }) | null = null;

  constructor(private readonly core: AccountCore) {}

  /** Drops the work of a lifecycle that ended. */
  reset(): void {
    this.submission = null;
  }

  load(options?: RefreshOptions): Promise<void> {
    const core = this.core;
    return core.runDomainRefresh(
      {
        domain: "feedback",
        action: "refresh_feedback",
        fallback: "加载留言记录失败",
        loader: async () => {
          const items = expectList(await core.ports.feedback.listMyFeedback(20));
          return { items, submission: core.data("feedback").submission };
        },
        after: null,
      },
      options,
    );
  }

  submit(input: FeedbackInput): Promise<ServiceRecord> {
    const core = this.core;
    return core.guarded(() => {
      const refuse = (code: AccountIssueCode, text: string) => core.issue("feedback", "feedback", code, text);
      const token = core.requireActive("feedback", "feedback");
      const category = input?.category;
      if (typeof category !== "string" || !FEEDBACK_CATEGORIES.has(category))
        throw refuse("invalid_input", "请选择有效留言类型");
      const content = typeof input.content === "string" ? input.content.trim() : "";
      if (content === "") throw refuse("invalid_input", "留言内容不能为空");
      if (content.length > 5000) throw refuse("invalid_input", "留言内容不能超过 5000 个字符");
      const rawContact = input.contact;
      if (rawContact !== undefined && rawContact !== null && typeof rawContact !== "string")
        throw refuse("invalid_input", "联系方式格式无效");
      const contact = typeof rawContact === "string" && rawContact.trim() !== "" ? rawContact.trim() : null;
      if (contact !== null && contact.length > 255) throw refuse("invalid_input", "联系方式不能超过 255 个字符");
      const payload = { category, content, contact };
      const payloadKey = JSON.stringify([category, content, contact]);
      const running = this.submission;
      if (running) {
        if (running.payloadKey === payloadKey) return running.promise;
        throw refuse("busy", "已有留言正在提交");
      }
      const slot = { lifecycle: token, payloadKey, promise: Promise.resolve({}) as Promise<ServiceRecord> };
      this.submission = slot;
      slot.promise = this.send(token, payload).finally(() => {
        if (this.submission !== slot) return;
        this.submission = null;
        if (core.isCurrent(token))
          core.publishDomain("feedback", { data: { ...core.data("feedback"), submission: { status: "idle" } } });
      });
      return slot.promise;
    });
  }

  private async send(
    token: number,
    payload: { category: string; content: string; contact: string | null },
  ): Promise<ServiceRecord> {
    const core = this.core;
    core.publishDomain("feedback", {
      issue: null,
      data: { ...core.data("feedback"), submission: { status: "submitting" } },
    });
    try {
      const created = expectRecord(await core.ports.feedback.createFeedback(payload));
      core.ensureCurrent("feedback", token);
      // The message is on the service now; a failed reload stays the list's issue.
      await shownByStore(() => this.load({ afterChange: true }));
      core.ensureCurrent("feedback", token);
      return created;
    } catch (error) {
      throw core.actionFailure("feedback", "feedback", token, "留言提交失败", error);
    }
  }
}
