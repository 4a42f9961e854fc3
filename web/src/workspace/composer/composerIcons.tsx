import type { ReactNode } from "react";

export type ComposerIconKind = "research" | "image_generation" | "paper" | "writing" | "tool";

const PATHS: Record<ComposerIconKind, ReactNode> = {
  research: (
    <>
      <circle cx="10" cy="10" r="5.5" />
      <path d="M14 14l5 5M8 10h4M10 8v4" />
    </>
  ),
  image_generation: (
    <>
      <rect x="3.5" y="4.5" width="15" height="13" rx="2" />
      <circle cx="8.5" cy="9" r="1.5" />
      <path d="M4 16l4.5-4.5 3 3 2.5-2.5 4.5 4.5" />
    </>
  ),
  paper: (
    <>
      <path d="M6 3.5h7l4 4v11H6z" />
      <path d="M13 3.5v4h4M8.5 11.5h6M8.5 14.5h6" />
    </>
  ),
  writing: (
    <>
      <path d="M4 18l1-4 9.5-9.5 3 3L8 17z" />
      <path d="M12.5 6.5l3 3M4 18h14" />
    </>
  ),
  tool: (
    <>
      <path d="M14.5 4a4 4 0 0 0-3.8 5.2L4.5 15.4l2.1 2.1 6.2-6.2A4 4 0 0 0 18 7.5l-2.4 2.4-2.1-2.1L16 5.3A4 4 0 0 0 14.5 4z" />
    </>
  ),
};

/** The 22 px line icon of a task kind or skill group. */
export function ComposerIcon({ kind }: { kind: ComposerIconKind }) {
  return (
    <svg className="composer-icon" width="22" height="22" viewBox="0 0 22 22" fill="none" stroke="currentColor" strokeWidth="1.5" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" focusable="false">
      {PATHS[kind]}
    </svg>
  );
}
