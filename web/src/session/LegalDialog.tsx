import { useId } from "react";

import { ModalDialog } from "../ui/ModalDialog";
import { LEGAL_TEXTS, LEGAL_TITLES, type LegalDocument } from "./legalDocuments";

/** A modal reading dialog for one legal document; "关闭" or Escape closes it. */
export function LegalDialog({ document: shown, onClose }: { document: LegalDocument; onClose: () => void }) {
  const headingId = useId();
  return (
    <ModalDialog
      backdropClassName="desktop-login-legal-backdrop"
      className="desktop-login-legal"
      labelledBy={headingId}
      onClose={onClose}
    >
      <header>
        <h2 id={headingId}>{LEGAL_TITLES[shown]}</h2>
        <button type="button" onClick={onClose}>
          关闭
        </button>
      </header>
      <div className="desktop-login-legal-text" tabIndex={0}>
        {LEGAL_TEXTS[shown]}
      </div>
    </ModalDialog>
  );
}
