import type { ReactNode } from "react";
import { inertProps } from "../../ui/inertProps";

interface PaperActionSlotProps {
  active: boolean;
  status: string;
  children: ReactNode;
}

/**
 * The controls, or while work runs the status text in their place. Both stay in the layout so the panel
 * does not jump; the hidden one is out of reach of assistive technology and the keyboard.
 */
export function PaperActionSlot({ active, status, children }: PaperActionSlotProps) {
  return (
    <div className="paper-action-slot" data-active={active ? "true" : undefined}>
      <div className="paper-action-controls" aria-hidden={active || undefined} {...inertProps(active)}>
        {children}
      </div>
      <div className="paper-action-status" aria-hidden={!active || undefined} role={active ? "status" : undefined}>
        {status}
      </div>
    </div>
  );
}
