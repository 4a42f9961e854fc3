import "../../ui/textField.css";
import { useRef, useState } from "react";

import type { SkillCatalogItem } from "../../api/contracts/skills";
import { ModalDialog } from "../../ui/ModalDialog";
import { CapabilityCard } from "./CapabilityCards";
import { isTool, skillChoice, type CapabilityChoice, type CapabilityRules } from "./capabilityOptions";
import { CatalogStatus } from "./CatalogStatus";
import { filterSkills } from "./filterSkills";
import type { SkillCatalogState } from "./useSkillCatalog";

export interface ToolLibraryProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  catalog: SkillCatalogState;
  rules: CapabilityRules;
  onRetryCatalog: () => void;
  onChoose: (choice: CapabilityChoice) => void;
}

/** Every tool of the catalog in a modal dialog, with its own search. */
export function ToolLibrary({ open, onOpenChange, catalog, rules, onRetryCatalog, onChoose }: ToolLibraryProps) {
  const [search, setSearch] = useState("");
  const searchRef = useRef<HTMLInputElement>(null);

  if (!open) return null;
  const tools = filterSkills(
    catalog.items.filter((item: SkillCatalogItem) => isTool(item)),
    search,
  );
  const quiet = catalog.status !== "loading" && catalog.status !== "failed";
  return (
    <ModalDialog
      backdropClassName="composer-library-backdrop"
      backdropProps={{ "data-onboarding-blocker": "" }}
      closeOnBackdrop="mousedown"
      className="composer-library"
      labelledBy="composer-library-title"
      initialFocus={searchRef}
      onClose={() => onOpenChange(false)}
    >
      <header className="composer-library-header">
        <div>
          <span className="composer-kicker">TESSARY</span>
          <h2 id="composer-library-title">工具</h2>
        </div>
        <button
          type="button"
          className="composer-library-close"
          aria-label="关闭工具库"
          onClick={() => onOpenChange(false)}
        >
          ×
        </button>
      </header>
      <input
        ref={searchRef}
        type="search"
        className="text-field composer-library-search"
        aria-label="搜索全部工具"
        placeholder="搜索名称或用途"
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      <CatalogStatus catalog={catalog} onRetry={onRetryCatalog} />
      <div className="composer-card-grid">
        {tools.map((item) => (
          <CapabilityCard key={item.code} choice={skillChoice(item, rules)} onChoose={onChoose} />
        ))}
      </div>
      {quiet && tools.length === 0 && <p className="composer-empty-note">暂无匹配的工具。</p>}
    </ModalDialog>
  );
}
