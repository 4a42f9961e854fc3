// The header's paper group: the chapters, a read that gave up, and the paper's main action with its setup.
import type { SelectedSkill } from "../../api/contracts/skills";
import { shownByStore } from "../../lib/shownByStore";
import { useStoreSelection } from "../../ui/useStoreSelection";
import { paperEntryAction } from "../paperViewModels";
import { useChatPaperScene, type ChatPaperStores } from "./chatPaperStores";
import { PaperSetupDialog } from "./PaperSetupDialog";
import type { OpenPaperView } from "./showPaperView";
import { usePaperEntryAction } from "./usePaperEntryAction";

export interface ChatPaperEntryProps {
  stores: ChatPaperStores;
  onOpenView: OpenPaperView;
  /** The skills chosen in the composer go with a paper set up from the header. */
  draftSkills: readonly SelectedSkill[];
  /** A new school remakes the setup (its templates are the school's). */
  schoolKey: string;
  /** A request operation of the conversation is being confirmed, as the chat decided. */
  requestBusy: boolean;
}

export function ChatPaperEntry({ stores, onOpenView, draftSkills, schoolKey, requestBusy }: ChatPaperEntryProps) {
  const scene = useChatPaperScene(stores);
  const { conversationId, detail, request, project, workspace, paper, activity } = scene;
  const setupOpen = useStoreSelection(stores.flow, (s) => s.paperSetupOpen);
  const panelOpen = useStoreSelection(stores.panel, (s) => s.open);
  const activateEntry = usePaperEntryAction(stores, scene, requestBusy);
  const entry = paperEntryAction(paper);

  const prepared =
    request !== null && (request.status === "paper_confirmation" || request.decision?.action === "paper_create");
  const showGroup = conversationId !== null && (project !== null || (detail?.messages.length ?? 0) > 0 || prepared);
  if (!showGroup) return null;
  const entryShown = (entry.kind === "setup" || entry.kind === "continue") && entry.label !== null;
  // A first read that gave up leaves no workspace and nothing would read again: offer it (the message
  // itself shows with the composer's operation issue).
  const readIssue = paper.issue?.action === "select" || paper.issue?.action === "refresh";
  const readFailed = workspace === null && paper.conversationId === conversationId && !paper.loading && readIssue;
  const { flow } = stores;
  return (
    <div className="paper-entry-wrap">
      {project && (
        <button
          type="button"
          className="paper-entry-button"
          aria-pressed={panelOpen}
          onClick={() => onOpenView("chapters")}
        >
          查看章节
        </button>
      )}
      {readFailed && (
        <button
          type="button"
          className="paper-entry-button"
          title="论文状态读取失败，点击重新读取"
          onClick={() => void shownByStore(() => stores.paper.refresh("refresh"))}
        >
          重试
        </button>
      )}
      {entryShown && (
        <button
          type="button"
          className="paper-entry-button"
          disabled={entry.disabled || requestBusy || activity !== null}
          aria-pressed={entry.kind === "setup" ? setupOpen : undefined}
          onClick={activateEntry}
        >
          {entry.label}
        </button>
      )}
      {setupOpen && (
        <PaperSetupDialog
          key={schoolKey}
          runtime={stores.paper}
          onClose={() => flow.setPaperSetupOpen(false)}
          initialTopic={request?.decision?.suggested_title || request?.input?.content || ""}
          initialTemplateId={request?.input?.template_id ?? null}
          prepared={prepared}
          selectedSkills={prepared ? (request?.selected_skills ?? []) : draftSkills}
          onSubmit={(topic, templateId, material) =>
            prepared && request
              ? flow.createPaperFromRequest(request, templateId, topic)
              : flow.submitDerivedRequest(topic, [], [...draftSkills], {
                  template_id: templateId,
                  reference_material: material,
                })
          }
        />
      )}
    </div>
  );
}
