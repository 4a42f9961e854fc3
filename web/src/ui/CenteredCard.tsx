import type { ReactNode } from "react";

/** The full-window screen outside the frame: one card, centred on the fixed light background. */
export function CenteredCard({
  className = "status-card",
  role,
  children,
}: {
  className?: string;
  role?: "status";
  children: ReactNode;
}) {
  return (
    <div className="centered-screen">
      <div className={className} role={role}>
        {children}
      </div>
    </div>
  );
}
