import { ProductLogo } from "../../ui/ProductLogo";
import { CenteredCard } from "../../ui/CenteredCard";

/** A waiting card with a spinner and a label. */
export function StatusScreen({ label }: { label: string }) {
  return (
    <CenteredCard role="status">
      <ProductLogo size={44} />
      <span className="spinner" aria-hidden="true" />
      <strong>{label}</strong>
    </CenteredCard>
  );
}

/** The session's failure with "重试", which repeats what failed. */
export function SessionErrorScreen({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <CenteredCard className="status-card error-card">
      <span className="status-icon" aria-hidden="true">
        !
      </span>
      <h1>Desktop 初始化失败</h1>
      <p role="alert">{message}</p>
      <button type="button" className="secondary-button" onClick={onRetry}>
        重试
      </button>
    </CenteredCard>
  );
}
