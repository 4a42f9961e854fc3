import { readAppVersion, readDesktopEnvironment } from "../desktop/environment";
import { validateDesktopEnvironment, type DesktopEnvironment } from "./desktopEnvironment";

/** Every long-lived object of the page, built once per boot in a fixed order. */
export interface DesktopComposition {
  environment: DesktopEnvironment;
  version: string;
}

/** Builds the composition, strictly in order; the first failing step rejects the whole boot. */
export async function composeDesktopApp(): Promise<DesktopComposition> {
  const environment = validateDesktopEnvironment(await readDesktopEnvironment());
  const version = await readAppVersion();
  return { environment, version };
}
