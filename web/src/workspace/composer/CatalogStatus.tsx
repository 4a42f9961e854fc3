import type { SkillCatalogState } from "./useSkillCatalog";

/** "Reading" while the catalog loads, the failure with "重试" after a failed load, else nothing. */
export function CatalogStatus({ catalog, onRetry }: { catalog: SkillCatalogState; onRetry: () => void }) {
  if (catalog.status === "loading") {
    return (
      <p className="composer-catalog-status" role="status">
        正在读取目录…
      </p>
    );
  }
  if (catalog.status === "failed") {
    return (
      <p className="composer-catalog-status" role="alert">
        指导与工具暂时无法读取。
        <button type="button" className="composer-retry" title={catalog.message} onClick={onRetry}>
          重试
        </button>
      </p>
    );
  }
  return null;
}
