import { ProductLogo } from "../ui/ProductLogo";
import { CenteredCard } from "../ui/CenteredCard";

export function InitialisingCard() {
  return (
    <CenteredCard role="status">
      <ProductLogo size={44} />
      <strong>正在初始化 Tessary…</strong>
    </CenteredCard>
  );
}

export function BootFailureCard({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <CenteredCard>
      <ProductLogo size={44} />
      <h1>Desktop 初始化失败</h1>
      <p role="alert">{message}</p>
      <button type="button" className="secondary-button" onClick={onRetry}>
        重试
      </button>
    </CenteredCard>
  );
}
