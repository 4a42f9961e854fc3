// A result held back for points or usage accounting: it re-checks on its own until the result is released.
import "../../ui/pillButton.css";

import { useCallback, useEffect, useRef, useState } from "react";

export const DELIVERY_CHECK_INTERVAL_MS = 10_000;
export const DELIVERY_CHECK_FAILED_TEXT = "结果状态读取失败，请稍后重试。";

export interface ResultDeliveryCardProps {
  status: "awaiting_balance" | "awaiting_usage";
  onCheck(): Promise<unknown>;
  onRecharge(): void;
  onStop?: () => void;
  visible?: boolean;
  paused?: boolean;
}

function deliveryText(status: ResultDeliveryCardProps["status"], paused: boolean): string {
  if (status === "awaiting_balance")
    return paused ? "余额不足，充值后继续生成。" : "结果已生成，余额不足，充值后可查看。";
  return paused ? "费用核算中，请稍后继续。" : "结果已生成，费用核算中，请稍后查看。";
}

export function ResultDeliveryCard({
  status,
  onCheck,
  onRecharge,
  onStop,
  visible = true,
  paused = false,
}: ResultDeliveryCardProps) {
  const [checking, setChecking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const latestCheck = useRef(onCheck);
  latestCheck.current = onCheck;
  const running = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const check = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    setChecking(true);
    setError(null);
    try {
      await latestCheck.current();
    } catch (failure) {
      if (mounted.current) setError(failure instanceof Error ? failure.message : DELIVERY_CHECK_FAILED_TEXT);
    } finally {
      running.current = false;
      if (mounted.current) setChecking(false);
    }
  }, []);

  useEffect(() => {
    if (!visible) return undefined;
    const checkWhileShown = () => {
      if (!document.hidden) void check();
    };
    checkWhileShown();
    const timer = setInterval(checkWhileShown, DELIVERY_CHECK_INTERVAL_MS);
    window.addEventListener("focus", checkWhileShown);
    document.addEventListener("visibilitychange", checkWhileShown);
    return () => {
      clearInterval(timer);
      window.removeEventListener("focus", checkWhileShown);
      document.removeEventListener("visibilitychange", checkWhileShown);
    };
  }, [check, status, visible]);

  const usage = status === "awaiting_usage";
  return (
    <section className="agent-result-delivery" role="status" aria-busy={checking}>
      <p className="agent-result-delivery-text">{deliveryText(status, paused)}</p>
      {error !== null && (
        <p className="agent-result-delivery-error" role="alert">
          {error}
        </p>
      )}
      <div className="agent-message-actions">
        {!usage && (
          <button type="button" className="pill-button agent-delivery-primary" onClick={onRecharge}>
            去充值
          </button>
        )}
        <button
          type="button"
          className={
            usage ? "pill-button agent-delivery-check agent-delivery-primary" : "pill-button agent-delivery-check"
          }
          disabled={checking}
          onClick={() => void check()}
        >
          {checking ? "正在检查…" : paused ? "继续生成" : "查看结果"}
        </button>
        {paused && onStop && (
          <button type="button" className="pill-button" disabled={checking} onClick={onStop}>
            停止
          </button>
        )}
      </div>
    </section>
  );
}
