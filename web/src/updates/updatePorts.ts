import type { DesktopEnvironment } from "../lib/desktopEnvironment";
import { isInShell } from "../desktop/bridge";
import { readAppVersion } from "../desktop/environment";
import { nativeFetch } from "../desktop/nativeFetch";
import type { UpdatePorts } from "./updateController";
import { parseUpdatePolicy } from "../api/contracts/updatePolicy";
import { checkForUpdate, UPDATE_CHECK_TIMEOUT_MS } from "./updaterPlugin";

export const UPDATE_POLICY_PATH = "/api/desktop/update-policy";
export const UPDATE_POLICY_CONNECT_TIMEOUT_MS = 15_000;

/** The transport the policy request goes through: fetch-compatible, with the plugin's connect time-out. */
export type PolicyFetch = (input: string, init: RequestInit & { connectTimeout?: number }) => Promise<Response>;

export interface UpdatePortDependencies {
  inShell: () => boolean;
  getVersion: () => Promise<string>;
  fetch: PolicyFetch;
  check: typeof checkForUpdate;
}

const defaults: UpdatePortDependencies = {
  inShell: isInShell,
  getVersion: readAppVersion,
  fetch: nativeFetch,
  check: checkForUpdate,
};

/**
 * The controller's ports for a validated environment. Updates run only inside the shell and for the
 * production target (or a build made for the update tests); the local development build never installs one.
 */
export function createUpdatePorts(
  environment: DesktopEnvironment,
  dependencies: Partial<UpdatePortDependencies> = {},
): UpdatePorts {
  const { inShell, getVersion, fetch, check } = { ...defaults, ...dependencies };
  return {
    enabled: inShell() && environment.updates,
    getVersion,
    async policy() {
      // No bearer token: the policy must be readable while signed out.
      const version = await getVersion();
      const response = await fetch(environment.apiBaseUrl + UPDATE_POLICY_PATH, {
        method: "GET",
        headers: { "X-Tessary-Desktop-Version": version },
        connectTimeout: UPDATE_POLICY_CONNECT_TIMEOUT_MS,
      });
      if (!response.ok) {
        void response.body?.cancel().catch(() => undefined);
        throw new Error(`HTTP ${response.status}`);
      }
      return parseUpdatePolicy(await response.json());
    },
    check: () => check(UPDATE_CHECK_TIMEOUT_MS),
  };
}
