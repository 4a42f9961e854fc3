import { createContext, useContext, useEffect, useRef, useSyncExternalStore } from "react";

import type { UpdateController } from "./updateController";
import { DISABLED_UPDATE_SNAPSHOT, type UpdateSnapshot } from "./updateSnapshot";

export const UpdateControllerContext = createContext<UpdateController | null>(null);

/** The controller of the nearest install gate, or null outside one. */
export function useUpdater(): UpdateController | null {
  return useContext(UpdateControllerContext);
}

const subscribeNowhere = () => () => {};
const disabledSnapshot = () => DISABLED_UPDATE_SNAPSHOT;

/** The nearest controller's snapshot; outside a gate the fixed snapshot with updates off. */
export function useUpdateSnapshot(): UpdateSnapshot {
  const controller = useUpdater();
  return useSyncExternalStore(
    controller ? controller.subscribe : subscribeNowhere,
    controller ? controller.getSnapshot : disabledSnapshot,
  );
}

/**
 * One value derived from the nearest controller's snapshot; the reader renders again only when that value
 * changes, so download progress does not re-render a reader that shows none of it.
 */
export function useUpdateSelection<T>(select: (snapshot: UpdateSnapshot) => T): T {
  const controller = useUpdater();
  return useSyncExternalStore(controller ? controller.subscribe : subscribeNowhere, () =>
    select(controller ? controller.getSnapshot() : DISABLED_UPDATE_SNAPSHOT),
  );
}

export type UpdateBlockerValue = string | null | undefined | (() => string | null | undefined);

/**
 * Holds the update installation while `value` names unfinished work. One registration for the component's
 * lifetime reads the latest value, and every render asks for a refresh, so the blocker follows the screen.
 */
export function useUpdateBlocker(value: UpdateBlockerValue): void {
  const controller = useUpdater();
  const latest = useRef(value);
  latest.current = value;

  useEffect(() => {
    if (!controller) return undefined;
    return controller.registerBlocker(() => {
      const current = latest.current;
      return typeof current === "function" ? current() : current;
    });
  }, [controller]);

  useEffect(() => {
    controller?.refreshBlockers();
  });
}
