import { useCallback, useEffect, useRef, useState } from "react";

import type { SkillCatalog, SkillCatalogItem } from "../../api/contracts/skills";
import { failureText } from "./failureText";

/** The part of the skills client the composer calls. */
export interface SkillCatalogSource {
  list(): Promise<SkillCatalog>;
}

export type SkillCatalogState =
  | { status: "idle"; items: readonly SkillCatalogItem[] }
  | { status: "loading"; items: readonly SkillCatalogItem[] }
  | { status: "failed"; items: readonly SkillCatalogItem[]; message: string }
  | { status: "loaded"; items: readonly SkillCatalogItem[] };

const NO_ITEMS: readonly SkillCatalogItem[] = Object.freeze([]);

/**
 * The skill catalog, requested the first time `needed` is true and kept for the composer's life (one
 * conversation). `retry` requests it again after a failure.
 */
export function useSkillCatalog(
  source: SkillCatalogSource,
  needed: boolean,
): { catalog: SkillCatalogState; retry: () => void } {
  const [catalog, setCatalog] = useState<SkillCatalogState>({ status: "idle", items: NO_ITEMS });
  const mounted = useRef(true);
  const inFlight = useRef(false);

  const load = useCallback(() => {
    if (inFlight.current) return;
    inFlight.current = true;
    setCatalog({ status: "loading", items: NO_ITEMS });
    source.list().then(
      (answer) => {
        inFlight.current = false;
        if (mounted.current) setCatalog({ status: "loaded", items: answer.items });
      },
      (error: unknown) => {
        inFlight.current = false;
        if (mounted.current)
          setCatalog({ status: "failed", items: NO_ITEMS, message: failureText(error, "指导与工具暂时无法读取。") });
      },
    );
  }, [source]);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    if (needed && catalog.status === "idle") load();
  }, [needed, catalog.status, load]);

  return { catalog, retry: load };
}
