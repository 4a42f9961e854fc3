import { parseUpdatePolicy, type UpdatePolicy } from "./contracts/updatePolicy";
import type { FetchLike } from "./apiClient";

export const VERSION_HEADER = "X-Tessary-Desktop-Version";
const UPDATE_REQUIRED_CODE = "desktop_update_required";

export interface VersionOptions {
  /** The running application version. */
  version: string;
  /** Receives the policy of an update-required answer. */
  onRequired: (policy: UpdatePolicy) => void;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * Wraps the transport: every request names the running version, and the service's update-required
 * answer becomes an update policy for the update controller instead of an ordinary failure.
 */
export function createServiceFetch(transport: FetchLike, options: VersionOptions): FetchLike {
  return async (input, init) => {
    const headers = new Headers(input instanceof Request ? input.headers : undefined);
    new Headers(init?.headers).forEach((value, name) => headers.set(name, value));
    headers.set(VERSION_HEADER, options.version);

    const response = await transport(input, { ...init, headers });
    if (response.status !== 426) return response;

    // A copy is read so that any other 426 reaches the caller with its body intact.
    const body: unknown = await response.clone().json();
    const detail = isObject(body) ? body.detail : undefined;
    if (!isObject(detail) || detail.code !== UPDATE_REQUIRED_CODE) return response;

    const policy = parseUpdatePolicy(detail);
    options.onRequired(policy);
    throw new Error(policy.reason);
  };
}
