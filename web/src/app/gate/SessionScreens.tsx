import { ProductLogo } from "../../ui/ProductLogo";
import { CenteredCard } from "../../ui/CenteredCard";
import { credentialStoreAdvice } from "../../lib/technicalFailure";
import { transportFailureKind, wordTransportFailure } from "../../lib/transportFailure";
import { RequiredUpdateStart, useUpdateRequired } from "../../updates/RequiredUpdateStart";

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

/**
 * The session's failure with "重试", which repeats what failed. A network failure is named as one; a
 * credential store that cannot be reached is said in Chinese with what to do, its own text following; a
 * version the service no longer accepts shows the required-update notice and its way to the update.
 */
export function SessionErrorScreen({ message, onRetry }: { message: string; onRetry: () => void }) {
  const updateRequired = useUpdateRequired();
  const unreachable = transportFailureKind(message) !== null;
  const advice = credentialStoreAdvice(message);
  return (
    <CenteredCard className="status-card error-card">
      <span className="status-icon" aria-hidden="true">
        !
      </span>
      {updateRequired ? (
        <>
          <h1>需要更新后继续使用</h1>
          <RequiredUpdateStart />
        </>
      ) : (
        <>
          <h1>{unreachable ? "无法连接服务" : "Desktop 初始化失败"}</h1>
          <p role="alert">
            {advice !== null && (
              <>
                {advice}
                <br />
              </>
            )}
            <span className={advice !== null ? "status-detail" : undefined}>{wordTransportFailure(message)}</span>
          </p>
        </>
      )}
      <button type="button" className="secondary-button" onClick={onRetry}>
        重试
      </button>
    </CenteredCard>
  );
}
