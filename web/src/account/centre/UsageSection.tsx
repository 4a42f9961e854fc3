import { formatShortTime } from "../../ui/timeFormats";
import { formatPoints, formatTokens, platformBalanceOf } from "../format/accountFormats";
import { EmptyState, Metric, SectionHeading } from "./AccountUi";

export interface UsageSectionProps {
  walletOverview: Record<string, unknown> | null;
  usageRecords: readonly Record<string, unknown>[];
  loading: boolean;
  onRefresh: () => Promise<unknown>;
}

function numberOf(value: unknown): number {
  const parsed =
    typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : 0;
  return Number.isFinite(parsed) ? parsed : 0;
}

function sum(records: readonly Record<string, unknown>[], key: string): number {
  return records.reduce((total, record) => total + numberOf(record[key]), 0);
}

function transactionsOf(overview: Record<string, unknown> | null): Record<string, unknown>[] {
  const list = overview?.transactions;
  return Array.isArray(list)
    ? list.filter((entry): entry is Record<string, unknown> => typeof entry === "object" && entry !== null)
    : [];
}

function text(value: unknown): string {
  return typeof value === "string" ? value : value === null || value === undefined ? "" : String(value);
}

export function UsageSection({ walletOverview, usageRecords, loading, onRefresh }: UsageSectionProps) {
  const tokens = sum(usageRecords, "total_tokens");
  const images = sum(usageRecords, "delivered_images");
  const transactions = transactionsOf(walletOverview).slice(0, 10);
  return (
    <section className="account-ui-module">
      <SectionHeading
        kicker="账户用量"
        title="积分与使用"
        lead="查看当前平台积分、使用概览与积分流水。"
        reload={{ loading, onReload: onRefresh }}
      />
      <div className="account-ui-metrics" aria-label="积分与用量概览">
        <Metric label="平台积分" value={formatPoints(platformBalanceOf(walletOverview))} note="可用于研究与分析任务" />
        <Metric label="近期调用" value={usageRecords.length} note={`最近 ${usageRecords.length} 条记录`} />
        <Metric
          label="近期 Token"
          value={formatTokens(tokens)}
          note={`文本输入与输出合计${images > 0 ? ` · 图片交付 ${images} 张` : ""}`}
        />
        <Metric label="近期扣除" value={formatPoints(sum(usageRecords, "billable_amount"))} note="平台积分" />
      </div>
      <div className="account-ui-card">
        <h3>积分流水</h3>
        {transactions.length === 0 ? (
          <EmptyState>暂无积分流水。</EmptyState>
        ) : (
          <ul className="account-ui-transaction-list">
            {transactions.map((entry, index) => {
              const amount = numberOf(entry.amount);
              return (
                <li key={text(entry.id) || index}>
                  <div>
                    <strong>
                      {entry.account_type === "cash_wallet" ? "邀请积分" : "平台积分"} · {text(entry.transaction_type)}
                    </strong>
                    <span>{text(entry.note) || "无备注"}</span>
                  </div>
                  <div className="account-ui-transaction-meta">
                    <strong className={amount >= 0 ? "positive" : "negative"}>
                      {amount >= 0 ? "+" : ""}
                      {formatPoints(entry.amount)}
                    </strong>
                    <time>{formatShortTime(entry.created_at)}</time>
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </section>
  );
}
