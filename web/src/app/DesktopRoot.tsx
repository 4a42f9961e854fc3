import { UpdateInstallGate } from "../updates/UpdateInstallGate";
import type { DesktopComposition } from "./composeDesktopApp";
import { SessionGate } from "./gate/SessionGate";

/** The root view of a successful boot: the install gate around the session gate. */
export function DesktopRoot({ composition }: { composition: DesktopComposition }) {
  const { updater, ...gate } = composition;
  return (
    <UpdateInstallGate controller={updater}>
      <SessionGate {...gate} />
    </UpdateInstallGate>
  );
}
