import { forwardRef, type ReactNode } from "react";

import { CapabilityCard } from "./CapabilityCards";
import { isTool, skillChoice, taskChoice, type CapabilityChoice, type CapabilityRules } from "./capabilityOptions";
import { CatalogStatus } from "./CatalogStatus";
import { composerTaskKinds } from "./composerTaskKinds";
import type { SkillCatalogState } from "./useSkillCatalog";

interface CatalogProps {
  catalog: SkillCatalogState;
  rules: CapabilityRules;
  onRetryCatalog: () => void;
  onChoose: (choice: CapabilityChoice) => void;
}

function GuidanceCards({ catalog, rules, onRetryCatalog, onChoose, group, none }: CatalogProps & { group: "research" | "writing"; none: string }) {
  const items = catalog.items.filter((item) => !item.research_only && item.guidance_group === group);
  return (
    <>
      <CatalogStatus catalog={catalog} onRetry={onRetryCatalog} />
      <div className="composer-card-grid">
        {items.map((item) => (
          <CapabilityCard key={item.code} choice={skillChoice(item, rules)} onChoose={onChoose} />
        ))}
      </div>
      {catalog.status === "loaded" && items.length === 0 && <p className="composer-empty-note">{none}</p>}
    </>
  );
}

function PanelHeader({ title, onClose }: { title: string; onClose: () => void }) {
  return (
    <header className="composer-panel-header">
      <strong>{title}</strong>
      <button type="button" className="composer-panel-close" onClick={onClose}>
        收起 ↑
      </button>
    </header>
  );
}

export const ResearchGuidancePanel = forwardRef<HTMLElement, CatalogProps & { onClose: () => void }>(function ResearchGuidancePanel({ onClose, ...catalog }, ref) {
  return (
    <section ref={ref} className="composer-panel composer-research-panel" aria-label="医学研究选项" data-onboarding-blocker="">
      <PanelHeader title="研究指导" onClose={onClose} />
      <GuidanceCards {...catalog} group="research" none="暂无可用的研究指导。" />
    </section>
  );
});

export interface PaperPanelProps extends CatalogProps {
  /** The template picker; absent when the conversation already has a paper. */
  paperTemplates?: ReactNode;
  onOpenPaper: () => void;
  onClose: () => void;
}

export const PaperPanel = forwardRef<HTMLElement, PaperPanelProps>(function PaperPanel({ paperTemplates, onOpenPaper, onClose, ...catalog }, ref) {
  return (
    <section ref={ref} className="composer-panel composer-paper-panel" aria-label="论文写作选项" data-onboarding-blocker="">
      <PanelHeader title="论文写作" onClose={onClose} />
      {paperTemplates !== undefined && paperTemplates !== null ? (
        <section className="composer-panel-section" aria-labelledby="composer-paper-templates">
          <h3 id="composer-paper-templates">论文模板</h3>
          {paperTemplates}
        </section>
      ) : (
        <button type="button" className="composer-open-paper" onClick={onOpenPaper}>
          打开当前论文 →
        </button>
      )}
      <section className="composer-panel-section" aria-labelledby="composer-writing-guidance">
        <h3 id="composer-writing-guidance">写作辅助</h3>
        <GuidanceCards {...catalog} group="writing" none="暂无可用的写作辅助。" />
      </section>
    </section>
  );
});

/** The task kinds of the home screen. */
export function HomeTaskSection({ rules, onChoose }: { rules: CapabilityRules; onChoose: (choice: CapabilityChoice) => void }) {
  return (
    <section className="composer-home-section" aria-labelledby="composer-home-tasks">
      <header className="composer-home-heading">
        <h2 id="composer-home-tasks">常用功能</h2>
        <span>也可以直接描述需求</span>
      </header>
      <div className="composer-task-grid">
        {composerTaskKinds.map((task) => (
          <CapabilityCard key={task.id} choice={taskChoice(task, rules)} onChoose={onChoose} />
        ))}
      </div>
    </section>
  );
}

/** The tools of the home screen. */
export function HomeToolSection({ catalog, rules, onRetryCatalog, onChoose, onBrowseAll }: CatalogProps & { onBrowseAll: () => void }) {
  const tools = catalog.items.filter(isTool);
  return (
    <section className="composer-home-section" aria-labelledby="composer-home-tools">
      <header className="composer-home-heading">
        <h2 id="composer-home-tools">工具</h2>
        <button type="button" className="composer-browse-all" onClick={onBrowseAll}>
          浏览全部 →
        </button>
      </header>
      <CatalogStatus catalog={catalog} onRetry={onRetryCatalog} />
      <div className="composer-card-grid">
        {tools.map((item) => (
          <CapabilityCard key={item.code} choice={skillChoice(item, rules)} onChoose={onChoose} />
        ))}
      </div>
      {catalog.status === "loaded" && tools.length === 0 && <p className="composer-empty-note">暂无可用工具。</p>}
    </section>
  );
}
