import { readAppVersion, readDesktopEnvironment } from "../desktop/environment";
import { createUpdateController } from "../updates/createUpdateController";
import type { UpdateController } from "../updates/updateController";
import { validateDesktopEnvironment, type DesktopEnvironment } from "./desktopEnvironment";

/** Every long-lived object of the page, built once per boot in a fixed order. */
export interface DesktopComposition {
  environment: DesktopEnvironment;
  updater: UpdateController;
  version: string;
}

/** Builds the composition, strictly in order; the first failing step rejects the whole boot. */
export async function composeDesktopApp(): Promise<DesktopComposition> {
  const environment = validateDesktopEnvironment(await readDesktopEnvironment());
  // Created here, started by the install gate once the root view mounts.
  const updater = createUpdateController(environment);
  const version = await readAppVersion();
  return { environment, updater, version };
}
