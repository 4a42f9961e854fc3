import type { DesktopEnvironment } from "../lib/desktopEnvironment";
import { UpdateController } from "./updateController";
import { createUpdatePorts } from "./updatePorts";

/** The composition root's update controller; created once per boot and started by the install gate. */
export function createUpdateController(environment: DesktopEnvironment): UpdateController {
  return new UpdateController(createUpdatePorts(environment));
}
