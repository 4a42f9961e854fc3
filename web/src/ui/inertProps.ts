import type { HTMLAttributes } from "react";

/**
 * The `inert` attribute for a region the user must not reach (hidden panes, the collapsed sidebar).
 * React 18 has no typed prop for it, so it is passed as a plain attribute.
 */
export function inertProps(inert: boolean): HTMLAttributes<HTMLElement> {
  return (inert ? { inert: "" } : {}) as HTMLAttributes<HTMLElement>;
}
