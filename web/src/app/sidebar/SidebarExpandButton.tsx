import { forwardRef } from "react";

/** Stands in for the collapsed sidebar: opens it again. */
export const SidebarExpandButton = forwardRef<HTMLButtonElement, { onExpand: () => void }>(function SidebarExpandButton(
  { onExpand },
  ref,
) {
  return (
    <button
      type="button"
      ref={ref}
      className="tsw-sidebar-expand"
      aria-label="展开左侧会话栏"
      data-onboarding-target="expand-history"
      onClick={onExpand}
    >
      ☰
    </button>
  );
});
