/** Whether the running version is still allowed, as the service states it. */
export interface UpdatePolicy {
  required: boolean;
  /** Three dot-separated numbers, or null. */
  minimum_version: string | null;
  reason: string;
}

export const INVALID_UPDATE_POLICY = "版本策略格式无效";

const VERSION = /^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)$/;

/**
 * Checks a policy from the update-policy endpoint or from an update-required answer. Anything off is
 * refused as a whole: a half-understood policy must not lock the user out or let them through.
 */
export function parseUpdatePolicy(value: unknown): UpdatePolicy {
  if (typeof value !== "object" || value === null || Array.isArray(value)) throw new Error(INVALID_UPDATE_POLICY);
  const { required, minimum_version, reason } = value as Record<string, unknown>;
  if (typeof required !== "boolean" || typeof reason !== "string") throw new Error(INVALID_UPDATE_POLICY);
  if (minimum_version !== null && (typeof minimum_version !== "string" || !VERSION.test(minimum_version))) {
    throw new Error(INVALID_UPDATE_POLICY);
  }
  if (required && !minimum_version) throw new Error(INVALID_UPDATE_POLICY);
  return { required, minimum_version, reason };
}
