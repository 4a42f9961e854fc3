import { invoke } from "./bridge";

/** The shell's build target and API origin, as `desktop_environment` answers them. */
export interface RawDesktopEnvironment {
  target: unknown;
  apiBaseUrl: unknown;
}

export function readDesktopEnvironment(): Promise<unknown> {
  return invoke("desktop_environment");
}

/** The application version ("plugin:app|version"), untrimmed. */
export function readAppVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
