import type { PaperSnapshot } from "../paperRuntime";
import type { PaperWorkspace } from "../paperTypes";
import { buildPaperProgress } from "../progressRules";

/** A store snapshot holding the workspace, with its progress derived as the store would. */
export function snapshotOf(workspace: PaperWorkspace | null, overrides: Partial<PaperSnapshot> = {}): PaperSnapshot {
  const progress = workspace?.project
    ? buildPaperProgress(
        workspace.project,
        workspace.latest_auto_draft_job,
        workspace.latest_artifact,
        workspace.word_exports,
        workspace.active_paper_command_phase,
      )
    : null;
  return {
    conversationId: 7,
    workspace,
    progress,
    options: null,
    researchInputs: null,
    loading: false,
    creating: false,
    continuing: false,
    cancelling: false,
    issue: null,
    ...overrides,
  };
}
