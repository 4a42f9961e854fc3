import { useEffect, useRef, type HTMLAttributes, type KeyboardEvent, type ReactNode, type RefObject } from "react";

const FOCUSABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

function focusablesIn(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((element) => !element.closest("[hidden]"));
}

export interface ModalDialogProps {
  /** The id of the element that names the dialog. */
  labelledBy: string;
  /** Escape, and a click on the backdrop where `closeOnBackdrop` says so. */
  onClose: () => void;
  className: string;
  backdropClassName: string;
  /** Which press on the backdrop itself closes the dialog; none by default. */
  closeOnBackdrop?: "click" | "mousedown";
  /** Attributes the backdrop carries for other parts of the page (data-* markers). */
  backdropProps?: HTMLAttributes<HTMLDivElement> & Record<`data-${string}`, string>;
  /** Focused when the dialog opens; the first control inside it when not given. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** Focused when the dialog closes; the element that had focus before it opened when not given. */
  returnFocus?: RefObject<HTMLElement | null>;
  children: ReactNode;
}

/**
 * A modal dialog: focus moves in when it opens, Tab and Shift+Tab go round its own controls and never reach
 * the page behind it, Escape closes it, and focus goes back where it came from when it closes.
 */
export function ModalDialog({
  labelledBy,
  onClose,
  className,
  backdropClassName,
  closeOnBackdrop,
  backdropProps,
  initialFocus,
  returnFocus,
  children,
}: ModalDialogProps) {
  const box = useRef<HTMLDivElement>(null);
  // Read when the dialog closes, so a later value of the prop still counts.
  const returnTarget = useRef(returnFocus);
  returnTarget.current = returnFocus;
  const initialTarget = useRef(initialFocus);

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const dialog = box.current;
    const first = initialTarget.current?.current ?? (dialog ? focusablesIn(dialog)[0] : undefined) ?? dialog;
    first?.focus();
    return () => {
      const target = returnTarget.current ? returnTarget.current.current : before;
      // The page stays where the user left it.
      if (target?.isConnected) target.focus({ preventScroll: true });
    };
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
      return;
    }
    const dialog = box.current;
    if (event.key !== "Tab" || !dialog) return;
    const controls = focusablesIn(dialog);
    const active = document.activeElement;
    const inside = active instanceof HTMLElement && dialog.contains(active);
    if (controls.length === 0) {
      event.preventDefault();
      dialog.focus();
      return;
    }
    const first = controls[0]!;
    const last = controls[controls.length - 1]!;
    if (event.shiftKey && (!inside || active === first || active === dialog)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (!inside || active === last)) {
      event.preventDefault();
      first.focus();
    }
  };

  const closeOn = (kind: "click" | "mousedown") => (event: { target: EventTarget; currentTarget: EventTarget }) => {
    if (closeOnBackdrop === kind && event.target === event.currentTarget) onClose();
  };

  return (
    <div {...backdropProps} className={backdropClassName} onClick={closeOn("click")} onMouseDown={closeOn("mousedown")}>
      <div
        ref={box}
        className={className}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        {children}
      </div>
    </div>
  );
}
