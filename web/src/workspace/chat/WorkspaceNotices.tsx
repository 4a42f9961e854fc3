import type { ReactNode } from "react";
import "../../ui/quietButton.css";

import { SaveFeedbackBanner, type SaveFeedback } from "../files/useShelfFileSave";

export interface WorkspaceNoticesProps {
  uploadErrors: ReactNode;
  layoutPreferenceIssue: string | null;
  onDismissLayoutPreferenceIssue: () => void;
  saveFeedback: SaveFeedback | null;
  onCloseSaveFeedback: () => void;
}

/**
 * The notices above the canvas: upload errors, the layout preference issue and the file save's banner.
 * The save's banner stays beside a layout notice: where a file went, or why it was not saved, is not
 * something to hide behind an unrelated message.
 */
export function WorkspaceNotices(props: WorkspaceNoticesProps) {
  const { uploadErrors, layoutPreferenceIssue, saveFeedback } = props;
  if (!uploadErrors && !layoutPreferenceIssue && !saveFeedback) return null;
  return (
    <div className="workspace-notices">
      {uploadErrors}
      {layoutPreferenceIssue && (
        <div className="issue-banner" role="alert">
          <span>{layoutPreferenceIssue}</span>
          <div className="issue-banner-actions">
            <button type="button" className="quiet-button" onClick={props.onDismissLayoutPreferenceIssue}>
              关闭
            </button>
          </div>
        </div>
      )}
      {saveFeedback && <SaveFeedbackBanner feedback={saveFeedback} onClose={props.onCloseSaveFeedback} />}
    </div>
  );
}
