import { ProductLogo } from "../workspace/chrome/ProductLogo";

export function InitialisingCard() {
  return (
    <div className="centered-screen">
      <div className="status-card" role="status">
        <ProductLogo size={44} />
        <strong>正在初始化 Tessary…</strong>
      </div>
    </div>
  );
}

export function BootFailureCard({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div className="centered-screen">
      <div className="status-card">
        <ProductLogo size={44} />
        <h1>Desktop 初始化失败</h1>
        <p role="alert">{message}</p>
        <button type="button" className="secondary-button" onClick={onRetry}>
          重试
        </button>
      </div>
    </div>
  );
}
