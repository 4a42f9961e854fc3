import "./updates.css";

import { useEffect, useLayoutEffect, useRef, useSyncExternalStore, type ReactNode } from "react";

import { UpdateControllerContext } from "./updateContext";
import type { UpdateController } from "./updateController";

// While the installer starts, nothing the user does may change state that is about to be handed over.
const FROZEN_EVENTS = ["click", "keydown", "beforeinput", "change", "drop"] as const;

function swallow(event: Event): void {
  event.preventDefault();
  event.stopImmediatePropagation();
}

export interface UpdateInstallGateProps {
  controller: UpdateController;
  children?: ReactNode;
}

/** Provides the update controller to every screen, starts it, and freezes the page while installing. */
export function UpdateInstallGate({ controller, children }: UpdateInstallGateProps) {
  // Only the installing flag: download progress must not re-render the whole page.
  const installing = useSyncExternalStore(controller.subscribe, () => controller.getSnapshot().phase === "installing");
  const content = useRef<HTMLDivElement>(null);

  useEffect(() => {
    void controller.start();
  }, [controller]);

  useLayoutEffect(() => {
    const element = content.current;
    if (!element || !installing) return undefined;
    element.setAttribute("inert", "");
    for (const type of FROZEN_EVENTS) window.addEventListener(type, swallow, true);
    return () => {
      element.removeAttribute("inert");
      for (const type of FROZEN_EVENTS) window.removeEventListener(type, swallow, true);
    };
  }, [installing]);

  return (
    <UpdateControllerContext.Provider value={controller}>
      <div ref={content} className="desktop-update-content">
        {children}
      </div>
      {installing ? (
        <div className="desktop-install-status" role="status" aria-live="assertive">
          <span className="spinner" aria-hidden="true" />
          <strong>正在启动更新安装…</strong>
          <p>Tessary 将退出并打开安装程序，完成后自动重新打开应用。</p>
        </div>
      ) : null}
    </UpdateControllerContext.Provider>
  );
}
