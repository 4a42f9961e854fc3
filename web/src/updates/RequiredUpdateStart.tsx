import "./updates.css";

import { useState } from "react";

import { UpdatePanel } from "./UpdatePanel";
import { useUpdateSnapshot } from "./updateContext";
import { requiredPolicy } from "./updateSnapshot";

/**
 * The required-update notice on a screen outside the signed-in frame: when the service refuses this
 * version, even the session restore is refused, and this is the only way on. "前往更新" opens the update
 * panel in place.
 */
export function RequiredUpdateStart() {
  const snapshot = useUpdateSnapshot();
  const [panelOpen, setPanelOpen] = useState(false);
  const required = requiredPolicy(snapshot);
  if (!required) return null;
  return (
    <div className="desktop-update-start">
      <div className="desktop-update-start-notice" role="alert">
        <strong>{`需要更新至 ${required.minimum_version ?? ""} 或更高版本`}</strong>
        <p>{required.reason}</p>
      </div>
      {panelOpen ? (
        <UpdatePanel />
      ) : (
        <button type="button" className="desktop-update-primary" onClick={() => setPanelOpen(true)}>
          前往更新
        </button>
      )}
    </div>
  );
}

/** Whether the update controller holds a required policy: the start screens then show the notice above. */
export function useUpdateRequired(): boolean {
  return requiredPolicy(useUpdateSnapshot()) !== null;
}
