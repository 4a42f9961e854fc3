import { useMemo, useState } from "react";

import type { PageDownloadOutcome } from "../../desktop/bridge";
import { EmptyState, Metric, SectionHeading, SectionMessages, type SectionMessage } from "../centre/AccountUi";
import { failureText } from "../centre/settingsSections";
import { useSpentFigures } from "../centre/useSpentFigures";
import { formatLongTime } from "../../ui/timeFormats";
import { formatPoints } from "../format/accountFormats";
import { useQrImage } from "../qr/qrImage";
import type { ServiceRecord } from "../store/accountTypes";
import { downloadInviteShareImage } from "./downloadInviteShareImage";
import { formatPercentage, inviteView } from "./inviteSummaryView";

export interface InviteRewardsSectionProps {
  inviteSummary: ServiceRecord | null;
  loading: boolean;
  conversionStatus: "idle" | "submitting";
  issue: string | null;
  onRefresh: () => Promise<unknown>;
  onConvertAll: () => Promise<unknown>;
  onClearIssue: () => void;
}

const ROLE_LABELS: Record<string, string> = { inviter: "邀请人积分奖励", invited: "受邀人平台积分奖励" };

async function copyText(text: string): Promise<void> {
  const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
  if (!clipboard || typeof clipboard.writeText !== "function") throw new Error("当前环境不支持剪贴板写入");
  await clipboard.writeText(text);
}

/** Where the share image went, or that it did not. */
function shareImageMessage(outcome: PageDownloadOutcome): SectionMessage {
  switch (outcome.status) {
    case "saved":
      return { kind: "notice", text: `分享图已保存到 ${outcome.path}` };
    case "cancelled":
      return { kind: "notice", text: "分享图下载已取消" };
    case "failed": {
      const reason = outcome.message === "" ? "" : `（${outcome.message}）`;
      // The folder it was meant for tells the user what to look at; the system's text is detail.
      return {
        kind: "error",
        text: outcome.path === null ? `分享图下载失败${reason}` : `分享图未能保存到 ${outcome.path}${reason}`,
      };
    }
  }
}

function roleLabel(role: unknown): string {
  const raw = typeof role === "string" ? role : "";
  return raw === "" ? "邀请奖励" : (ROLE_LABELS[raw] ?? raw);
}

export function InviteRewardsSection(props: InviteRewardsSectionProps) {
  const { inviteSummary, loading, conversionStatus, issue, onRefresh, onConvertAll, onClearIssue } = props;
  const view = useMemo(
    () => inviteView(inviteSummary, loading, conversionStatus),
    [inviteSummary, loading, conversionStatus],
  );
  const ready = view.availability === "ready" && inviteSummary !== null;
  const qr = useQrImage(ready ? String(inviteSummary.invite_url) : null, 260, "邀请二维码生成失败");
  const [sharing, setSharing] = useState(false);
  const figures = useSpentFigures(inviteSummary);
  const [message, setMessage] = useState<SectionMessage | null>(null);

  async function act(run: () => Promise<unknown>, notice: string, fallback: string, spends = false) {
    setMessage(null);
    const before = figures.current();
    try {
      await run();
      if (spends) figures.settle(before);
      setMessage({ kind: "notice", text: notice });
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, fallback) });
    }
  }

  async function share() {
    if (!inviteSummary || !qr.image || sharing) return;
    setSharing(true);
    setMessage(null);
    const summary = { invite_code: String(inviteSummary.invite_code), invite_url: String(inviteSummary.invite_url) };
    let outcome: Promise<PageDownloadOutcome> | null = null;
    const started: SectionMessage = { kind: "notice", text: "分享图已开始下载" };
    try {
      outcome = (await downloadInviteShareImage(summary, qr.image)).outcome;
      setMessage(started);
    } catch (error) {
      setMessage({ kind: "error", text: failureText(error, "分享图下载失败") });
    }
    setSharing(false);
    if (outcome === null) return;
    const ended = shareImageMessage(await outcome);
    // Only the start notice gives way: a later action's message stays.
    setMessage((current) => (current === started ? ended : current));
  }

  async function convert() {
    if (view.transferDisabled || figures.spent) return;
    onClearIssue();
    await act(onConvertAll, "邀请积分已转入平台积分", "邀请积分转入失败", true);
  }

  const rewards = ready && Array.isArray(inviteSummary.rewards) ? (inviteSummary.rewards as ServiceRecord[]) : [];
  const percentage = formatPercentage(view.percentage);

  return (
    <section className="account-ui-module">
      <SectionHeading
        kicker="邀请计划"
        title="邀请与奖励"
        lead="分享平台提供的邀请链接，查看邀请奖励，并将邀请积分转入平台积分。"
        reload={{ loading, onReload: onRefresh }}
      />
      <SectionMessages
        message={message}
        validationIssue={view.validationIssue}
        issue={issue}
        setMessage={setMessage}
        onClearIssue={onClearIssue}
      />
      {!ready ? (
        <p className="account-ui-muted">
          {view.availability === "loading" ? "正在加载邀请奖励信息…" : "邀请奖励信息暂不可用，请刷新后重试。"}
        </p>
      ) : (
        <>
          <div className="account-ui-invite-grid">
            <section className="account-ui-card" aria-label="邀请信息">
              <div className="account-ui-card-heading">
                <h3>我的邀请</h3>
                <span>{String(inviteSummary.invited_user_count)} 人已接受邀请</span>
              </div>
              <span className="account-ui-hint">邀请码</span>
              <strong className="account-ui-invite-code">{String(inviteSummary.invite_code)}</strong>
              <p className="account-ui-invite-url">{String(inviteSummary.invite_url)}</p>
              <div className="account-ui-button-row">
                <button
                  type="button"
                  className="account-ui-secondary"
                  onClick={() =>
                    void act(() => copyText(String(inviteSummary.invite_code)), "邀请码已复制", "复制失败")
                  }
                >
                  复制邀请码
                </button>
                <button
                  type="button"
                  className="account-ui-secondary"
                  onClick={() =>
                    void act(() => copyText(String(inviteSummary.invite_url)), "邀请链接已复制", "复制失败")
                  }
                >
                  复制邀请链接
                </button>
                <button
                  type="button"
                  className="account-ui-secondary"
                  disabled={!qr.image || sharing}
                  onClick={() => void share()}
                >
                  {sharing ? "正在生成分享图…" : "下载分享图"}
                </button>
              </div>
            </section>
            <section className="account-ui-card account-ui-invite-qr" aria-label="邀请二维码">
              <h3>扫码邀请</h3>
              {qr.image ? (
                <img src={qr.image} alt="Tessary 邀请二维码" />
              ) : qr.error ? (
                <p className="account-ui-error" role="alert">
                  {qr.error}
                </p>
              ) : (
                <p className="account-ui-muted">正在生成邀请二维码…</p>
              )}
            </section>
          </div>
          <div className="account-ui-metrics">
            <Metric label="已邀请用户" value={String(inviteSummary.invited_user_count)} note="人" />
            <Metric label="邀请人累计奖励" value={formatPoints(inviteSummary.inviter_reward_total)} note="邀请积分" />
            <Metric label="受邀人累计奖励" value={formatPoints(inviteSummary.invited_reward_total)} note="平台积分" />
            <Metric label="邀请返奖比例" value={`${percentage}%`} note="按实际购买积分计算" />
          </div>
          <section className="account-ui-card">
            <h3>邀请积分转入平台积分</h3>
            <p>当前可转入 {formatPoints(view.transferAmount)} 邀请积分。转入后可用于平台任务，且不可撤销。</p>
            <div>
              <button
                type="button"
                className="account-ui-primary-action"
                disabled={view.transferDisabled || figures.spent}
                onClick={() => void convert()}
              >
                {conversionStatus === "submitting" ? "正在转入…" : "全部转入平台积分"}
              </button>
            </div>
            {figures.spent && <p className="account-ui-muted">邀请积分余额尚未刷新，请点击“刷新”后再转入。</p>}
          </section>
          <section className="account-ui-card">
            <h3>奖励规则</h3>
            <p>邀请人可获得受邀用户实际购买积分的 {percentage}% 作为邀请积分。</p>
            {view.tiers.length === 0 ? (
              <p>当前没有额外的受邀用户档位奖励。</p>
            ) : (
              <ul className="account-ui-rule-list">
                {view.tiers.map((tier) => (
                  <li key={tier.purchase}>
                    受邀用户购买 {formatPoints(tier.purchase)} 积分，可获得 {formatPoints(tier.reward)} 平台积分奖励。
                  </li>
                ))}
              </ul>
            )}
          </section>
          <section className="account-ui-card">
            <h3>奖励记录</h3>
            {rewards.length === 0 ? (
              <EmptyState>还没有邀请奖励记录。</EmptyState>
            ) : (
              <ul className="account-ui-transaction-list">
                {rewards.map((reward, index) => (
                  <li key={String(reward.id ?? index)}>
                    <div>
                      <strong>{roleLabel(reward.reward_role)}</strong>
                      <span>{reward.note === undefined || reward.note === null ? "无备注" : String(reward.note)}</span>
                    </div>
                    <div className="account-ui-transaction-meta">
                      <strong className="positive">+{formatPoints(reward.reward_amount)}</strong>
                      <time>{formatLongTime(reward.created_at)}</time>
                    </div>
                  </li>
                ))}
              </ul>
            )}
          </section>
        </>
      )}
    </section>
  );
}
