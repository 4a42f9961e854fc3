import { json } from "../http/reply.js";
import type { Router } from "../http/router.js";
import type { UpdatePolicy } from "../state/store.js";

export const VERSION_HEADER = "x-tessary-desktop-version";
const SEMVER = /^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)$/;

/** True when the version a request carries is older than the policy's minimum. */
export function belowMinimum(policy: UpdatePolicy, version: string | undefined): boolean {
  if (!policy.required || !policy.minimum_version || version === undefined) return false;
  const have = SEMVER.exec(version.trim().split(/[-+]/)[0] ?? "");
  const need = SEMVER.exec(policy.minimum_version);
  if (!need) return false;
  if (!have) return true;
  for (let i = 1; i <= 3; i++) {
    const a = Number(have[i]);
    const b = Number(need[i]);
    if (a !== b) return a < b;
  }
  return false;
}

export function updateRequiredDetail(policy: UpdatePolicy) {
  return { code: "desktop_update_required", ...policy };
}

export function registerUpdateRoutes(router: Router): void {
  router.public("GET", "/api/desktop/update-policy", (ctx) => json(ctx.state.updatePolicy));
}
