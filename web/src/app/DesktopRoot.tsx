import { UpdateInstallGate } from "../updates/UpdateInstallGate";
import type { DesktopComposition } from "./composeDesktopApp";

/** The root view of a successful boot. The session gate and the install gate mount here. */
export function DesktopRoot({ composition }: { composition: DesktopComposition }) {
  return (
    <UpdateInstallGate controller={composition.updater}>
      <div className="desktop-root" data-target={composition.environment.target} />
    </UpdateInstallGate>
  );
}
