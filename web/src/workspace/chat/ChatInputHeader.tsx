// What stands above the composer's input: the draft's storage issue, the chosen chapter, the last
// operation's issue and the paper template's inputs.
import type { OperationIssueView } from "../../requests/deriveRequestView";
import type { ComposerDraftHandle } from "../composer/useComposerDraft";
import { ChapterTag, DraftIssueLine, PaperTemplateInputs } from "../composer/DraftHeaderParts";
import { OperationIssueBlock } from "../requestCards/RequestViews";

export interface ChatInputHeaderProps {
  draft: Pick<ComposerDraftHandle, "state" | "dispatch" | "issue">;
  busy: boolean;
  operationIssue: OperationIssueView | null;
  onRecharge(): void;
  onCloseIssue(): void;
}

export function ChatInputHeader({ draft, busy, operationIssue, onRecharge, onCloseIssue }: ChatInputHeaderProps) {
  return (
    <>
      <DraftIssueLine issue={draft.issue} />
      <ChapterTag
        chapter={draft.state.chapter}
        disabled={busy}
        onRemove={() => draft.dispatch({ type: "remove-chapter" })}
      />
      {operationIssue && <OperationIssueBlock issue={operationIssue} onRecharge={onRecharge} onClose={onCloseIssue} />}
      <PaperTemplateInputs
        paper={draft.state.paper}
        disabled={busy}
        onRemove={() => draft.dispatch({ type: "remove-template" })}
        onMaterialChange={(content) => draft.dispatch({ type: "set-paper-material", content })}
      />
    </>
  );
}
