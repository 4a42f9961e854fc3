import { useEffect, useState } from "react";

import { shownByStore } from "../../lib/shownByStore";
import { InlineError, SectionHeading } from "../centre/AccountUi";
import { failureText } from "../centre/settingsSections";
import { formatShortTime } from "../../ui/timeFormats";
import { formatPoints } from "../format/accountFormats";
import { useQrImage } from "../qr/qrImage";
import type { PaymentStart, RechargeChannel, RechargeOrder, ServiceRecord } from "../store/accountTypes";
import { channelName, displayLabel, displayStatus } from "./rechargeLabels";

/** The running checkout's payment-start record with its latest order. */
export type CheckoutView = PaymentStart;

export interface RechargeSectionProps {
  config: ServiceRecord | null;
  orders: readonly RechargeOrder[];
  checkout: CheckoutView | null;
  loading: boolean;
  issue: string | null;
  onRefresh: () => Promise<unknown>;
  onCreatePayment: (amount: number, channel: RechargeChannel) => Promise<unknown>;
  onCloseCheckout: () => unknown;
  onClearIssue: () => void;
}

const CHANNELS: readonly { value: RechargeChannel; label: string }[] = [
  { value: "wechat", label: "微信支付" },
  { value: "alipay", label: "支付宝" },
];

function offeredAmounts(config: ServiceRecord | null): number[] {
  const list = config?.allowed_amounts;
  return Array.isArray(list)
    ? list.filter((amount): amount is number => typeof amount === "number" && Number.isFinite(amount))
    : [];
}

const NO_QR_TEXT = "支付服务没有返回支付二维码，请关闭后重新下单。";

function qrContent(checkout: CheckoutView | null): string | null {
  if (!checkout) return null;
  for (const candidate of [checkout.display_qr_content, checkout.code_url, checkout.payment_url]) {
    if (typeof candidate === "string" && candidate !== "") return candidate;
  }
  return null;
}

function text(value: unknown): string {
  return typeof value === "string" ? value : value === null || value === undefined ? "" : String(value);
}

export function RechargeSection(props: RechargeSectionProps) {
  const { config, orders, checkout, loading, issue, onRefresh, onCreatePayment, onCloseCheckout, onClearIssue } = props;
  const amounts = offeredAmounts(config);
  const amountsKey = amounts.join(",");
  const [amount, setAmount] = useState<number | null>(amounts[0] ?? null);
  const [channel, setChannel] = useState<RechargeChannel>("wechat");
  const [creating, setCreating] = useState(false);
  const [localError, setLocalError] = useState<string | null>(null);
  const content = qrContent(checkout);
  const qr = useQrImage(content, 220, "支付二维码生成失败");
  // An answer with nothing to encode would otherwise wait for a code that never comes.
  const qrError = checkout && content === null ? NO_QR_TEXT : qr.error;
  const now = Date.now();

  // Keyed by value, so a reload offering the same amounts keeps the choice.
  useEffect(() => {
    const offered = amountsKey === "" ? [] : amountsKey.split(",").map(Number);
    setAmount((chosen) => (chosen !== null && offered.includes(chosen) ? chosen : (offered[0] ?? null)));
  }, [amountsKey]);

  async function create() {
    if (creating || amount === null) return;
    setCreating(true);
    setLocalError(null);
    onClearIssue();
    try {
      await onCreatePayment(amount, channel);
    } catch (error) {
      setLocalError(failureText(error, "支付订单创建失败"));
    } finally {
      setCreating(false);
    }
  }

  const primaryLabel = creating
    ? "正在创建订单…"
    : amount === null
      ? "请选择积分档位"
      : `${channel === "wechat" ? "微信" : "支付宝"}购买 ${formatPoints(amount)} 积分`;
  const shownError = localError ?? issue;
  const status = checkout ? displayStatus(checkout.order, now) : null;
  const checkoutChannel = checkout ? channelName(checkout.order.channel ?? checkout.channel) : "";

  return (
    <section className="account-ui-module">
      <SectionHeading
        kicker="积分购买"
        title="充值与订单"
        lead="选择平台当前开放的积分档位，通过微信或支付宝完成购买。"
        reload={{ loading, onReload: onRefresh }}
      />
      {shownError && (
        <InlineError
          text={shownError}
          onClose={() => {
            // The bar goes as a whole: the screen's own copy of a failure and the store's.
            setLocalError(null);
            if (issue) onClearIssue();
          }}
        />
      )}
      <div className="account-ui-recharge-grid">
        <section className="account-ui-card account-ui-purchase-card" aria-label="创建充值订单">
          <div className="account-ui-card-heading">
            <h3>选择积分档位</h3>
            <span>1 积分 = 1 元</span>
          </div>
          {!config ? (
            <p className="account-ui-muted">{loading ? "正在加载充值配置…" : "充值配置暂不可用，请刷新后重试。"}</p>
          ) : amounts.length === 0 ? (
            !loading && <p className="account-ui-muted">平台当前没有开放的充值档位。</p>
          ) : (
            <div className="account-ui-amount-grid" role="group" aria-label="充值积分档位">
              {amounts.map((offered) => (
                <button
                  key={offered}
                  type="button"
                  className={offered === amount ? "active" : undefined}
                  aria-pressed={offered === amount}
                  onClick={() => setAmount(offered)}
                >
                  <strong>{formatPoints(offered)}</strong>
                  <span>积分</span>
                </button>
              ))}
            </div>
          )}
          <div className="account-ui-choice-row" role="group" aria-label="支付方式">
            {CHANNELS.map((entry) => (
              <button
                key={entry.value}
                type="button"
                className={`account-ui-choice${entry.value === channel ? " active" : ""}`}
                aria-pressed={entry.value === channel}
                onClick={() => setChannel(entry.value)}
              >
                {entry.label}
              </button>
            ))}
          </div>
          <button
            type="button"
            className="account-ui-primary-action"
            disabled={loading || creating || amount === null || amounts.length === 0}
            onClick={() => void create()}
          >
            {primaryLabel}
          </button>
        </section>
        <section className="account-ui-card account-ui-checkout-card" aria-label="当前支付订单">
          <div className="account-ui-card-heading">
            <h3>当前支付</h3>
            {checkout && status && (
              <span className="account-ui-status-row">
                <span className="account-ui-status" data-status={status}>
                  {displayLabel(status)}
                </span>
                <button
                  type="button"
                  className="account-ui-link-button"
                  onClick={() => void shownByStore(() => onCloseCheckout())}
                >
                  关闭
                </button>
              </span>
            )}
          </div>
          {!checkout || !status ? (
            <p className="account-ui-muted">创建订单后，支付二维码会显示在这里。</p>
          ) : (
            <>
              <div className="account-ui-checkout-summary">
                <strong>{formatPoints(checkout.order.amount)} 积分</strong>
                <span>
                  {checkoutChannel} · {text(checkout.order.order_no)}
                </span>
                {checkout.order.expired_at != null && checkout.order.expired_at !== "" && (
                  <span>请在 {formatShortTime(checkout.order.expired_at)} 前完成支付</span>
                )}
                <small>关闭仅结束当前展示，不会取消已经创建的订单。</small>
              </div>
              {status === "pending" ? (
                qr.image ? (
                  <img className="account-ui-payment-qr" src={qr.image} alt={`${checkoutChannel}支付二维码`} />
                ) : (
                  <p className={qrError ? "account-ui-error" : "account-ui-muted"} role={qrError ? "alert" : undefined}>
                    {qrError ?? "正在生成支付二维码…"}
                  </p>
                )
              ) : (
                <p className={`account-ui-payment-result ${status}`}>{displayLabel(status)}</p>
              )}
            </>
          )}
        </section>
      </div>
      <div className="account-ui-card">
        <h3>近期订单</h3>
        {orders.length === 0 ? (
          <div className="account-ui-empty">暂无充值订单。</div>
        ) : (
          <table className="account-ui-order-table">
            <thead>
              <tr>
                <th>创建时间</th>
                <th>订单号</th>
                <th>方式</th>
                <th>积分</th>
                <th>状态</th>
              </tr>
            </thead>
            <tbody>
              {orders.map((order) => {
                const orderStatus = displayStatus(order, now);
                return (
                  <tr key={order.order_no}>
                    <td>{formatShortTime(order.created_at)}</td>
                    <td>{order.order_no}</td>
                    <td>{channelName(order.channel)}</td>
                    <td>{formatPoints(order.amount)}</td>
                    <td>
                      <span className="account-ui-status" data-status={orderStatus}>
                        {displayLabel(orderStatus)}
                      </span>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </div>
    </section>
  );
}
