import { useLayoutEffect } from "react";

import { useUpdater } from "../../updates/updateContext";
import type { UnsavedCheck, UnsavedCheckSlot } from "./settingsSections";

/**
 * Leaves the section's check in the centre's slot after every render, so it reads what the fields hold
 * now, and has the update controller look again: the fields live in the section, which renders alone.
 */
export function useUnsavedCheck(slot: UnsavedCheckSlot, check: UnsavedCheck): void {
  const updater = useUpdater();
  useLayoutEffect(() => {
    slot.current = check;
    updater?.refreshBlockers();
  });
  useLayoutEffect(
    () => () => {
      slot.current = null;
      updater?.refreshBlockers();
    },
    [slot, updater],
  );
}
