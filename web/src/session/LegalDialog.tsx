import { useEffect, useId, useRef } from "react";

import { LEGAL_TEXTS, LEGAL_TITLES, type LegalDocument } from "./legalDocuments";

/** A modal reading dialog for one legal document; "关闭" or Escape closes it. */
export function LegalDialog({ document: shown, onClose }: { document: LegalDocument; onClose: () => void }) {
  const headingId = useId();
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => closeButton.current?.focus(), []);

  return (
    <div className="desktop-login-legal-backdrop">
      <div
        className="desktop-login-legal"
        role="dialog"
        aria-modal="true"
        aria-labelledby={headingId}
        onKeyDown={(event) => {
          if (event.key !== "Escape") return;
          event.preventDefault();
          onClose();
        }}
      >
        <header>
          <h2 id={headingId}>{LEGAL_TITLES[shown]}</h2>
          <button type="button" ref={closeButton} onClick={onClose}>
            关闭
          </button>
        </header>
        <div className="desktop-login-legal-text" tabIndex={0}>
          {LEGAL_TEXTS[shown]}
        </div>
      </div>
    </div>
  );
}
