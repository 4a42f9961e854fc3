import { useReducer, useState, type ReactNode } from "react";

import type { SkillCatalog, SkillCatalogItem } from "../../../api/contracts/skills";
import { emptyDraft, isDraftSendable, type ComposerDraft } from "../composerDraft";
import { composerDraftReducer } from "../composerDraftReducer";
import { isSendKey } from "../composerKeys";
import { SkillComposer } from "../SkillComposer";
import type { SkillCatalogSource } from "../useSkillCatalog";

export const catalogItems: SkillCatalogItem[] = [
  {
    code: "stats",
    name: "统计分析",
    version: "2",
    description: "回归、生存分析与统计检验",
    research_only: true,
    guidance_group: null,
  },
  {
    code: "figure",
    name: "数据作图",
    version: "1",
    description: "把结果画成图表",
    research_only: true,
    guidance_group: null,
  },
  {
    code: "evidence",
    name: "循证检索",
    version: "1",
    description: "系统检索与证据分级",
    research_only: false,
    guidance_group: "research",
  },
  {
    code: "style",
    name: "学术润色",
    version: "1",
    description: "统一术语与语气",
    research_only: false,
    guidance_group: "writing",
  },
];

export function catalogSource(items: SkillCatalogItem[] = catalogItems): SkillCatalogSource & { calls: number } {
  const source = {
    calls: 0,
    list: async (): Promise<SkillCatalog> => {
      source.calls += 1;
      return { items };
    },
  };
  return source;
}

export interface HarnessProps {
  skillClient?: SkillCatalogSource;
  initial?: Partial<ComposerDraft>;
  home?: boolean;
  concealed?: boolean;
  disabled?: boolean;
  paperTemplates?: ReactNode;
  onSend?: (draft: ComposerDraft) => void;
  onOpenPaper?: () => void;
}

/** The composer wired to a draft the way the chat workspace wires it, for component tests. */
export function ComposerHarness({
  skillClient = catalogSource(),
  initial,
  home = false,
  concealed = false,
  disabled = false,
  paperTemplates,
  onSend = () => {},
  onOpenPaper = () => {},
}: HarnessProps) {
  const [draft, dispatch] = useReducer(composerDraftReducer, { ...emptyDraft(5), ...initial });
  const [libraryOpen, setLibraryOpen] = useState(false);
  const send = () => {
    if (isDraftSendable(draft)) onSend(draft);
  };
  return (
    <>
      <SkillComposer
        home={home}
        concealed={concealed}
        paperTemplates={paperTemplates}
        hasPaperTemplate={draft.paper !== null || (draft.chapter ?? null) !== null}
        selectedTask={draft.taskIntent}
        onSelectTask={(intent) => dispatch({ type: "select-task", intent })}
        onOpenPaper={onOpenPaper}
        libraryOpen={libraryOpen}
        onLibraryOpenChange={setLibraryOpen}
        skillClient={skillClient}
        selectedSkills={draft.selectedSkills}
        onSelectSkill={(skill, content) => {
          dispatch({ type: "select-skill", skill });
          dispatch({ type: "set-content", content });
        }}
        onRemoveSkill={(code) => dispatch({ type: "remove-skill", code })}
        value={draft.content}
        placeholder="描述问题、研究目标或写作要求…"
        disabled={disabled}
        attachments={[]}
        sendDisabled={!isDraftSendable(draft)}
        onChange={(content) => dispatch({ type: "set-content", content })}
        onKeyDown={(event) => {
          if (isSendKey(event)) {
            event.preventDefault();
            send();
          }
        }}
        onSend={send}
      />
      <output data-testid="draft">{JSON.stringify(draft)}</output>
      <button type="button" onClick={() => setLibraryOpen(true)}>
        外部打开工具库
      </button>
    </>
  );
}
