import { useId, useState, type FormEvent } from "react";

import { UPDATE_BLOCKER_TEXTS } from "../../updates/updateBlockerTexts";
import { formatLongTime } from "../../ui/timeFormats";
import type { FeedbackInput } from "../store/accountTypes";
import { EmptyState, SectionHeading, SectionMessages, type SectionMessage } from "./AccountUi";
import { useUnsavedCheck } from "./useUnsavedCheck";
import { failureText, type UnsavedCheckSlot } from "./settingsSections";

export interface AboutRecord {
  version: string | null;
  loading: boolean;
  issue: string | null;
}

export interface SupportSectionProps {
  items: readonly Record<string, unknown>[];
  submissionStatus: "idle" | "submitting";
  loading: boolean;
  issue: string | null;
  about: AboutRecord;
  onRefresh: () => Promise<unknown>;
  onSubmit: (input: FeedbackInput) => Promise<unknown>;
  onClearIssue: () => void;
  unsavedCheck: UnsavedCheckSlot;
}

const CATEGORIES = [
  ["general", "一般留言"],
  ["bug", "问题反馈"],
  ["payment", "支付问题"],
  ["withdraw", "提现问题"],
  ["feature", "功能建议"],
] as const;
const CATEGORY_LABELS: Record<string, string> = Object.fromEntries(CATEGORIES);
const STATUS_LABELS: Record<string, string> = {
  pending: "待处理",
  processing: "处理中",
  resolved: "已解决",
  closed: "已关闭",
};

function text(value: unknown): string {
  return typeof value === "string" ? value : value === null || value === undefined ? "" : String(value);
}

export function categoryLabel(category: unknown): string {
  const raw = text(category);
  return raw === "" ? "未分类" : (CATEGORY_LABELS[raw] ?? raw);
}

export function feedbackStatusLabel(status: unknown): string {
  const raw = text(status);
  return raw === "" ? "状态未知" : (STATUS_LABELS[raw] ?? raw);
}

export function SupportSection(props: SupportSectionProps) {
  const { items, submissionStatus, loading, issue, about, onRefresh, onSubmit, onClearIssue, unsavedCheck } = props;
  const ids = { category: useId(), content: useId(), contact: useId() };
  const [category, setCategory] = useState("general");
  const [content, setContent] = useState("");
  const [contact, setContact] = useState("");
  const [message, setMessage] = useState<SectionMessage | null>(null);
  const submitting = submissionStatus === "submitting";

  useUnsavedCheck(unsavedCheck, () =>
    content !== "" || contact !== "" ? UPDATE_BLOCKER_TEXTS.supportMessageUnsent : null,
  );

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (content.trim() === "" || submitting) return;
    setMessage(null);
    onClearIssue();
    try {
      await onSubmit({ category, content: content.trim(), contact: contact.trim() === "" ? null : contact.trim() });
      setContent("");
      setContact("");
      setMessage({ kind: "notice", text: "留言已提交。" });
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, "留言提交失败") });
    }
  }

  return (
    <section className="account-ui-module">
      <SectionHeading
        kicker="Help & Support"
        title="支持"
        lead="提交问题或建议，并查看平台处理进度。"
        reload={{ loading, onReload: onRefresh }}
      />
      <div className="account-ui-card account-ui-about">
        <h3>关于 Tessary Desktop</h3>
        <p>医学科研智能工作台</p>
        <strong>
          {about.loading ? "正在读取版本…" : about.version !== null ? `版本 ${about.version}` : "版本读取失败"}
        </strong>
        {about.issue && (
          <p className="account-ui-error" role="alert">
            {about.issue}
          </p>
        )}
      </div>
      <SectionMessages message={message} issue={issue} setMessage={setMessage} onClearIssue={onClearIssue} />
      <form className="account-ui-card account-ui-form" onSubmit={(event) => void submit(event)}>
        <h3>提交留言</h3>
        <label htmlFor={ids.category}>留言类型</label>
        <select id={ids.category} value={category} onChange={(event) => setCategory(event.target.value)}>
          {CATEGORIES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <label htmlFor={ids.content}>留言内容</label>
        <textarea
          id={ids.content}
          rows={5}
          placeholder="请尽量描述清楚问题场景或建议内容"
          value={content}
          onChange={(event) => setContent(event.target.value)}
        />
        <label htmlFor={ids.contact}>联系方式（可选）</label>
        <input
          id={ids.contact}
          placeholder="微信号、手机号或邮箱"
          value={contact}
          onChange={(event) => setContact(event.target.value)}
        />
        <div>
          <button type="submit" className="account-ui-primary-action" disabled={submitting || content.trim() === ""}>
            {submitting ? "正在提交…" : "提交留言"}
          </button>
        </div>
      </form>
      <div className="account-ui-card">
        <h3>历史留言</h3>
        {items.length === 0 ? (
          <EmptyState>还没有留言记录。</EmptyState>
        ) : (
          <ul className="account-ui-transaction-list">
            {items.map((item, index) => (
              <li key={text(item.id) || index}>
                <div>
                  <strong>{categoryLabel(item.category)}</strong>
                  <span className="account-ui-preserve">{text(item.content)}</span>
                  {text(item.contact) !== "" && <span>联系方式：{text(item.contact)}</span>}
                </div>
                <div className="account-ui-transaction-meta">
                  <span>{feedbackStatusLabel(item.status)}</span>
                  <time>{formatLongTime(item.created_at)}</time>
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
    </section>
  );
}
